/*
 * Simulates a data logger's command side. A state object shared by all connections to one logger
 * holds its files root, offset clock, challenge randomness, connection count and fault counters,
 * and each connection gets a session that turns each decoded command frame into a SimReply. handle
 * journals the command, asks the logger which configured faults it hits, passes it through the
 * login checks and dispatch, then applies the hit faults to the reply. Listings and file opens set
 * up a Transfer that later packet commands read from by number, so packets only make sense after a
 * listing or open on the same session. Setting the clock is a three-step exchange kept in the
 * session's staged texts.
 */
#include "SimLogger.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Generator.h"
#include "LoggerFs.h"
#include "SimHostile.h"
#include "SimJournal.h"
#include "base/Ascii.h"
#include "session/link/Sha256.h"

namespace fs = std::filesystem;

namespace vz {
namespace {

// Cuts at the last slash or backslash, so both separators count; a path with neither comes back
// whole.
std::string baseName(const std::string& loggerPath) {
  const size_t cut = loggerPath.find_last_of("\\/");
  return cut == std::string::npos ? loggerPath : loggerPath.substr(cut + 1);
}

// An empty text is refused here, so a missing clock field fails parsing.
bool digitsOnly(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Compares without leaking where two texts first differ.
bool sameSecret(const std::string& a, const std::string& b) {
  // Every byte pair is XORed into one accumulator with no early exit, and a length mismatch marks
  // the result as different before the loop starts.
  unsigned diff = a.size() == b.size() ? 0 : 1;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned>(a[i] ^ b[i]);
  return diff == 0;
}

SimReply ack(ReplyType kind, uint8_t seq, int32_t number, std::string data, std::string count) {
  SimReply r;
  r.frame = Frame{code(kind), seq, number, std::move(data), std::move(count)};
  return r;
}

}  // namespace

Frame nakFrame(uint8_t seq, const std::string& reason) {
  return Frame{code(ReplyType::Nak), seq, 0, "NAK", reason};
}

// Splits at the first two dashes and the first two colons; a third separator stays inside the last
// part and then fails the digits check. Example: "05-03-24" and "7:8:9" give 5 March 2024,
// 07:08:09.
bool parseClockTexts(const std::string& date, const std::string& time, DateTime& out) {
  const size_t d1 = date.find('-');
  const size_t d2 = d1 == std::string::npos ? d1 : date.find('-', d1 + 1);
  const size_t t1 = time.find(':');
  const size_t t2 = t1 == std::string::npos ? t1 : time.find(':', t1 + 1);
  if (d2 == std::string::npos || t2 == std::string::npos) return false;
  const std::string dd = date.substr(0, d1), mm = date.substr(d1 + 1, d2 - d1 - 1), yy = date.substr(d2 + 1);
  const std::string hh = time.substr(0, t1), mi = time.substr(t1 + 1, t2 - t1 - 1), ss = time.substr(t2 + 1);
  // Each part is checked for digits only and at most four characters before any stoi call, so stoi
  // never throws or overflows here.
  for (const auto* part : {&dd, &mm, &yy, &hh, &mi, &ss}) {
    if (!digitsOnly(*part) || part->size() > 4) return false;
  }
  if (yy.size() != 2 && yy.size() != 4) return false;
  if (dd.size() > 2 || mm.size() > 2 || hh.size() > 2 || mi.size() > 2 || ss.size() > 2) return false;
  DateTime t;
  t.day = std::stoi(dd);
  t.month = std::stoi(mm);
  // A two-digit year is read as 20yy, so "24" becomes 2024.
  t.year = yy.size() == 2 ? 2000 + std::stoi(yy) : std::stoi(yy);
  t.hour = std::stoi(hh);
  t.minute = std::stoi(mi);
  t.second = std::stoi(ss);
  // Hours, minutes and seconds are range-checked here; the rest of the check is left to
  // DateTime::valid.
  if (t.hour > 23 || t.minute > 59 || t.second > 59 || !t.valid()) return false;
  out = t;
  return true;
}

// The clock starts at the configured offset from system time, and the generator is seeded from
// random_device so challenges differ between runs.
SimLoggerState::SimLoggerState(SimLogger config, SimJournal& journal)
    : m_config(std::move(config)),
      m_journal(journal),
      m_root(m_config.root),
      m_clockOffsetMs(m_config.clockOffsetS * 1000),
      m_random(std::random_device{}()) {}

// The logger's clock is system time plus a stored offset, so it keeps running after a set.
DateTime SimLoggerState::clockNow() const {
  return DateTime::fromEpochMs(systemNow().epochMs() + m_clockOffsetMs);
}

void SimLoggerState::setClock(const DateTime& t) {
  // Stores only the difference from now, and clockNow adds it back: set to 12:05:00 at a system
  // time of 12:00:00, it reads 12:05:10 ten seconds later.
  m_clockOffsetMs = t.epochMs() - systemNow().epochMs();
}

std::vector<const SimFault*> SimLoggerState::hitCommandFaults(const Frame& command, SimLink link,
                                                              const std::string& file) {
  std::vector<const SimFault*> hits;
  for (auto& f : m_config.faults) {
    if (f.isDialFault()) continue;
    // A negative cmd, an INT_MIN number, an empty link or an empty file acts as a wildcard for
    // that field.
    if (f.cmd >= 0 && f.cmd != command.kind) continue;
    if (f.number != INT_MIN && f.number != command.number) continue;
    if (!f.link.empty() && f.link != simLinkName(link)) continue;
    if (!f.file.empty() && upperLocale(f.file) != upperLocale(file)) continue;
    // seen counts every matching command, even ones skipped or past the cap; the first skip
    // matches are passed over and times caps the hits, with 0 meaning no cap. Example: skip 2 with
    // times 1 hits only the third matching command.
    ++f.seen;
    if (f.seen <= f.skip) continue;
    if (f.times != 0 && f.hits >= f.times) continue;
    ++f.hits;
    // Several faults can hit one command, and all of them are returned.
    hits.push_back(&f);
  }
  return hits;
}

const SimFault* SimLoggerState::hitDialFault() {
  const SimFault* hit = nullptr;
  for (auto& f : m_config.faults) {
    if (!f.isDialFault()) continue;
    ++f.seen;
    // Every dial fault's seen counter moves on, but only the first eligible fault is counted as
    // hit and returned.
    if (hit || f.seen <= f.skip || (f.times != 0 && f.hits >= f.times)) continue;
    ++f.hits;
    hit = &f;
  }
  return hit;
}

std::string SimLoggerState::newChallenge() {
  uint8_t bytes[16];
  // Each of the 16 draws keeps only its low byte; the hex text is what a later login hashes with
  // the password.
  for (auto& b : bytes) b = static_cast<uint8_t>(m_random());
  return toHex(bytes, sizeof bytes);
}

int SimLoggerState::packetSize(SimLink link) const {
  switch (link) {
    case SimLink::Tcp:
      return m_config.packetTcp;
    case SimLink::Serial:
      return m_config.packetSerial;
    case SimLink::Modem:
      return m_config.packetModem;
  }
  // Reached only for a SimLink value outside the three listed cases.
  return 256;
}

SimSession::SimSession(SimLoggerState& logger, SimLink link)
    : m_logger(logger), m_link(link), m_connection(logger.newConnection()), m_listFolder(logger.root()) {}

const SimFault* SimSession::hit(const char* action) const {
  for (const SimFault* f : m_hits) {
    if (f->action == action) return f;
  }
  return nullptr;
}

bool SimSession::loginNeeded() const {
  // Only modem sessions of a logger with a password need a login; TCP and serial sessions never
  // do.
  return m_link == SimLink::Modem && !m_logger.config().password.empty() && !m_loggedIn;
}

std::string SimSession::faultFileName(const Frame& command) const {
  // Packet commands match faults by the name of the file being transferred, open and delete
  // commands by the base name they give; other commands match only faults with no file set.
  if (command.kind == code(LoggerCommand::Packet)) return m_transfer.name;
  if (command.kind == code(LoggerCommand::Open) || command.kind == code(LoggerCommand::Delete))
    return baseName(command.text1);
  return {};
}

// Example: after good command 7, a length failure is refused as 8; after 255 the guess wraps to 1,
// skipping 0. The damaged frame is journalled but never reaches the fault matcher, so it moves no
// counters.
SimReply SimSession::refuseDamaged(bool crcError, int damagedSeq) {
  // A damaged command is never acted on. Its number is known when only the checksum
  // failed; otherwise the next number after the last good command is the best guess.
  const uint8_t seq = crcError && damagedSeq >= 0
                          ? static_cast<uint8_t>(damagedSeq)
                          : static_cast<uint8_t>(m_lastSeq == 255 ? 1 : m_lastSeq + 1);
  m_logger.journal().write({{"logger", m_logger.config().name},
                            {"link", simLinkName(m_link)},
                            {"damaged", crcError ? "crc" : "length"}});
  SimReply r;
  r.frame = nakFrame(seq, crcError ? "CRC" : "LEN");
  return r;
}

SimReply SimSession::handle(const Frame& command) {
  m_logger.journal().write({{"logger", m_logger.config().name},
                            {"link", simLinkName(m_link)},
                            {"cmd", command.kind},
                            {"number", command.number},
                            {"text1", command.text1},
                            {"text2", command.text2}});
  // Recorded before any check, so even a refused command moves the guess that refuseDamaged makes.
  m_lastSeq = command.seq;
  // The hits are kept on the session so that helpers reached through dispatch can look them up
  // with hit().
  m_hits = m_logger.hitCommandFaults(command, m_link, faultFileName(command));
  const auto& faults = m_hits;
  auto has = [&](const char* action) { return hit(action) != nullptr; };

  SimReply r;
  // A nak fault refuses before anything else, so the command has no effect at all.
  if (has("nak")) {
    r.frame = nakFrame(command.seq, "FAULT");
  } else if (command.kind == code(LoggerCommand::Login)) {
    r = login(command, has("wrong_password"));
  } else if (loginNeeded() && command.kind != code(LoggerCommand::Challenge)) {
    r.frame = nakFrame(command.seq, "LOGIN");
  } else {
    r = dispatch(command);
  }
  // Reply faults are applied after the answer is built, so they also act on refusals; several slow
  // faults add up their delays.
  for (const SimFault* f : faults) {
    if (f->action == "crc") r.corrupt = true;
    if (f->action == "silent") r.send = false;
    if (f->action == "short") r.truncate = true;
    if (f->action == "slow") r.delayMs += f->delayMs;
    if (f->action == "disconnect") r.disconnect = true;
    if (f->action == "flood") r.flood = f->bytes;
    // size changes only the size text of a listing or file header, never a packet, and clamps at
    // 0: size "100" with delta -150 becomes "0".
    if (f->action == "size" &&
        (r.frame.kind == code(ReplyType::File) || r.frame.kind == code(ReplyType::Listing)) &&
        command.kind != code(LoggerCommand::Packet)) {
      r.frame.text1 = std::to_string(std::max<int64_t>(0, std::stoll(r.frame.text1) + f->delta));
    }
  }
  // The reply always carries the command's number, whatever a handler put there.
  r.frame.seq = command.seq;
  return r;
}

SimReply SimSession::dispatch(const Frame& command) {
  const uint8_t seq = command.seq;
  switch (static_cast<LoggerCommand>(command.kind)) {
    case LoggerCommand::ClockRead: {
      const DateTime t = m_logger.clockNow();
      // The time text goes in the data and the date in the count text.
      return ack(ReplyType::Ack, seq, 0, formatHhMmSs(t), formatDdMmYyyy(t));
    }
    case LoggerCommand::ClockSet:
      return clockSet(command);
    case LoggerCommand::List:
      return listing(command);
    case LoggerCommand::Open:
      return openFile(command);
    case LoggerCommand::Packet:
      return packet(command);
    case LoggerCommand::Delete:
      return remove(command);
    case LoggerCommand::Challenge:
      m_challenge = m_logger.newChallenge();
      return ack(ReplyType::Ack, seq, 0, m_challenge, {});
    default: {
      SimReply r;
      r.frame = nakFrame(seq, "UNKNOWN");
      return r;
    }
  }
}

SimReply SimSession::clockSet(const Frame& command) {
  SimReply r;
  DateTime t;
  if (!parseClockTexts(command.text1, command.text2, t)) {
    r.frame = nakFrame(command.seq, "TEXT");
    return r;
  }
  // Step 0 proposes, step 1 confirms the same texts, step 2 sets the clock.
  if (command.number == 0) {
    m_stagedDate = command.text1;
    m_stagedTime = command.text2;
    return ack(ReplyType::Ack, command.seq, 0, formatHhMmSs(t), formatDdMmYyyy(t));
  }
  // A confirm or set must repeat the proposed texts exactly; any other step number, or step 1 or 2
  // with nothing proposed, is refused.
  if ((command.number != 1 && command.number != 2) || command.text1 != m_stagedDate ||
      command.text2 != m_stagedTime) {
    r.frame = nakFrame(command.seq, "STEP");
    return r;
  }
  if (command.number == 1) return ack(ReplyType::Ack, command.seq, 1, "ACK", {});
  // Only step 2 changes the clock, and clearing the staged texts means another set needs a fresh
  // proposal.
  m_logger.setClock(t);
  m_stagedDate.clear();
  m_stagedTime.clear();
  return ack(ReplyType::Ack, command.seq, 2, formatHhMmSs(t), formatDdMmYyyy(t));
}

SimReply SimSession::listing(const Frame& command) {
  std::string folder, pattern;
  // An empty folder part lists the folder of the last listing; a given folder is resolved relative
  // to it under the logger root.
  splitMask(command.text1, folder, pattern);
  std::string content;
  const auto dir = folder.empty() ? std::optional<fs::path>(m_listFolder)
                                  : resolveLoggerPath(m_logger.root(), m_listFolder, folder);
  std::error_code ec;
  if (dir && fs::is_directory(*dir, ec)) {
    // The listing folder moves only to a folder that exists, so a bad mask leaves it where it was
    // and lists nothing.
    m_listFolder = *dir;
    for (const auto& name : listFolder(*dir, pattern)) content += name + "\r\n";
  }
  if (const SimFault* f = hit("event_name")) {
    // The invented name is remembered so that a later open or delete of it is answered without a
    // real file.
    m_eventFile = eventFileName(f->code);
    content += m_eventFile + "\r\n";
  }
  if (const SimFault* f = hit("listing_length")) content = listingOfLength(content, f->entries, pattern);
  m_transfer = Transfer{ReplyType::Listing, "", std::move(content), m_logger.packetSize(m_link), 0, 0};
  const auto size = static_cast<int64_t>(m_transfer.content.size());
  // The packet count rounds up: 600 bytes at 256 per packet gives 3, and an empty listing gives 0
  // packets.
  m_transfer.dataPackets = (size + m_transfer.packetSize - 1) / m_transfer.packetSize;
  m_transfer.announcedPackets = m_transfer.dataPackets;
  return ack(ReplyType::Listing, command.seq, 0, std::to_string(size),
             std::to_string(m_transfer.dataPackets));
}

std::string SimSession::fileContent(const fs::path& path, bool& ok) const {
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // ok is false when the stream failed without reaching end of file, as when the file could not be
  // opened.
  ok = in.good() || in.eof();
  return content;
}

SimReply SimSession::openFile(const Frame& command) {
  SimReply r;
  std::string name, content;
  // An open of the listed event file is served from count text generated on the spot with the
  // logger's clock; the names are compared after upperLocale on both.
  if (!m_eventFile.empty() && upperLocale(baseName(command.text1)) == upperLocale(m_eventFile)) {
    GenerateOptions options;
    options.station = "1";
    name = m_eventFile;
    content = countFileText(options, m_logger.clockNow());
  } else {
    const auto path = resolveLoggerPath(m_logger.root(), m_listFolder, command.text1);
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec)) {
      r.frame = nakFrame(command.seq, "NOTFOUND");
      return r;
    }
    bool ok = false;
    content = fileContent(*path, ok);
    if (!ok) {
      r.frame = nakFrame(command.seq, "READ");
      return r;
    }
    name = path->filename().string();
    // Each connection finds the file written anew: other counts under the same first line.
    if (hit("changes")) content = shiftedCounts(content, m_connection);
    // Only a final CRLF is dropped; content that doesn't end in one is left as is.
    if (hit("no_final_crlf") && content.ends_with("\r\n")) content.resize(content.size() - 2);
  }
  m_transfer = Transfer{ReplyType::File, name, std::move(content), m_logger.packetSize(m_link), 0, 0};
  int64_t size = static_cast<int64_t>(m_transfer.content.size());
  // At least one data packet, so an empty file is fetched (and found empty) too.
  m_transfer.dataPackets = std::max<int64_t>(1, (size + m_transfer.packetSize - 1) / m_transfer.packetSize);
  m_transfer.announcedPackets = m_transfer.dataPackets;
  // A header fault can announce a size or packet count that differs from the content; a negative
  // value leaves that field as computed.
  if (const SimFault* f = hit("header")) {
    if (f->size >= 0) size = f->size;
    if (f->packets >= 0) m_transfer.announcedPackets = f->packets;
  }
  return ack(ReplyType::File, command.seq, 0, std::to_string(size),
             std::to_string(m_transfer.announcedPackets));
}

