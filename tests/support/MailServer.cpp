/*
 * Starts the Python SMTP script for one test with arguments built from the options, and reads back
 * the mails the script stored as JSON files in the temporary folder's "mail" subfolder. The
 * constructor creates that folder before passing its path to the script. mails() only reads files,
 * so it can be called while the server still runs.
 */
#include "support/MailServer.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace vz::test {

MailServer::MailServer(const Options& options) : m_host(options.host) {
  std::filesystem::create_directories(m_dir.file("mail"));
  std::vector<std::string> args{m_dir.file("mail")};
  if (!options.user.empty())
    args.insert(args.end(), {"--user", options.user, "--password", options.password});
  if (options.tls) {
    // When no certificate can be made the script is never started, so ok() stays false and error()
    // is empty.
    if (!makeTestCertificate(m_dir.path(), options.host)) return;
    args.insert(args.end(), {"--tls", m_dir.file("cert.pem"), m_dir.file("key.pem")});
  }
  if (options.requireStartTls) args.push_back("--require-starttls");
  if (!options.rejectRecipient.empty()) args.insert(args.end(), {"--reject-rcpt", options.rejectRecipient});
  args.insert(args.end(), {"--host", options.host});
  m_server.start("smtp_server.py", args, m_dir.file("server.log"));
}

std::vector<ReceivedMail> MailServer::mails() const {
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code form leaves the list empty instead of throwing when the folder is missing.
  for (const auto& e : std::filesystem::directory_iterator(m_dir.file("mail"), ec))
    if (e.path().extension() == ".json") files.push_back(e.path().string());
  // Directory iteration order is unspecified, so the names are sorted to give a repeatable order.
  std::sort(files.begin(), files.end());
  std::vector<ReceivedMail> out;
  for (const auto& f : files) {
    const auto j = nlohmann::json::parse(readBytes(f));
    ReceivedMail m;
    m.from = j.at("from").get<std::string>();
    m.rcpt = j.at("rcpt").get<std::vector<std::string>>();
    m.authenticated = j.at("authenticated").get<bool>();
    // A login that is not a string leaves `login` empty; every other key is read with at(), which
    // throws when it is missing.
    if (j.at("login").is_string()) m.login = j.at("login").get<std::string>();
    m.tls = j.at("tls").get<bool>();
    m.subject = j.at("subject").get<std::string>();
    m.to = j.at("to").get<std::string>();
    m.headers = j.at("headers").get<std::vector<std::string>>();
    m.body = j.at("body").get<std::string>();
    m.raw = j.at("raw").get<std::string>();
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace vz::test
