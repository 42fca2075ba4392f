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
  bool sent = true;                          // false when a command did not go out
  ReceiveStatus status = ReceiveStatus::Ok;  // the first failing exchange's
  bool wrongPacket = false;                  // a reply of another kind or number than asked for
  ReplyType headerType = ReplyType::None;
  std::string size;
  std::string count;
  std::string data;
  int packets = 0;

  bool ok() const { return sent && status == ReceiveStatus::Ok && !wrongPacket; }
};

// Lists or opens and fetches packets 1 to count + 1, the way the program's session does.
inline Fetched fetch(LoggerLink& link, LoggerCommand command, const std::string& text) {
  Fetched out;
  const ReplyType expected = command == LoggerCommand::List ? ReplyType::Listing : ReplyType::File;
  if (!(out.sent = link.send(command, 0, text, ""))) return out;
  const LoggerReply header = link.receive();
  if ((out.status = header.status) != ReceiveStatus::Ok) return out;
  out.headerType = header.type;
  out.size = header.data;
  out.count = header.count;
  if (header.type != expected || header.count == "0") return out;
  const int packets = std::stoi(header.count) + 1;
  for (int n = 1; n <= packets; ++n) {
    if (!(out.sent = link.requestPacket(n))) return out;
    const LoggerReply packet = link.receive();
    if ((out.status = packet.status) != ReceiveStatus::Ok) return out;
    if (packet.type != expected || packet.number != n) {
      out.wrongPacket = true;
      return out;
    }
    out.data += packet.data;
    ++out.packets;
  }
  return out;
}

// A command and its reply; a command that does not go out finds the line closed.
inline LoggerReply exchange(LoggerLink& link, LoggerCommand command, int32_t number = 0,
                            const std::string& text1 = "", const std::string& text2 = "") {
  return link.send(command, number, text1, text2) ? link.receive() : LoggerReply{ReceiveStatus::Closed};
}

inline nlohmann::json loggerConfig(const std::string& name, const std::string& root) {
  return {{"name", name}, {"root", root}, {"password", "pw-" + name}};
}

// Points serial port n at a path for this process.
inline void mapPort(int n, const std::string& path) {
  ::setenv(("VERUZUDIVE_COM" + std::to_string(n)).c_str(), path.c_str(), 1);
}

}  // namespace vz::test
