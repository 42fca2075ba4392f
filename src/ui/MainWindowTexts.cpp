// The main window's texts in its five languages (columns NL, UK, DL, FR, IT).
#include <exception>

#include "base/App.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "ui/ColumnText.h"
#include "ui/MainWindow.h"

namespace vz {

namespace {

// Narrower than the original's so that each location's name and its result are seen
// together at the window's default size; the result column takes what is left.
const ColumnText kLocationColumns[] = {
    {{"Lokatie", "Location", "Ablageort", "Location", "Posizione"}, 2200, Align::Left},
    {{"Nummer", "Number", "Nummer", "Number", "Numero"}, 1300, Align::Left},
    {{"Tijdsync", "TimeSync", "Zeitsync", "TimeSync", "Tempo Sin"}, 850, Align::Left},
    {{"Bestanden", "Files", "Datenblock", "Files", "Lime"}, 750, Align::Right},
    {{"OK", "OK", "OK", "OK", "OK"}, 500, Align::Right},
    {{"Mislukt", "Failed", "Fehler", "Failed", "Falso"}, 750, Align::Right},
    {{"# Bellen", "# Calls", "# Anrufen", "# Calls", "# Chiamate"}, 850, Align::Right},
    {{"-", "-", "-", "-", "-"}, 300, Align::Right},
    {{"Resultaat", "Result", "Ergebnis", "R\xC3\xA9sultat", "Risultato"}, 2000, Align::Left},
};

// French swaps the widths of the Files and OK columns.
constexpr int kFrenchFilesWidth = 500;
// Applied in showTexts by zero-based index: 3 is Files and 4 is OK, swapping their default widths
// of 750 and 500.
constexpr int kFrenchOkWidth = 750;

// Headings in the order fileCells fills them; showTexts sets the fourth (import) to zero width
// after setColumns.
const ColumnText kFileListColumns[] = {
    {{"Filenaam", "Filename", "Daten name", "Filename", "LimeNome"}, 1500, Align::Left},
    {{"Opgeslagen als", "Save as", "Ablegen als", "Save as", "Risparmi As"}, 1600, Align::Left},
    {{"Ontvangen", "Received", "Empfang", "Received", "Ricevuto"}, 1100, Align::Centre},
    {{"Ge-importeerd", "DB import", "Importeert", "DB import", "DB importazione"}, 900, Align::Centre},
    {{"Tijd", "Time", "Zeit", "Time", "Tempo"}, 1400, Align::Right},
    {{"Grootte", "Size", "Umfang", "Size", "Formato"}, 1000, Align::Right},
    {{"Pakket Uit", "TX Packeds", "Blocks aus", "TX Packeds", "TX Imballato"}, 1000, Align::Right},
    {{"Pakket In", "RX Packeds", "Blocks ein", "RX Packeds", "RX Imballato"}, 900, Align::Right},
    {{"FTP", "FTP", "FTP", "FTP", "FTP"}, 600, Align::Right},
};

// Timestamp and text, the two cells logCells gives each run log entry.
const ColumnText kLogColumns[] = {
    {{"Tijdstip", "TimeStamp", "Zeit", "TimeStamp", "Bollo Di Tempo"}, 1500, Align::Left},
    {{"Omschrijving", "Memo", "Umschreibung", "Memo", "Appunto"}, 6000, Align::Left},
};

// Tab captions in page order: currentPage 0 is General, 1 the Log page that printing checks, 2 the
// page showTraffic fills, 3 the Overview.
const Text5 kPageGeneral{"Algemeen", "General", "Algemein", "General", "Generalità"};
const Text5 kPageLog{" Logfile ", "VERuzudive Logfile", "Event datenblock", "Eventfile", "Lima di evento"};
const Text5 kPageService{"Service", "Eventfile (Logger)", "Service", "Service", "Service"};
const Text5 kPageOverview{"Overzicht", "Overview",
                          "\xC3\x9C"
                          "bersicht",
                          "Vue d'ensemble", "Panoramica"};
const Text5 kLogLocation{"Lokatie:", "Location:", "Ablageort:", "Location:", "Posizione:"};
const Text5 kLocationFrame{"Lokatie", "Location", "Ablageort", "Location", "Posizione"};
// Beside the location frame's title once locations have a result: "{failed} of {called}".
const Text5 kFailedOfCalled{"{failed} van {called} mislukt", "{failed} of {called} failed",
                            "{failed} von {called} fehlgeschlagen",
                            "{failed} sur {called} en \xC3\xA9"
                            "chec",
                            "{failed} di {called} fallite"};
const Text5 kFileFrame{"Bestanden", "Files", "Datenblocks", "Files", "Lima"};
const Text5 kStart{"Start", "Start", "Anfang", "Start", "Cominci"};
const Text5 kClose{"Sluiten", "Close", "Schließen", "Close", "Fin"};
const Text5 kSystemClock{"Tijd Systeem:", "System Time:", "Zeit System:", "System Time:", "Sistema Tempo:"};
const Text5 kLoggerClock{
    "Tijd Logger:", "Logger Time:", "Zeit Logger:", "Logger Time:", "Registratore  Tempo:"};
const Text5 kFileSize{"Omvang bestand:", "Filesize:", "Umfang Datenblock:", "Filesize:", "Lima formato:"};
const Text5 kPacketsTotal{
    "Totaal Pakketen:", "Total Packets:", "Gesamt Blocks:", "Total Packets:", "Totale Imballato:"};
const Text5 kPacketsSent{
    "Pakketen verzonden:", "Send Packets:", "Blocks aus:", "Send Packets:", "Trasmetta Imballato:"};
const Text5 kPacketsReceived{
    "Pakketen ontvangen:", "Received Packets:", "Blocks ein:", "Received Packets:", "Ricevuto Imballato:"};
const Text5 kTotalTime{
    "Totaal tijd:", "Total access time:", "Gesamte zeit:", "Total access time:", "Totale accesso tempo:"};
const Text5 kFileType{"Type bestand:", "Type of file:", "Ext. Datenblock:", "Type of file:", "Tipo di lima:"};
const Text5 kWholeYear{"Heel jaar ophalen", "Whole year receive", "Ganz jahr affrischen",
                       "Whole year receive", "Intero anno Ricevuto"};
const Text5 kKeepLoggerNames{"Geen DF files van maken!", "No translate to DF file!",
                             "Kein DF datenblocks ablegen!", "No translate to DF file!",
                             "Nessun traduca alla lima di DF!"};

// Only German replaces these; every other language leaves what is there.
const char* const kGermanAccessTime = "ÜbergangscZeit";
// Pairs a toolbar button key with its German tooltip; the keys are the same ones runToolbarCommand
// dispatches on.
struct GermanTip {
  const char* key;
  const char* tip;
};
const GermanTip kGermanTips[] = {
    {"Instellingen", "Systemkonfiguration"},
    {"Lokaties", "Ablageortkonfiguration"},
    {"Print", "Drucken"},
    {"Taal", "Sprache"},
    {"Info", "über"},
    {"SessionLog", "Session übersicht"},
};

}  // namespace

// Rebuilds every caption and column heading for app.settings.language; chooseLanguage calls it
// after changing the language. The three lists' columns are emptied first so each call starts from
// no columns. An exception part way is written to the error log under this tag, and captions not
// yet reached keep their previous text.
void MainWindow::showTexts() {
  App& app = m_app;
  try {
    const std::string& language = app.settings.language;

    locationList.columns.clear();
    fileList.columns.clear();
    runLog.columns.clear();

    // The at() calls throw on a column list shorter than expected, which lands in the catch below.
    setColumns(locationList, kLocationColumns, language);
    if (langOf(language) == Lang::FR) {
      locationList.columns.at(3).width = kFrenchFilesWidth;
      locationList.columns.at(4).width = kFrenchOkWidth;
    }
    setColumns(fileList, kFileListColumns, language);
    setColumns(runLog, kLogColumns, language);

    // The order of pageCaptions is the page numbering used by choosePage and currentPage.
    pageCaptions = {kPageGeneral.in(language), kPageLog.in(language), kPageService.in(language),
                    kPageOverview.in(language)};
    overview.setLanguage(language);
    logLocationLabel.caption = kLogLocation.in(language);
    // Counted from the run's tallies, so a language change during a run keeps the failed and
    // called counts in the frame title.
    locationFrame.caption = locationFrameCaption();
    fileFrame.caption = kFileFrame.in(language);
    startButton.caption = kStart.in(language);
    closeButton.caption = kClose.in(language);
    systemClockLabel.caption = kSystemClock.in(language);
    loggerClockLabel.caption = kLoggerClock.in(language);
    fileSizeLabel.caption = kFileSize.in(language);
    packetsTotalLabel.caption = kPacketsTotal.in(language);
    packetsSentLabel.caption = kPacketsSent.in(language);
    packetsReceivedLabel.caption = kPacketsReceived.in(language);
    totalTimeLabel.caption = kTotalTime.in(language);
    fileTypeLabel.caption = kFileType.in(language);
    wholeYear.caption = kWholeYear.in(language);
    keepLoggerNames.caption = kKeepLoggerNames.in(language);

    if (langOf(language) == Lang::DL) {
      accessTimeLabel.caption = kGermanAccessTime;
      // A key the toolbar does not hold is passed over.
      for (const GermanTip& t : kGermanTips)
        if (ToolButton* b = toolbar.find(t.key)) b->toolTip = t.tip;
    }

    fileList.columns.at(3).width = 0;  // the import column is never shown
    fileList.touch();
  } catch (const std::exception& e) {
    WriteErrorLog(app, failureText(app, "FrmComm.InitScherm", e.what()));
  }
}

// Counts locations with a verdict, a judged result or a Failed or Served mark, among the rows the
// list holds; Open and NotCalled rows without a result are left out. Example: three served and one
// failed gives "1 of 4 failed" after the frame title in UK.
std::string MainWindow::locationFrameCaption() const {
  const std::string& language = m_app.settings.language;
  int called = 0;
  int failed = 0;
  const auto& tallies = m_app.run.tallies;
  for (size_t nr = 1; nr < tallies.size() && static_cast<int>(nr) <= locationList.rowCount(); ++nr) {
    const LocationTally& t = tallies[nr];
    if (!t.result && t.mark != LocationMark::Failed && t.mark != LocationMark::Served) continue;
    ++called;
    failed += shownAsFailed(t) ? 1 : 0;
  }
  if (called == 0) return kLocationFrame.in(language);
  std::string count = kFailedOfCalled.in(language);
  // Every language's text holds both placeholders, and "{failed}" and "{called}" are each 8
  // characters, the length replaced.
  count.replace(count.find("{failed}"), 8, std::to_string(failed));
  count.replace(count.find("{called}"), 8, std::to_string(called));
  return kLocationFrame.in(language) + " \xE2\x80\x94 " + count;
}

}  // namespace vz
