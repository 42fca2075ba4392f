#include "delivery/FtpUpload.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "base/App.h"
#include "base/Ascii.h"
#include "base/ErrorLog.h"
#include "base/ProgramFolder.h"
#include "delivery/DeliveryWatch.h"
#include "logs/ConnectionLog.h"
#include "platform/Host.h"
#include "platform/Uploader.h"

namespace vz {

namespace {

constexpr const char* kWhere = "FrmComm.FtpUpload";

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

bool isCandidate(const FileRow& row) {
  return startsWithDF(row.stored) && row.mark == "V";
}

// A server may refuse one data connection and take the next: such a file gets one more
// try. A refused login, a time-out or a server out of reach is never asked again.
bool worthAnotherTry(const DeliveryResult& r) {
  return r.failure == DeliveryFailure::File && (r.code == 425 || r.code == 426 || r.code == 522);
}

void deleteUploaded(App& app, const std::string& local) {
  std::error_code ec;
  std::filesystem::remove(local, ec);
  if (ec) WriteErrorLog(app, failureText(app, kWhere, local + ": " + ec.message()));
}

class Upload {
 public:
  Upload(App& app, const LocationRecord& loc, Uploader& uploader)
      : m_app(app), m_loc(loc), m_uploader(uploader) {
    m_target.address = loc.uploadUrl;
    m_target.user = loc.uploadUser;
    m_target.password = loc.uploadPassword;
    m_target.keyFile = loc.uploadKeyFile;
  }

  void file(FileRow& row) {
    const std::string saved = row.stored;
    const std::string what = "Upload " + saved + " to " + m_loc.uploadUrl;
    m_app.run.statusLine = what;
    if (m_ended) {
      // The server refused the login or is out of reach: the rest waits for the next run.
      ++m_notTried;
      row.uploaded = "X";
      m_app.run.statusLine = what + " failed!";
      return;
    }
    const std::string local = joinPath(m_app.locationFolder, saved);
    DeliveryResult r;
    if (isPlainName(saved)) {
      m_target.name = saved;
      r = m_uploader.upload(local, m_target);
      if (worthAnotherTry(r)) {
        addConnectionLogRow(m_app, what + " failed: " + r.reason + ", trying again");
        r = m_uploader.upload(local, m_target);
      }
    } else {
      r.failure = DeliveryFailure::File;
      r.reason = "the name is not a plain file name";
    }
    if (r.ok) {
      row.uploaded = "V";
      m_app.run.statusLine = " FTP upload completed with all data ";
      if (m_loc.deleteAfterUpload == OnOff::On) deleteUploaded(m_app, local);
      return;
    }
    row.uploaded = "X";
    m_app.run.statusLine = what + " failed!";
    noteFailure(r);
    if (r.endsDelivery()) {
      m_ended = true;
      m_endReason = r.reason;
    }
    // Without a window the row's mark is lost: the event file and the error log keep
    // which file stayed behind, and why.
    addConnectionLogRow(m_app, what + " failed: " + r.reason);
    WriteErrorLogOnly(m_app, failureText(m_app, kWhere, what + ": " + r.reason));
  }

  // The closing lines; the outcome of the whole upload.
  DeliveryResult finish(int candidates) {
    const std::string& url = m_loc.uploadUrl;
    if (m_notTried > 0) {
      const std::string line =
          std::to_string(m_notTried) + " more file(s) not sent to " + url + ": " + m_endReason;
      addConnectionLogRow(m_app, line);
      WriteErrorLogOnly(m_app, failureText(m_app, kWhere, line));
    }
    // With nothing to send there is nothing to report, neither a success nor a failure.
    if (candidates > 0) {
      if (m_first.failure == DeliveryFailure::None)
        addConnectionLogRow(m_app, "File(s) send with FTP to " + url);
      else
        addConnectionLogRow(m_app, "File(s) send with FTP to " + url + " failed!");
    }
    DeliveryResult out = m_first;
    out.ok = m_first.failure == DeliveryFailure::None;
    return out;
  }

 private:
  void noteFailure(const DeliveryResult& r) {
    if (m_first.failure == DeliveryFailure::None) m_first = r;
  }

  App& m_app;
  const LocationRecord& m_loc;
  Uploader& m_uploader;
  UploadTarget m_target;
  DeliveryResult m_first;  // the first failure
  bool m_ended = false;
  std::string m_endReason;
  int m_notTried = 0;
};

}  // namespace

DeliveryResult FtpUpload(App& app, int nr) {
  Uploader* uploader = app.uploader;
  DeliveryResult result;
  try {
    RunModel& run = app.run;
    const LocationRecord& loc = app.location(nr);
    run.statusVisible = true;
    if (loc.uploadUrl.empty()) {
      addConnectionLogRow(app, "No FTP url configured");
      result.failure = DeliveryFailure::Other;
      result.reason = "No FTP url configured";
      return result;
    }
    if (!uploader) throw std::runtime_error("No transfer control available");
    uploader->watch = locationWatch(app, uploader->locationSeconds);
    uploader->knownHostsFile = joinPath(app.programFolder, "known_hosts");
    app.host.setBusyPointer(true);

    Upload upload(app, loc, *uploader);
    std::vector<FileRow>& files = run.current.files;
    int candidates = 0;
    for (size_t j = 0; j < files.size(); ++j) {
      run.selectedFile = static_cast<int>(j + 1);
      if (isCandidate(files[j])) {
        ++candidates;
        upload.file(files[j]);
      } else if (!isBlank(files[j].stored)) {
        files[j].uploaded = "-";
      }
    }
    uploader->close();
    result = upload.finish(candidates);
    app.host.setBusyPointer(false);
    app.host.processEvents();
    return result;
  } catch (const std::exception& e) {
    if (uploader) uploader->close();
    app.host.setBusyPointer(false);
    if (!app.autoMode) app.host.messageBox(e.what(), MsgButtons::Ok, MsgIcon::Exclamation);
    result.failure = DeliveryFailure::Other;
    result.reason = e.what();
    return result;
  }
}

}  // namespace vz
