/*
 * Builds and runs the splash and about dialog for a core Splash. The constructor lays out labels
 * in twips, starts a single-shot close timer and centres the dialog on the primary screen. Every
 * click, key press and timeout goes through forward(), which calls the matching Splash handler and
 * then render(), so the labels always mirror the Splash's captions. render() also ends the dialog
 * once the Splash reports itself closed. showSplashView is the entry the view registry tries: it
 * claims only a Splash and runs it application-modally.
 */
#include "gui/views/SplashView.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "gui/views/QtTwips.h"
#include "startup/Splash.h"

namespace vz {

namespace {

// The parent owns the new label through Qt's parent-child tree.
QLabel* label(QWidget* parent, int left, int top, int width, int height) {
  auto* l = new QLabel(parent);
  placeTw(l, left, top, width, height);
  return l;
}

}  // namespace

SplashView::SplashView(Splash& window, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_window(window) {
  vzInitIcons();
  setFont(windowFont());
  setFixedSize(px(7380), px(4050));
  setWindowTitle(qs(window.productName[0].caption));

  // Clicks are caught on the frame by eventFilter; the labels are made transparent to the mouse
  // further down, so a click on text also reaches the frame.
  m_frame = new QFrame(this);
  m_frame->setFrameShape(QFrame::Box);
  placeTw(m_frame, 120, 60, 7140, 3870);
  m_frame->installEventFilter(this);

  auto* icon = label(m_frame, 300, 360, 960, 960);
  icon->setPixmap(QPixmap(":/icons/veruzudive.png")
                      .scaled(px(960), px(960), Qt::KeepAspectRatio, Qt::SmoothTransformation));

  QFont big = windowFont(true);
  // 480 twips is 32 pixels at 96 dpi (480 / 15).
  big.setPixelSize(px(480));
  // The white shadow is 45 twips (3 pixels at 96 dpi) right of and below the navy name, and it is
  // created first, so the navy label is stacked above it.
  m_productShadow = label(m_frame, 1545, 405, 5400, 660);
  m_productShadow->setFont(big);
  m_productShadow->setStyleSheet("color: white;");
  m_product = label(m_frame, 1500, 360, 5400, 660);
  m_product->setFont(big);
  m_product->setStyleSheet("color: #000080;");

  m_versionCaption = label(m_frame, 1500, 1500, 1800, 255);
  m_version = label(m_frame, 3360, 1500, 2400, 255);
  m_linkVersionCaption = label(m_frame, 1500, 1800, 1800, 255);
  m_linkVersion = label(m_frame, 3360, 1800, 3600, 255);
  m_maker = label(m_frame, 1500, 2700, 5400, 255);
  m_maker->setFont(windowFont(true));
  m_distributor = label(m_frame, 1500, 3000, 5400, 255);

  // findChildren searches recursively by default, so the labels under m_frame are included.
  for (QLabel* l : findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);

  m_closeTimer = new QTimer(this);
  m_closeTimer->setSingleShot(true);
  connect(m_closeTimer, &QTimer::timeout, this, [this] { forward([this] { m_window.closeOnTimer(); }); });
  // On timeout, forward() calls closeOnTimer and then render(), which closes the dialog if the
  // Splash agreed.
  m_closeTimer->start(window.closeAfterMs);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.center() - rect().center());
  }
  render();
}

template <typename Handler>
void SplashView::forward(Handler handler) {
  handler();
  render();
}

void SplashView::render() {
  m_productShadow->setText(qs(m_window.productName[1].caption));
  m_product->setText(qs(m_window.productName[0].caption));
  m_versionCaption->setText(qs(m_window.versionCaption.caption));
  m_version->setText(qs(m_window.version.caption));
  m_linkVersionCaption->setText(qs(m_window.linkVersionCaption.caption));
  m_linkVersion->setText(qs(m_window.linkVersion.caption));
  m_maker->setText(qs(m_window.maker.caption));
  m_distributor->setText(qs(m_window.distributor.caption));
  // m_closed makes sure done() and the timer stop happen once, even if render() runs again after
  // closing.
  if (m_window.closed && !m_closed) {
    m_closed = true;
    m_closeTimer->stop();
    done(QDialog::Accepted);
  }
}

bool SplashView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_frame && event->type() == QEvent::MouseButtonRelease) {
    forward([this] { m_window.closeOnClick(); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SplashView::keyPressEvent(QKeyEvent*) {
  forward([this] { m_window.closeOnKey(); });
}

bool showSplashView(ModalWindow& window, QWidget* parent) {
  // A null result means another window type, so the registry goes on to the next view.
  auto* splash = dynamic_cast<Splash*>(&window);
  if (!splash) return false;
  SplashView view(*splash, parent);
  // The splash may close itself (timer, key) while it is being shown, before a dialog's own
  // loop would run; a loop of our own is entered only while it is still open.
  QEventLoop loop;
  QObject::connect(&view, &QDialog::finished, &loop, &QEventLoop::quit);
  view.setWindowModality(Qt::ApplicationModal);
  view.show();
  // If the Splash already closed during construction, finished was emitted before the connect
  // above, and the loop would never quit; the check keeps it from starting.
  if (!view.closed()) loop.exec();
  return true;
}

}  // namespace vz
