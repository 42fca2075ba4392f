/*
 * Checks how groupLines splits the locations of a run into lines. Every network location gets a
 * line of its own, locations on one serial port share a line, and list order is kept. Only the
 * location numbers handed in are grouped. Each case fills numbered location records of a fresh App
 * and compares the returned groups of numbers.
 */
#include "collect/LineGroups.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"

namespace vz::test {
namespace {

struct Fixture {
  FakeHost host;
  NullLink link;
  App app{host, link};
};

struct Loc {
  LinkType kind;
  int16_t comport;
};

TEST(LineGroups, OneLinePerSerialPortAndPerNetworkLocationInListOrder) {
  struct Case {
    const char* what;
    std::vector<Loc> locations;
    std::vector<std::vector<int>> lines;
  } cases[] = {
      {"network locations are lines of their own",
       {{LinkType::Lan, 1}, {LinkType::Lan, 1}, {LinkType::Lan, 1}},
       {{1}, {2}, {3}}},
      {"one port carries its direct lines and modems together, in list order",
       {{LinkType::Direct, 2},
        {LinkType::Lan, 2},
        {LinkType::AnalogueModem, 2},
        {LinkType::GsmDigital, 3},
        {LinkType::GsmAnalogue, 2}},
       {{1, 3, 5}, {2}, {4}}},
      {"port 0 is port 1", {{LinkType::AnalogueModem, 0}, {LinkType::Direct, 1}}, {{1, 2}}},
  };
  // In the second case, 1, 3 and 5 are on port 2 and are not Lan, so they share a line. Location 2
  // is Lan and 4 is the only one on port 3, so each stands alone, giving {{1,3,5},{2},{4}}.
  for (const Case& c : cases) {
    // A fresh fixture per case, so no location record of an earlier case is left in the App.
    Fixture f;
    std::vector<int> all;
    for (size_t k = 0; k < c.locations.size(); ++k) {
      LocationRecord& loc = f.app.location(static_cast<int>(k + 1));
      loc.name = "L" + std::to_string(k + 1);
      loc.linkType = c.locations[k].kind;
      loc.serialPort = c.locations[k].comport;
      all.push_back(static_cast<int>(k + 1));
    }
    EXPECT_EQ(groupLines(f.app, all), c.lines) << c.what;
  }
}

TEST(LineGroups, OnlyTheLocationsOfTheRunAreGrouped) {
  Fixture f;
  for (int nr = 1; nr <= 4; ++nr) {
    f.app.location(nr).name = "L";
    f.app.location(nr).linkType = LinkType::Direct;
    f.app.location(nr).serialPort = 1;
  }
  EXPECT_EQ(groupLines(f.app, {2, 4}), (std::vector<std::vector<int>>{{2, 4}}));
}

}  // namespace
}  // namespace vz::test
