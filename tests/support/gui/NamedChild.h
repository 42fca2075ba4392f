#pragma once

#include <gtest/gtest.h>

#include <QObject>

namespace vz::test {

// The widget a view names `name`, failing the test when there is none.
template <typename W>
W* namedChild(const QObject& parent, const char* name) {
  W* w = parent.findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

}  // namespace vz::test
