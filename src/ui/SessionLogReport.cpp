/*
 * Lays out the session log viewer's rows on a Printer. Page one gets a title and a file line at
 * the top, then one body line per row, with a break to a new page and a footer whenever the body
 * runs past its bottom. Every failure goes through one stop routine that aborts the document, so
 * the printer either finishes the whole report or discards it.
 */
#include "ui/SessionLogReport.h"

#include <cstdint>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "platform/Host.h"
#include "platform/Printer.h"
#include "print/PrintRoutines.h"
#include "ui/ControlState.h"
#include "ui/SessionLogViewer.h"

namespace vz {

namespace {

const Text5 kTitle{"Overzicht van Sessielogging", "Review of Sessionlogging", "Übersicht Sessionlog",
                   "Examen de Sessionlogging", "Rassegna di Sessionlogging"};
const Text5 kSavedAsFile{
    "Er is geen printer ingesteld. Het overzicht is opgeslagen als:\n",
    "No printer is set up. The report has been saved as:\n",
    "Es ist kein Drucker eingerichtet. Die \xC3\x9C"
    "bersicht wurde gespeichert als:\n",
    "Aucune imprimante n'est configur\xC3\xA9"
    "e. Le rapport a \xC3\xA9t\xC3\xA9 enregistr\xC3\xA9 sous :\n",
    "Nessuna stampante \xC3\xA8 configurata. Il rapporto \xC3\xA8 stato salvato come:\n"};
const Text5 kFileWord{"Bestand:  ", "File:  ", "Datenblock:  ", "Dossier:  ", "Lima:  "};

// Pages are numbered in 16 bits, as the original printed them: a report runs to the last
// page number and then stops with "Overflow".
constexpr int kBodyTop = 1500;
constexpr int kBodyBottom = 15000;
constexpr int kLineHeight = 180;
constexpr int32_t kBodyScaleLeft = -1000;

}  // namespace

void PrintSessionLog(App& app, Printer* printer, const std::string& name, const std::string& fileName,
                     const ListView& rows) {
  if (name.empty()) {
    app.host.setBusyPointer(false);
    return;
  }
  // Shared by every failure path: abortDoc is skipped when there is no printer, and the busy
  // pointer is turned off in each case.
  const auto stop = [&](const std::string& description) {
    if (printer) printer->abortDoc();
    app.host.setBusyPointer(false);
    WriteErrorLogOnly(app, failureText(app, "FrmSessionlog.Printen", description));
  };
  if (!printer) return stop("no printer is available");
  Printer& p = *printer;
  const std::string& lang = app.settings.language;

  // The busy pointer goes on only after the empty-name and missing-printer cases have returned.
  app.host.setBusyPointer(true);
  p.setSourceFile(fileName);
  if (!p.setOrientation(PageOrientation::Portrait) || !p.setScaleLeft(0)) return stop(p.lastError());

  PrintText(p, 800, 320, kTitle.in(lang), 12, true);
  PrintText(p, 800, 800, kFileWord.in(lang) + fileName, 10, false);

  // The body is drawn with a left scale of -1000, and the same scale is set again after each
  // newPage.
  if (!p.setScaleLeft(kBodyScaleLeft)) return stop(p.lastError());
  int y = kBodyTop;
  int page = 1;
  for (const ListRow& row : rows.rows()) {
    // A row whose icon lies outside 1..4 gets no mark, only its text.
    if (const char* mark = SessionLogViewer::symbolMark(row.icon)) PrintText(p, 1, y, mark, 8, true);
    PrintText(p, 400, y, row.text(), 8, false);
    y += kLineHeight;
    if (y > kBodyBottom) {
      PrintPageFooter(app, p, page);
      // The footer of the last full page is printed before this check, and then the report stops
      // instead of opening another page.
      if (page == INT16_MAX) return stop("Overflow");
      if (!p.newPage()) return stop(p.lastError());
      y = kBodyTop;
      if (!p.setScaleLeft(kBodyScaleLeft)) return stop(p.lastError());
      ++page;
    }
  }
  PrintPageFooter(app, p, page);
  if (!p.endDoc()) return stop(p.lastError());
  app.host.setBusyPointer(false);

  // An empty outputFile means the report went to the printer, so no message is shown.
  if (!p.outputFile().empty() && !app.autoMode)
    app.host.messageBox(kSavedAsFile.in(lang) + p.outputFile(), MsgButtons::Ok, MsgIcon::Information);
}

}  // namespace vz
