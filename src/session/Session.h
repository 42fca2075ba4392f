#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "base/Ascii.h"  // upperLocale and trimBlanks for the session steps
#include "base/Choice.h"
#include "platform/DateTime.h"
#include "platform/LoggerMessages.h"

namespace vz {

struct App;
struct LocationRecord;
class LoggerLink;
struct FileRow;
struct RunModel;

// The steps of one session, shared by the files that carry out its phases.
namespace session {

// Whether the session goes on with its next step or goes to closing.
enum class Next { Go, Close };

// The state one session's steps share; lives for one call of StartConnect.
struct Session {
  Session(App& application, int location);

  App& app;
  RunModel& run;
  LoggerLink& link;
  int nr;
  LocationRecord& loc;

  // File phase.
  uint8_t PassNo = 0;
  int PassErrors = 0;
  int AbortRun = 0;
  int SkipRun = 0;
  uint8_t SizeRetries = 0;
  std::string FileName;
  std::string StationCode;
  std::string fileData;
  int64_t fileStartMs = 0;
  int64_t minuteStartMs = 0;    // the current minute of the file's transfer began here
  size_t minuteStartBytes = 0;  // the file's bytes received when it began
  std::string listCarry;        // an unfinished listing line, carried to the next packet
  bool listIncomplete = false;
  std::map<std::string, std::string> storedFrom;  // stored name -> listed name, this session
  // Why each row not (yet) stored failed, in English and Dutch; a stored row loses its entry.
  std::map<int, std::pair<std::string, std::string>> fileFaults;

  bool dutch() const;
  // A logged row in the connection log, in the language of the settings.
  void log(const std::string& english, const std::string& dutchText);
  // The reply wait of the location's connection type.
  void replyWait();
  // Receives one reply; its count text is kept for the failure report.
  LoggerReply receive();
  // GetConn; a lost link fails the location. True when the link is lost.
  bool linkLost();
  int64_t nowMs();
  // Row of the listing, numbered from 1.
  FileRow& fileRow(int row);
  int fileCount() const;
};

// Phases, in session order. Each returns Close when the session is to go to closing.
Next setUp(Session& s);          // window, mask, folders, preparation
Next connect(Session& s);        // link open, PC time
Next clockPhase(Session& s);     // clock read, time setting, window before the list
Next fileList(Session& s);       // whole-year list or the logger's listing
Next transferFiles(Session& s);  // the file loop with its passes
void closing(Session& s);
void closeLinkByType(App& app, LinkType type);

// Steps shared between the phases.
void maskSetUp(Session& s);
void parseListPacket(Session& s, std::string data);
void fillFileRow(Session& s, int row);
Next remoteDelete(Session& s, const std::string& listedName);
enum class StoreResult { Done, Refetch, Close };
StoreResult storeFile(Session& s, int row);
void countFailed(Session& s);  // "Failed" + 1, in the first pass only
// Logs the row as skipped and counts it failed; `why` (English) goes into its fault.
void fileSkipped(Session& s, int row, bool markReceived, const std::string& why = {});
// Keeps why a row failed, for the location's failure line at the end of the file phase.
void noteFileFault(Session& s, int row, const std::string& english, const std::string& dutchText);
int32_t totalTimeMs(Session& s);  // since FetchStart

int64_t valOf(const std::string& text);         // leading whole number of a text, 0 when none
std::string secondsText(int64_t ms);            // seconds with at most five decimals
std::string loggerDateText(const DateTime& t);  // dd-MM-yyyy
std::string loggerTimeText(const DateTime& t);  // hh:mm:s (seconds without a leading zero)

}  // namespace session
}  // namespace vz
