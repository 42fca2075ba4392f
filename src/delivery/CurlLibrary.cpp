/*
 * Loads libcurl at run time through dlopen and fills a table of function pointers from it, so the
 * library is mapped only when a mail or upload first asks for it. curlLibrary makes one load
 * attempt in a function-local static and then gives every caller the same table or the same stored
 * error. loadCurlLibrary performs the lookups. escapeUrlPath uses the table's escape and free
 * functions to percent-encode a path one segment at a time.
 */
#include "delivery/CurlLibrary.h"

#include <dlfcn.h>

#include <new>

namespace vz {

namespace {

// The name libcurl 4 has had since 2006, whichever TLS library it was built with.
constexpr const char* kLibrary = "libcurl.so.4";

// Outcome of the single load attempt, kept for the whole run; api may be used only when ok is set.
struct Loaded {
  CurlLibrary api{};
  std::string error;
  bool ok = false;
};

// Looks up one symbol in handle and casts it into a pointer of the target's type. On a missing
// symbol it writes the reason into error, which refers to the caller's string.
struct Finder {
  void* handle;
  const std::string& file;
  std::string& error;

  template <typename Fn>
  bool operator()(const char* name, Fn& fn) const {
    void* symbol = dlsym(handle, name);
    if (!symbol) {
      error = "The mail and transfer library " + file + " has no " + name;
      return false;
    }
    fn = reinterpret_cast<Fn>(symbol);
    return true;
  }
};

}  // namespace

bool loadCurlLibrary(const std::string& file, CurlLibrary& a, std::string& error) {
  // Once found, never closed: the TLS libraries it brings do not survive being unloaded.
  void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* why = dlerror();
    error = "The mail and transfer library " + file + " could not be loaded" +
            (why ? std::string(": ") + why : std::string());
    return false;
  }
  const Finder find{h, file, error};
  // The && chain stops at the first missing symbol, so error names only that one and later
  // pointers stay unset.
  const bool all = find("curl_easy_init", a.easy_init) && find("curl_easy_cleanup", a.easy_cleanup) &&
                   find("curl_easy_reset", a.easy_reset) && find("curl_easy_setopt", a.easy_setopt) &&
                   find("curl_easy_getinfo", a.easy_getinfo) && find("curl_easy_strerror", a.easy_strerror) &&
                   find("curl_multi_init", a.multi_init) && find("curl_multi_cleanup", a.multi_cleanup) &&
                   find("curl_multi_add_handle", a.multi_add_handle) &&
                   find("curl_multi_remove_handle", a.multi_remove_handle) &&
                   find("curl_multi_perform", a.multi_perform) && find("curl_multi_poll", a.multi_poll) &&
                   find("curl_multi_info_read", a.multi_info_read) &&
                   find("curl_slist_append", a.slist_append) &&
                   find("curl_slist_free_all", a.slist_free_all) && find("curl_easy_escape", a.easy_escape) &&
                   find("curl_free", a.free);
  // A partial table cannot be used, so the handle is closed only in that case.
  if (!all) dlclose(h);
  return all;
}

std::string escapeUrlPath(const CurlLibrary& curl, const std::string& path) {
  std::string out;
  size_t from = 0;
  for (;;) {
    // A leading "/" is part of the first segment, so it is escaped with it.
    const size_t slash = path.find('/', from == 0 ? 1 : from);
    const std::string segment = path.substr(from, slash - from);
    // libcurl ignores the handle here; an empty segment gives an empty text.
    char* escaped = curl.easy_escape(nullptr, segment.data(), static_cast<int>(segment.size()));
    if (!escaped) throw std::bad_alloc();
    out += escaped;
    curl.free(escaped);
    if (slash == std::string::npos) return out;
    out += '/';
    from = slash + 1;
  }
}

const CurlLibrary* curlLibrary(std::string& error) {
  // The language initialises this once, even across threads. A failed load is never retried, and
  // each call gets the same error text.
  static const Loaded loaded = [] {
    Loaded out;
    out.ok = loadCurlLibrary(kLibrary, out.api, out.error);
    return out;
  }();
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.api;
}

}  // namespace vz
