#pragma once

#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/LoggerLink.h"
#include "session/link/Frame.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace vz::test {

// Bytes of every value, in an order that repeats rarely: a file that shows any mix-up.
inline std::string binaryContent(size_t size, unsigned seed = 7) {
  std::mt19937 gen(seed);
  std::string s(size, '\0');
  for (auto& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

// A logger's folder: two count files, a binary file, an empty file and the event files.
struct LoggerRoot {
  TempDir dir;
  std::string binary = binaryContent(5000);
  LoggerRoot() {
    dir.write("VRQ_DATA/D1210.PTM",
              "\"12\",\"TREND\",\"MONITOR\",\"x\",\"26-12-10\"\r\nA\r\nB\r\nC\r\n00:15,1,2\r\n");
    dir.write("VRQ_DATA/D1211.PTM",
              "\"12\",\"TREND\",\"MONITOR\",\"x\",\"26-12-11\"\r\nA\r\nB\r\nC\r\n00:15,3,4\r\n");
    dir.write("VRQ_DATA/BLOB.BIN", binary);
    dir.write("VRQ_DATA/EMPTY.PTM", "");
    dir.write("VRQ/EVENT.FIL", "26-12-11,00:00:02,FILE OPEN\r\n");
    dir.write("VRQ/EVENT.LOG", "26-12-11 06:00:10 MODEM INIT OK\r\n");
  }
  const std::string& path() const { return dir.path(); }
};

struct Fetched {
  int16_t status = 0;  // first failing status, 0 when every exchange went well
  ReplyType headerType = ReplyType::None;
  std::string size;
  std::string count;
  std::string data;
  int packets = 0;
};

// Lists or opens and fetches packets 1 to count + 1, the way the program's session does.
inline Fetched fetch(LoggerLink& link, LoggerCommand command, const std::string& text) {
  Fetched out;
  const ReplyType expected = command == LoggerCommand::List ? ReplyType::Listing : ReplyType::File;
  if ((out.status = link.Send(command, 0, text, "")) != 0) return out;
  const LoggerReply header = link.Receive();
  if ((out.status = header.status) != 0) return out;
  out.headerType = header.type;
  out.size = header.data;
  out.count = header.count;
  if (header.type != expected || header.count == "0") return out;
  const int packets = std::stoi(header.count) + 1;
  for (int n = 1; n <= packets; ++n) {
    if ((out.status = link.Send(LoggerCommand::Packet, n, "", "")) != 0) return out;
    const LoggerReply packet = link.Receive();
    if ((out.status = packet.status) != 0) return out;
    if (packet.type != expected || packet.number != n) {
      out.status = 99;
      return out;
    }
    out.data += packet.data;
    ++out.packets;
  }
  return out;
}

inline LoggerReply exchange(LoggerLink& link, LoggerCommand command, int32_t number = 0,
                            const std::string& text1 = "", const std::string& text2 = "") {
  const int16_t sent = link.Send(command, number, text1, text2);
  return sent != 0 ? LoggerReply{sent} : link.Receive();
}

inline nlohmann::json loggerConfig(const std::string& name, const std::string& root) {
  return {{"name", name}, {"root", root}, {"password", "pw-" + name}};
}

// Points serial port n at a path for this process.
inline void mapPort(int n, const std::string& path) {
  ::setenv(("VERUZUDIVE_COM" + std::to_string(n)).c_str(), path.c_str(), 1);
}

}  // namespace vz::test
