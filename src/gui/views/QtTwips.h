#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <cmath>
#include <string>

// The pictures live in a static library: pull them in before the first use.
inline void vzInitIcons() {
  Q_INIT_RESOURCE(icons);
}

namespace vz {

// Window layouts are given in twips: 15 twips to a pixel at 96 dpi, scaled with the
// screen's logical resolution.
inline double twipScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return (dpi > 0 ? dpi : 96.0) / 96.0;
}

inline int px(int twips) {
  return static_cast<int>(std::lround(twips * twipScale() / 15.0));
}

inline void placeTw(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(px(left), px(top), px(width), px(height));
}

// The classic "MS Sans Serif 8.25" of these windows: 11 pixels at 96 dpi.
inline QFont windowFont(bool bold = false) {
  QFont f = QGuiApplication::font();
  f.setPixelSize(std::max(8, static_cast<int>(std::lround(11 * twipScale()))));
  f.setBold(bold);
  return f;
}

// Light yellow boxes (255, 255, 192).
inline void makeYellow(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QColor(255, 255, 192));
  w->setPalette(p);
}

inline QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace vz
