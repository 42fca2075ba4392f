// A received file stored over an earlier one of the same name, as the session stores what
// a logger sent: both are written and compared in blocks. The stored bytes follow the
// line-end rule exactly, and the earlier file is kept aside exactly when the new one does
// not carry it on (its bytes, without the closing CR LF, are not the new one's start).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "base/TextFile.h"
#include "data/SaveData.h"

namespace {

std::string withLineEnds(std::string_view content) {
  std::string out;
  if (content.find("\r\n") != std::string_view::npos) {
    out = content;
  } else {
    for (char c : content) {
      if (c == '\n') out += '\r';
      out += c;
    }
  }
  return out + "\r\n";
}

std::string readBack(const std::string& path) {
  std::string bytes;
  std::error_code ec;
  if (!vz::readBytesFile(path, bytes, ec)) std::abort();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  if (size < 1) return 0;
  static fuzz::QuietHost host;
  static test::NullLink link;
  App app(host, link);
  app.programFolder = fuzz::fuzzFolder();
  const std::string folder = app.programFolder + "/store";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);

  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = std::min<size_t>(input.size(), data[0] * input.size() / 255);
  const std::string_view earlier = input.substr(0, cut);
  const std::string_view later = input.substr(cut);

  std::string kept;
  if (!SaveData(app, "DF.PTM", earlier, folder, &kept) || !kept.empty()) std::abort();
  const std::string first = withLineEnds(earlier);
  if (readBack(folder + "/DF.PTM") != first) std::abort();

  if (!SaveData(app, "DF.PTM", later, folder, &kept)) std::abort();
  const std::string second = withLineEnds(later);
  if (readBack(folder + "/DF.PTM") != second) std::abort();
  const std::string_view carried = std::string_view(first).substr(0, first.size() - 2);
  const bool losesData = !std::string_view(second).starts_with(carried);
  if (losesData != !kept.empty()) std::abort();
  if (losesData && readBack(folder + "/" + kept) != first) std::abort();
  return 0;
}
