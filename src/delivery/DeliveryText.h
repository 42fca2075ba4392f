#pragma once

#include <ctime>
#include <string>
#include <vector>

// Text helpers of mail and upload: addresses, URLs and the
// parts of an Internet message.
namespace vz::delivery {

// "host", "host:port" or "[v6-address]:port" into host and port (`defaultPort` when none).
// False when the text is not a plain host name or address with an optional port.
bool splitHostPort(const std::string& text, int defaultPort, std::string& host, int& port);

// The host as it goes into a URL (IPv6 addresses in brackets).
std::string urlHost(const std::string& host);

// Replaces every occurrence of `secret` by asterisks.
std::string scrubSecret(std::string text, const std::string& secret);

// Mail addresses separated by ";", "," or blanks; angle brackets and line breaks removed.
std::vector<std::string> splitAddresses(const std::string& text);

// A header value: control characters removed; RFC 2047 encoded words (UTF-8, base64)
// when it holds anything but printable ASCII.
std::string encodeHeaderText(const std::string& text);

// Every line end (CR LF, LF or CR) as CR LF; the text ends with one.
std::string toCrLf(const std::string& text);

// Quoted-printable form of a CR LF text, lines of at most 76 characters.
std::string quotedPrintable(const std::string& crlfText);

// "Thu, 10 Dec 2026 10:30:00 +0100" for the local time zone.
std::string mailDate(std::time_t t);

struct MailFields {
  std::string from;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::string subject;
  std::string body;  // UTF-8, any line ends
};

// The complete message: Date, Message-ID, From, To, Cc, Subject, MIME headers, body.
std::string composeMail(const MailFields& mail, std::time_t date, const std::string& messageId);

// "<unique@domain of the sender>".
std::string newMessageId(const std::string& from);

}  // namespace vz::delivery
