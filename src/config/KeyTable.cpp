/*
 * Table-driven reading and writing of "key=value" configuration files. readKeyLines walks the
 * entries: it tests the first for the header word, passes section lines to a handler and strips
 * TABs from the rest. It then splits each into key and value and calls the handler's keyLine with
 * the key in upper case. Handlers find the key's KeySpec with findKey and store the value through
 * storeKey; keyLines writes a record back in table order. The templates are defined here, so the
 * explicit instantiations at the end provide the two record types other files use.
 */
#include "config/KeyTable.h"

#include <algorithm>

#include "base/LocationRecord.h"
#include "base/SystemSettings.h"
#include "config/SettingsFile.h"

namespace vz {
namespace {

// Joins several lambdas into one visitor, so std::visit chooses one by the field type in the
// variant.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Spelled out for compilers without aggregate template argument deduction (clang 14).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Example "[x": with both brackets needed it is no section line, with either enough it is one.
bool isSectionLine(const std::string& text, const IniLayout& layout) {
  const bool open = text.find('[') != std::string::npos;
  const bool close = text.find(']') != std::string::npos;
  return layout.sectionNeedsBothBrackets ? open && close : open || close;
}

// Parsing and rounding fail with different messages, "not a number" and "out of range", both with
// the key.
bool storeWholeNumber(const std::string& key, const std::string& value, int& out, KeyReadContext& context) {
  double number = 0;
  if (!parseNumber(value, number)) {
    context.failure = context.lineFailure(key + " value \"" + value + "\" is not a number");
    return false;
  }
  if (!roundToFileNumber(number, out)) {
    context.failure = context.lineFailure(key + " value \"" + value + "\" is out of range");
    return false;
  }
  return true;
}

}  // namespace

std::string KeyReadContext::lineFailure(const std::string& what) const {
  return lineFailure(entry ? *entry : IniEntry{}, what);
}

std::string KeyReadContext::lineFailure(const IniEntry& at, const std::string& what) const {
  return std::string(fileName) + " line " + std::to_string(at.line) + ": " + what;
}

template <typename Read, typename Written>
int findKey(std::span<const KeySpec<Read, Written>> table, const std::string& upperKey) {
  for (size_t k = 0; k < table.size(); ++k)
    if (upperAscii(table[k].key) == upperKey) return static_cast<int>(k);
  return -1;
}

template <typename Read, typename Written>
bool storeKey(Read& record, const KeySpec<Read, Written>& spec, const std::string& value,
              KeyReadContext& context) {
  // The generic Choice lambda serves every Choice field type; a function pointer hands the whole
  // value to that key's own reader.
  return std::visit(Overloaded{[&](std::string Read::*field) {
                                 record.*field = value;
                                 return true;
                               },
                               [&](int Read::*field) {
                                 return storeWholeNumber(upperAscii(spec.key), value, record.*field, context);
                               },
                               [&]<typename Code>(Choice<Code> Read::*field) {
                                 // This branch cannot fail, so a Choice field takes whatever
                                 // Choice::parse makes of any text.
                                 record.*field = Choice<Code>::parse(value);
                                 return true;
                               },
                               [&](bool (*store)(Read&, const std::string&, KeyReadContext&)) {
                                 return store(record, value, context);
                               }},
                    spec.read);
}

template <typename Read, typename Written>
std::string keyLines(const Written& record, std::span<const KeySpec<Read, Written>> table) {
  std::string out;
  for (const auto& spec : table) {
    const std::string value = std::visit(
        Overloaded{[&](std::string Written::*field) { return record.*field; },
                   [&](int Written::*field) { return std::to_string(record.*field); },
                   [&](bool Written::*field) { return std::string(record.*field ? "1" : "0"); },
                   [&](Choice<YesNo> Written::*field) { return writtenText(record.*field); },
                   [&]<typename Code>(Choice<Code> Written::*field) { return (record.*field).text(); }},
        spec.written);
    // A WhenSet key with an empty value is left out of the written file altogether.
    if (spec.marker == KeyMarker::WhenSet && value.empty()) continue;
    out += std::string(spec.key) + "=" + singleLine(value) + "\r\n";
  }
  return out;
}

// By default an entry without a usable "=" ends the read, with its line in the failure text.
bool IniLineHandler::badLine(size_t, const std::string& why, KeyReadContext& context) {
  context.failure = context.lineFailure(why);
  return false;
}

IniRead readKeyLines(const std::vector<IniEntry>& entries, const IniLayout& layout, IniLineHandler& handler,
                     KeyReadContext& context) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const IniEntry& entry = entries[i];
    context.entry = &entry;
    if (i == 0) {
      // The header word may stand anywhere in the first entry, in any case; without it nothing
      // else is read.
      if (upperAscii(entry.text).find("VERUZUDIVE") == std::string::npos) return IniRead::BadHeader;
      continue;
    }
    // Section lines are tested before the empty-entry skip and before the key split, so a
    // bracketed line never reaches keyLine.
    if (isSectionLine(entry.text, layout)) {
      handler.section(entry);
      continue;
    }
    if (layout.skipsEmptyEntries && entry.text.empty()) continue;
    std::string line = entry.text;
    // TABs vanish anywhere in the entry, inside the key and the value too, before the split.
    std::erase(line, '\t');
    std::string key;
    std::string value;
    std::string why;
    if (!splitKeyLine(line, key, value, why)) {
      if (!handler.badLine(i, why, context)) return IniRead::Failed;
      continue;
    }
    // Only the key is upper-cased; the value keeps its case for the handler.
    if (!handler.keyLine(upperAscii(key), value, context)) return IniRead::Failed;
  }
  return IniRead::Ok;
}

// Without these instantiations, other files calling the templates for these records would fail to
// link.
template int findKey(std::span<const KeySpec<LocationRecord>>, const std::string&);
template bool storeKey(LocationRecord&, const KeySpec<LocationRecord>&, const std::string&, KeyReadContext&);
template std::string keyLines(const LocationRecord&, std::span<const KeySpec<LocationRecord>>);
template int findKey(std::span<const KeySpec<SystemSettings, SettingsValues>>, const std::string&);
template bool storeKey(SystemSettings&, const KeySpec<SystemSettings, SettingsValues>&, const std::string&,
                       KeyReadContext&);
template std::string keyLines(const SettingsValues&,
                              std::span<const KeySpec<SystemSettings, SettingsValues>>);

}  // namespace vz
