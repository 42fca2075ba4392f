#pragma once

#include <cstdint>
#include <string>

namespace vz {

struct App;
class Printer;

// The print routines of the "Printen" module.

// Sets the font size (points) and weight, moves to (x, y) in twips and prints the text.
// A failure is ignored: the report carries on without the text.
void PrintText(Printer& printer, int x, int y, const std::string& text, int size, bool bold);

// Prints the footer line of the current page: print date, maker line and page number,
// in the language of the settings. Failures are ignored.
void PrintPageFooter(App& app, Printer& printer, int page);

}  // namespace vz
