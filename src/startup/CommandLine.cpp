#include "startup/CommandLine.h"

#include <cctype>
#include <vector>

#include "base/App.h"
#include "base/Ascii.h"

namespace vz {

CommandLineFlags ParseCommandLine(const std::string& arguments) {
  std::string text = arguments;
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);

  // Every single space separates two fields, so repeated spaces yield empty fields that
  // still count among the five examined.
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t space = text.find(' ', start);
    fields.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }

  CommandLineFlags flags;
  for (size_t i = 0; i < fields.size() && i < 5; ++i) {
    const std::string& field = fields[i];
    if (field.size() < 2) continue;
    switch (std::toupper(static_cast<unsigned char>(field[1]))) {
      case 'A':
        flags.autoMode = true;
        break;
      case 'S':
        flags.serviceMode = true;
        break;
      case 'D':
        flags.dirMaskGiven = true;
        flags.dirMask = field.size() > 3 ? trimBlanks(upperLocale(field.substr(3))) : std::string();
        break;
      default:
        break;
    }
  }
  return flags;
}

void ReadCommandLine(App& app, const std::string& arguments) {
  const CommandLineFlags flags = ParseCommandLine(arguments);
  if (flags.autoMode) app.autoMode = true;
  if (flags.serviceMode) app.serviceMode = true;
  if (flags.dirMaskGiven) app.directoryMask = flags.dirMask;
}

// The switches are read from the second character of each field ("/A", "-a"); on this
// platform a switch is also written as the bare letter (`veruzudive A`), which is given its
// leading character here.
std::string ArgumentText(const std::vector<std::string>& args) {
  std::string text;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ' ';
    const std::string& field = args[i];
    text += field.size() == 1 && field != " " ? "/" + field : field;
  }
  return text;
}

}  // namespace vz