SimReply SimSession::packet(const Frame& command) {
  SimReply r;
  if (m_transfer.kind == ReplyType::None) {
    r.frame = nakFrame(command.seq, "NOTRANSFER");
    return r;
  }
  // Numbers run from 1 to one past the announced count; the extra number lets a client ask past
  // the end and get empty data with a count of 0.
  if (command.number < 1 || command.number > m_transfer.announcedPackets + 1) {
    r.frame = nakFrame(command.seq, "RANGE");
    return r;
  }
  // A logger that answers with the packet before the one asked for (its number too).
  const int64_t n = hit("previous_packet") && command.number > 1 ? command.number - 1 : command.number;
  std::string data;
  // Data packets are cut at packetSize: at 256 per packet, packet 3 starts at byte 512.
  if (n <= m_transfer.dataPackets) {
    const auto from = static_cast<size_t>((n - 1) * m_transfer.packetSize);
    if (from < m_transfer.content.size()) data = m_transfer.content.substr(from, m_transfer.packetSize);
  } else if (n <= m_transfer.announcedPackets) {
    // A header that promised more: full packets keep coming.
    data = endlessPacket(m_transfer.content, n, m_transfer.packetSize);
  }
  // packet_bytes reshapes only real data packets, never the invented ones past the content.
  if (const SimFault* f = hit("packet_bytes"); f && n <= m_transfer.dataPackets)
    data = resizedPacket(data, f->delta);
  // The count text is the number of packets left including this one: of 3 announced, packet 1 says
  // 3 and packet 3 says 1.
  return ack(m_transfer.kind, command.seq, static_cast<int32_t>(n), std::move(data),
             std::to_string(m_transfer.announcedPackets + 1 - n));
}

