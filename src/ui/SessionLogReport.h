#pragma once

#include <string>

namespace vz {

struct App;
class ListView;
class Printer;

// The printed session log ("Printen" of the session log viewer): a head on the first
// page, one line per viewer row with the mark of its symbol, 76 lines a page and a
// footer on every page. Prints nothing when `name` (the file's header line) is empty.
//
// A failure stops the report and discards what was drawn, so no half report comes
// out; the error log gets "FrmSessionlog.Printen  " and the description. A report that
// went to a file instead of a printer is named to the operator (not in automatic mode).
void PrintSessionLog(App& app, Printer* printer, const std::string& name, const std::string& fileName,
                     const ListView& rows);

}  // namespace vz
