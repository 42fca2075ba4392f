/*
 * Checks the text helpers that build and address outgoing mail. They split a host and an optional
 * port with a default, scrub a secret out of log text, split address lists and encode header text.
 * They also normalise line ends, apply quoted-printable and compose a whole message. Each test
 * calls a helper directly with fixed input and compares exact output, so any change in format
 * shows up here.
 */
#include "delivery/DeliveryText.h"

#include <gtest/gtest.h>

namespace vz::delivery {
namespace {

TEST(DeliveryText, SplitsHostAndPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"mail.example.com", true, "mail.example.com", 25},
      {"127.0.0.1:2525", true, "127.0.0.1", 2525},
      {"[::1]:2121", true, "::1", 2121},
      {"[::1]", true, "::1", 25},
      {"host:", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:12a", false, "", 0},
      {"", false, "", 0},
      {"user:secret@host", false, "", 0},  // no credentials smuggled into a URL
      {"host/path", false, "", 0},
      {"two words", false, "", 0},
      {"[::1", false, "", 0},
  };
  // Every case starts from "unchanged" so a failing parse can be seen to leave the host untouched:
  // splitHostPort writes its outputs only when it returns true.
  for (const Case& c : cases) {
    std::string host = "unchanged";
    int port = -1;
    EXPECT_EQ(splitHostPort(c.text, 25, host, port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
      EXPECT_EQ(urlHost(host).front() == '[', std::string(c.host).find(':') != std::string::npos);
    } else {
      EXPECT_EQ(host, "unchanged") << c.text;
    }
  }
}

TEST(DeliveryText, ScrubsSecrets) {
  // Each occurrence becomes five stars whatever the secret's length, so the two-letter "pw" turns
  // into "*****" twice; an empty secret leaves the text alone.
  EXPECT_EQ(scrubSecret("Login denied for pw pw", "pw"), "Login denied for ***** *****");
  EXPECT_EQ(scrubSecret("nothing", ""), "nothing");
}

TEST(DeliveryText, SplitsAddresses) {
  // Spaces, semicolons, commas and line breaks all separate, angle brackets are stripped, and a
  // header name such as "Bcc:" only ever comes out as one more token.
  EXPECT_EQ(splitAddresses(" <a@x.nl>; b@y.nl,c@z.nl\r\nBcc: d "),
            (std::vector<std::string>{"a@x.nl", "b@y.nl", "c@z.nl", "Bcc:", "d"}));
  EXPECT_TRUE(splitAddresses("  ").empty());
}

TEST(DeliveryText, EncodesHeaderTextOnlyWhenNeeded) {
  EXPECT_EQ(encodeHeaderText("E-mail from VRQ-Total  Loc"), "E-mail from VRQ-Total  Loc");
  EXPECT_EQ(encodeHeaderText("Z\xC3\xBCrich"), "=?UTF-8?B?WsO8cmljaA==?=");
  // CR and LF are dropped rather than kept, so the joined text cannot begin a header line of its
  // own.
  EXPECT_EQ(encodeHeaderText("a\r\nBcc: x"), "aBcc: x");  // no header of its own
  // Long texts are split into words of at most 75 characters, never inside a character.
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "\xC3\xA9";  // 80 bytes
  const std::string enc = encodeHeaderText(longText);
  size_t start = 0;
  int words = 0;
  // Walks the folded result piece by piece: words are joined by CRLF plus a space, each must stay
  // within 75 characters and start with the UTF-8 base64 prefix, and 80 bytes need exactly two
  // words.
  while (start <= enc.size()) {
    size_t end = enc.find("\r\n ", start);
    const std::string word = enc.substr(start, end == std::string::npos ? std::string::npos : end - start);
    EXPECT_LE(word.size(), 75u);
    EXPECT_EQ(word.rfind("=?UTF-8?B?", 0), 0u);
    ++words;
    if (end == std::string::npos) break;
    start = end + 3;
  }
  EXPECT_EQ(words, 2);
}

TEST(DeliveryText, NormalisesLineEnds) {
  EXPECT_EQ(toCrLf("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd\r\n");
  // The result always ends in CRLF, even for empty input.
  EXPECT_EQ(toCrLf(""), "\r\n");
  // '=' and a space just before the line end are escaped as =3D and =20; a 200-character line
  // breaks after 75 characters with the soft break "=\r\n".
  EXPECT_EQ(quotedPrintable("a=b \r\n"), "a=3Db=20\r\n");
  const std::string qp = quotedPrintable(std::string(200, 'x') + "\r\n");
  EXPECT_EQ(qp.substr(0, 75), std::string(75, 'x'));
  EXPECT_EQ(qp.substr(75, 3), "=\r\n");
}

TEST(DeliveryText, ComposesAMessage) {
  MailFields f{"from@example.nl", {"to@example.nl"}, {}, "Subject  Loc", "line 1\nline 2"};
  const std::string m = composeMail(f, 0, "<id@example.nl>");
  // Time 0 is rendered as the first day of the Unix epoch.
  EXPECT_NE(m.find("Date: Thu, 01 Jan 1970 "), std::string::npos);
  EXPECT_NE(m.find("\r\nMessage-ID: <id@example.nl>\r\n"), std::string::npos);
  EXPECT_NE(m.find("\r\nFrom: from@example.nl\r\nTo: to@example.nl\r\nSubject: Subject  Loc\r\n"),
            std::string::npos);
  EXPECT_EQ(m.find("Cc:"), std::string::npos);
  EXPECT_NE(m.find("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                   "line 1\r\nline 2\r\n"),
            std::string::npos);
  // A single 1200-character body line makes composeMail pick quoted-printable instead of 8bit.
  f.body = std::string(1200, 'y');
  EXPECT_NE(composeMail(f, 0, "<i@x>").find("Content-Transfer-Encoding: quoted-printable"),
            std::string::npos);
  EXPECT_EQ(newMessageId("a@b.example").back(), '>');
  EXPECT_NE(newMessageId("a@b.example").find("@b.example>"), std::string::npos);
  // Two calls with the same domain give different ids, so each id carries something of its own.
  EXPECT_NE(newMessageId("a@b.example"), newMessageId("a@b.example"));
}

}  // namespace
}  // namespace vz::delivery