SimReply SimSession::remove(const Frame& command) {
  SimReply r;
  if (!m_eventFile.empty() && upperLocale(baseName(command.text1)) == upperLocale(m_eventFile)) {
    // Deleting the event file only forgets its name, so a later open of that name looks for a real
    // file.
    m_eventFile.clear();
    return ack(ReplyType::Ack, command.seq, 0, "ACK", {});
  }
  const auto path = resolveLoggerPath(m_logger.root(), m_listFolder, command.text1);
  std::error_code ec;
  // A logger that writes the file anew under the same name: the delete is taken, the file stays.
  const bool rewritten = hit("changes") && path && fs::is_regular_file(*path, ec);
  // Without the changes fault, a delete succeeds only if the path resolves to a regular file that
  // remove() actually deletes.
  if (!rewritten && (!path || !fs::is_regular_file(*path, ec) || !fs::remove(*path, ec))) {
    r.frame = nakFrame(command.seq, "NOTFOUND");
    return r;
  }
  return ack(ReplyType::Ack, command.seq, 0, "ACK", {});
}

SimReply SimSession::login(const Frame& command, bool refuse) {
  // A challenge answers one login only.
  const std::string challenge = std::exchange(m_challenge, {});
  const std::string& password = m_logger.config().password;
  // No login succeeds without a pending challenge, even when no password is set; with an empty
  // password any digest is accepted.
  const bool ok = !refuse && !challenge.empty() &&
                  (password.empty() || sameSecret(command.text1, loginDigest(password, challenge)));
  // A failed login also cancels an earlier successful one.
  m_loggedIn = ok;
  if (!ok) {
    SimReply r;
    r.frame = nakFrame(command.seq, "PASSWORD");
    return r;
  }
  return ack(ReplyType::Ack, command.seq, 0, "ACK", {});
}

}  // namespace vz
