#pragma once

#include <curl/curl.h>

#include <string>

namespace vz {

// libcurl's entry points, looked up when the first mail or upload needs them. libcurl brings
// some thirty libraries with it (TLS, Kerberos, LDAP, ...), half the resident memory of a
// run: a run that mails and uploads nothing, and every line process, starts without them.
struct CurlLibrary {
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  void (*easy_reset)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  char* (*easy_escape)(CURL*, const char*, int);
  void (*free)(void*);
};

// The library, loaded by the first call and kept to the end; nullptr when it cannot be
// loaded, with the reason in `error`.
const CurlLibrary* curlLibrary(std::string& error);

// Loads `file` and finds every entry point in it; false with the reason in `error`.
bool loadCurlLibrary(const std::string& file, CurlLibrary& out, std::string& error);

// A path on the server as URL path segments, each escaped by libcurl (every byte but the
// unreserved ones percent-encoded); the separating "/" stays, a leading "/" (an absolute
// path) becomes "%2F".
std::string escapeUrlPath(const CurlLibrary& curl, const std::string& path);

}  // namespace vz
