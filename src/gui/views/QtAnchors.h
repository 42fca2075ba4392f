#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace vz {

// Widgets placed at fixed positions for the window's default size follow a larger window:
// each takes a share of the extra width and height as a move (x, y) or a growth (width,
// height). A share of 1 follows the whole difference, 0.5 half of it, 0 none.
class QtAnchors {
 public:
  struct Share {
    double x = 0, y = 0, width = 0, height = 0;
  };

  // Records the widget's geometry now, at the default size, with its shares.
  void add(QWidget* widget, Share share);
  // Places every widget for a window that is `extra` larger than its default size.
  void follow(QSize extra) const;

 private:
  struct Anchor {
    QPointer<QWidget> widget;
    QRect base;
    Share share;
  };
  std::vector<Anchor> m_anchors;
};

}  // namespace vz
