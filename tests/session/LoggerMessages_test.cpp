#include "platform/LoggerMessages.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vz {
namespace {

// The bytes are the logger's protocol. The link, the session and the logger simulator all
// speak through these names, so a value that drifted would pass every exchange test.
TEST(LoggerMessages, NamesStandForTheProtocolBytes) {
  const std::vector<std::pair<uint8_t, int>> codes = {
      {code(LoggerCommand::ClockRead), 1},
      {code(LoggerCommand::ClockSet), 2},
      {code(LoggerCommand::Packet), 6},
      {code(LoggerCommand::List), 10},
      {code(LoggerCommand::Open), 11},
      {code(LoggerCommand::Delete), 12},
      {code(LoggerCommand::Challenge), 30},
      {code(LoggerCommand::Login), 31},
      {code(ReplyType::Ack), 6},
      {code(ReplyType::Listing), 10},
      {code(ReplyType::File), 11},
      {code(ReplyType::Nak), 21},
  };
  for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i].first, codes[i].second) << "entry " << i;
}

}  // namespace
}  // namespace vz
