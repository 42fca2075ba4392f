#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/Choice.h"
#include "config/IniEntries.h"

namespace vz {

// What reading a configuration file has to say while it goes: the line it is on, why it
// stopped, and the notices to show at the end.
struct KeyReadContext {
  const char* fileName = "";
  const IniEntry* entry = nullptr;
  std::string failure;
  std::vector<std::string> notices;

  // "<file> line <n>: <what>".
  std::string lineFailure(const std::string& what) const;
  std::string lineFailure(const IniEntry& at, const std::string& what) const;
};

// The field one key fills when read. A key whose value needs more than a plain store names
// a function of its own, which returns false with the context's failure set.
template <typename Record>
using ReadField = std::variant<std::string Record::*, int Record::*, Choice<LinkType> Record::*,
                               Choice<OnOff> Record::*, Choice<MailWhen> Record::*, Choice<YesNo> Record::*,
                               bool (*)(Record&, const std::string&, KeyReadContext&)>;

// The field a key's value is written from.
template <typename Record>
using WrittenField =
    std::variant<std::string Record::*, int Record::*, bool Record::*, Choice<LinkType> Record::*,
                 Choice<OnOff> Record::*, Choice<MailWhen> Record::*, Choice<YesNo> Record::*>;

// Which missing-key marker a key clears when it is read.
// WhenSet: a key added after the original ones that is written only when it has a value,
// so a list that does not use it keeps the original's written form.
enum class KeyMarker : uint8_t { None, Lan, Newer, WhenSet };

// One key of a file: its name as the writer spells it, the field the reader fills and
// the field the writer takes its value from. The table's order is the written order.
template <typename Read, typename Written = Read>
struct KeySpec {
  const char* key;
  ReadField<Read> read;
  WrittenField<Written> written;
  KeyMarker marker = KeyMarker::None;
};

// A key whose field is the same for reading and writing.
template <typename Record, typename Field>
constexpr KeySpec<Record> sameField(const char* key, Field Record::*field,
                                    KeyMarker marker = KeyMarker::None) {
  return {key, field, field, marker};
}

// The index of `upperKey` in the table (keys compared in upper case), or -1.
template <typename Read, typename Written>
int findKey(std::span<const KeySpec<Read, Written>> table, const std::string& upperKey);

// Stores one value; false with the context's failure set when it cannot be used.
template <typename Read, typename Written>
bool storeKey(Read& record, const KeySpec<Read, Written>& spec, const std::string& value,
              KeyReadContext& context);

// "key=value" lines, CR LF ended, in the table's order.
template <typename Read, typename Written>
std::string keyLines(const Written& record, std::span<const KeySpec<Read, Written>> table);

enum class IniRead { Ok, BadHeader, Failed };

// How a file tells section lines and empty entries from key lines.
struct IniLayout {
  bool sectionNeedsBothBrackets = true;
  bool skipsEmptyEntries = false;
};

// What one file does with the entries the shared read loop hands it.
class IniLineHandler {
 public:
  virtual ~IniLineHandler() = default;
  virtual void section(const IniEntry&) {}
  // An entry that is no key line; false ends the read (with the context's failure set).
  virtual bool badLine(size_t index, const std::string& why, KeyReadContext& context);
  // False ends the read (with the context's failure set).
  virtual bool keyLine(const std::string& key, const std::string& value, KeyReadContext& context) = 0;
};

// The read loop both files share: the header test on the first entry, section lines,
// TAB removal and the split into key and value.
IniRead readKeyLines(const std::vector<IniEntry>& entries, const IniLayout& layout, IniLineHandler& handler,
                     KeyReadContext& context);

}  // namespace vz
