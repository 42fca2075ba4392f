#include "delivery/FtpUpload.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "base/App.h"
#include "base/Ascii.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "delivery/DeliveryText.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "platform/TransferControl.h"

namespace vz {

namespace {

bool startsWithDF(const std::string& s) {
  return s.size() >= 2 && std::toupper(static_cast<unsigned char>(s[0])) == 'D' &&
         std::toupper(static_cast<unsigned char>(s[1])) == 'F';
}

// A stored name comes from the logger's own data: it must stay a plain name in the
// location's folder, on this side and on the server.
bool isPlainName(const std::string& s) {
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

constexpr double kWaitSeconds = 15.0;
constexpr int kWaits = 3;

enum class PutResult { Uploaded, Failed, NoAnswer };

// One PUT with its waits; `reason` says why it did not go up.
PutResult putOnce(App& app, TransferControl& ftp, const std::string& command, std::string& reason) {
  std::string failure;
  if (!ftp.Execute(command, failure)) throw std::runtime_error(failure);
  for (int w = 0; w < kWaits; ++w) {
    app.host.waitWhileBusy(kWaitSeconds, [&ftp] { return ftp.StillExecuting(); });
    if (app.FtpState == TransferControl::kStateResponseCompleted) return PutResult::Uploaded;
  }
  if (app.FtpState == TransferControl::kStateError) {
    reason = ftp.ResponseInfo().empty() ? "the transfer failed" : ftp.ResponseInfo();
    return PutResult::Failed;
  }
  // A transfer still hanging after the waits would refuse every later command.
  if (ftp.StillExecuting()) ftp.Cancel();
  reason = "no answer within " + std::to_string(static_cast<int>(kWaits * kWaitSeconds)) + " seconds";
  return PutResult::NoAnswer;
}

// A file that failed gets one more try on a fresh connection (a server may refuse one
// data connection and take the next). One that got no answer at all does not: the server
// would only keep it waiting as long again.
bool putFile(App& app, TransferControl& ftp, const std::string& command, const std::string& what,
             std::string& reason) {
  PutResult result = putOnce(app, ftp, command, reason);
  if (result != PutResult::Failed) return result == PutResult::Uploaded;
  ConnectionLog(app, what + " failed: " + reason + ", trying again", LogMode::Row);
  app.FtpState = 0;
  std::string failure;
  if (!ftp.Execute("CLOSE", failure)) throw std::runtime_error(failure);
  reason.clear();
  return putOnce(app, ftp, command, reason) == PutResult::Uploaded;
}

void deleteUploaded(App& app, const std::string& local) {
  std::error_code ec;
  std::filesystem::remove(local, ec);
  if (ec) WriteErrorLog(app, failureText(app, "FrmComm.FtpUpload", local + ": " + ec.message()));
}

}  // namespace

bool FtpUpload(App& app, int16_t nr) {
  bool outcome = true;
  TransferControl* control = app.ftp;
  try {
    RunModel& run = app.run;
    const LocationRecord& loc = app.location(nr);
    run.statusVisible = true;
    if (loc.FTPURL.empty()) {
      ConnectionLog(app, "No FTP url configured", LogMode::Row);
      return false;
    }
    if (!control) throw std::runtime_error("No transfer control available");
    TransferControl& ftp = *control;

    ftp.Protocol = TransferControl::kProtocolFtp;
    ftp.RemotePort = 21;
    ftp.RequestTimeout = 60;
    const size_t slash = loc.FTPURL.find('/');
    const std::string host = loc.FTPURL.substr(0, slash);
    std::string folder;
    if (slash != std::string::npos) {
      folder = loc.FTPURL.substr(slash + 1);
      // "host/" names no folder: the files go to the login folder.
      if (!folder.empty() && folder.back() != '/') folder += '/';
    }
    ftp.URL = host;
    ftp.UserName = loc.FTPUSER;
    ftp.Password = loc.FTPPWD;
    ftp.onStateChanged = [&app, &ftp, &run](int state) {
      app.FtpState = static_cast<int16_t>(state);
      if (state != TransferControl::kStateResponseCompleted) return;
      while (true) {
        const std::string piece = ftp.GetChunk(1024);
        app.host.processEvents();
        if (piece.empty()) break;
      }
      run.statusLine = " FTP upload completed with all data ";
    };
    app.host.setBusyPointer(true);

    std::vector<FileRow>& files = run.current.files;
    const int rows = static_cast<int>(files.size());
    for (int j = 1; j <= rows && j <= static_cast<int>(files.size()); ++j) {
      run.selectedFile = j;
      auto row = [&files, j]() -> FileRow& { return files.at(static_cast<size_t>(j - 1)); };
      const std::string saved = row().stored;
      if (startsWithDF(saved) && row().mark == "V") {
        const std::string what = "Upload " + saved + " to " + loc.FTPURL;
        run.statusLine = what;
        bool uploaded = false;
        std::string reason = "the name is not a plain file name";
        const std::string local = joinPath(app.LocationFolder, saved);
        if (isPlainName(saved)) {
          const std::string command =
              "PUT " + delivery::quoteCommandArg(local) + " " + delivery::quoteCommandArg(folder + saved);
          uploaded = putFile(app, ftp, command, what, reason);
        }
        if (uploaded) {
          row().uploaded = "V";
          if (loc.FTPDELETE == OnOff::On) deleteUploaded(app, local);
        } else {
          row().uploaded = "X";
          run.statusLine = what + " failed!";
          outcome = false;
          // Without a window the row's mark is lost: the event file and the error log
          // keep which file stayed behind, and why.
          ConnectionLog(app, what + " failed: " + reason, LogMode::Row);
          WriteErrorLogOnly(app, failureText(app, "FrmComm.FtpUpload", what + ": " + reason));
        }
      } else if (!isBlank(saved)) {
        row().uploaded = "-";
      }
      app.FtpState = 0;
    }

    std::string failure;
    if (!ftp.Execute("CLOSE", failure)) throw std::runtime_error(failure);
    if (outcome && !files.empty())
      ConnectionLog(app, "File(s) send with FTP to " + loc.FTPURL, LogMode::Row);
    else
      ConnectionLog(app, "File(s) send with FTP to " + loc.FTPURL + " failed!", LogMode::Row);
    ftp.onStateChanged = nullptr;
    ftp.Password.clear();
    app.host.setBusyPointer(false);
    app.host.processEvents();
    return outcome;
  } catch (const std::exception& e) {
    if (control) {
      control->onStateChanged = nullptr;
      control->Password.clear();
    }
    app.host.setBusyPointer(false);
    if (!app.AutoMode) app.host.messageBox(e.what(), MsgButtons::Ok, MsgIcon::Exclamation);
    return outcome;
  }
}

}  // namespace vz
