/*
 * Checks that the curl library is loaded at run time into a table of entry points, once per
 * process. It also checks that escapeUrlPath uses that table to percent-encode server paths.
 */
#include "delivery/CurlLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace vz {
namespace {

TEST(CurlLibrary, LoadsOnceWithEveryEntryPoint) {
  std::string error;
  const CurlLibrary* curl = curlLibrary(error);
  ASSERT_NE(curl, nullptr) << error;
  // The same pointer on a second call shows the library is loaded only once.
  EXPECT_EQ(curlLibrary(error), curl);
  CURL* easy = curl->easy_init();
  ASSERT_NE(easy, nullptr);
  EXPECT_EQ(curl->easy_setopt(easy, CURLOPT_URL, "ftp://127.0.0.1/"), CURLE_OK);
  EXPECT_STREQ(curl->easy_strerror(CURLE_OK), "No error");
  curl->easy_cleanup(easy);
}

TEST(CurlLibrary, EscapesServerPaths) {
  std::string error;
  const CurlLibrary* curl = curlLibrary(error);
  ASSERT_NE(curl, nullptr) << error;
  EXPECT_EQ(escapeUrlPath(*curl, "data/DF230511.012"), "data/DF230511.012");
  // A leading slash is encoded while inner slashes stay, doubled ones included. Other bytes
  // outside the plain set become uppercase hex.
  EXPECT_EQ(escapeUrlPath(*curl, "/abs/a b"), "%2Fabs/a%20b");
  // A line break in a name must never reach the control connection as a command.
  EXPECT_EQ(escapeUrlPath(*curl, "x\r\nDELE y"), "x%0D%0ADELE%20y");
  EXPECT_EQ(escapeUrlPath(*curl, "a?b#c%"), "a%3Fb%23c%25");
  EXPECT_EQ(escapeUrlPath(*curl, "in//DF\xe9.012"), "in//DF%E9.012");
  EXPECT_EQ(escapeUrlPath(*curl, ""), "");
}

TEST(CurlLibrary, AMissingOrWrongLibraryIsNamedInTheReason) {
  const std::pair<std::string, std::string> cases[] = {
      {"libvz-nowhere.so.9", "The mail and transfer library libvz-nowhere.so.9 could not be loaded: "},
      {"libc.so.6", "The mail and transfer library libc.so.6 has no curl_easy_init"}};
  for (const auto& [file, reason] : cases) {
    CurlLibrary loaded{};
    std::string error;
    EXPECT_FALSE(loadCurlLibrary(file, loaded, error)) << file;
    // rfind from position 0 checks that the error starts with the reason; the loader's own message
    // may follow it.
    EXPECT_EQ(error.rfind(reason, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace vz
