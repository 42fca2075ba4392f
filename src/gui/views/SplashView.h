/*
 * Declares the splash dialog whose labels mirror a core Splash; the accessors expose its widgets
 * and close state so they can be inspected from outside.
 */
#pragma once

#include <QDialog>

class QLabel;
class QTimer;
class QFrame;

namespace vz {

class Splash;

// The splash and about window: version lines, the program's name, the maker.
class SplashView : public QDialog {
  Q_OBJECT

 public:
  SplashView(Splash& window, QWidget* parent = nullptr);

  void render();
  QLabel* versionLabel() const { return m_version; }
  QLabel* linkVersionLabel() const { return m_linkVersion; }
  QLabel* productName() const { return m_product; }
  QFrame* frame() const { return m_frame; }
  QTimer* closeTimer() const { return m_closeTimer; }
  // Becomes true when render() has called done(), and stays true.
  bool closed() const { return m_closed; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  template <typename Handler>
  void forward(Handler handler);

  // Held by reference: the Splash must outlive the view.
  Splash& m_window;
  QFrame* m_frame;
  QLabel* m_productShadow;
  QLabel* m_product;
  QLabel* m_versionCaption;
  QLabel* m_version;
  QLabel* m_linkVersionCaption;
  QLabel* m_linkVersion;
  QLabel* m_maker;
  QLabel* m_distributor;
  QTimer* m_closeTimer;
  bool m_closed = false;
};

}  // namespace vz
