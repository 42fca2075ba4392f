/*
 * Prints text at fixed positions on a Printer, and builds each page's footer from three such
 * prints: the print date, a maker line and the page number, with the words chosen by the settings'
 * language.
 */
#include "print/PrintRoutines.h"

#include "base/App.h"
#include "base/Language.h"
#include "platform/Host.h"
#include "platform/Printer.h"

namespace vz {

namespace {
const Text5 kDateWord{
    "Printdatum:   ", "Printdate:   ", "Druckdatum:   ", "Date d'impression:   ", "Data della stampa:   "};
const Text5 kPageWord{"Blad ", "Page ", "Seite ", "Page ", "Pagina "};
}  // namespace

void PrintText(Printer& printer, int x, int y, const std::string& text, int size, bool bold) {
  printer.setFontSize(size);
  printer.setFontBold(bold);
  printer.setCurrentX(x);
  printer.setCurrentY(y);
  printer.print(text);
}

void PrintPageFooter(App& app, Printer& printer, int page) {
  const std::string& lang = app.settings.language;
  // Sets the horizontal origin back to 0, so the fixed x positions below (600, 5000 and 9900
  // twips) are not shifted by an origin that an earlier page set.
  printer.setScaleLeft(0);
  PrintText(printer, 600, 15600, kDateWord.in(lang) + formatDdMmYyyy(app.host.now()), 8, false);
  PrintText(printer, 5000, 15600, "Quorin Brelmonde", 6, false);
  PrintText(printer, 9900, 15600, kPageWord.in(lang) + std::to_string(page), 8, false);
}

}  // namespace vz
