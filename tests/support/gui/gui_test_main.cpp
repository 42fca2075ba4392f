#include <gtest/gtest.h>
#include <QApplication>

#include <cstdlib>

// Views need a QApplication; the offscreen platform lets them run without a display.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
