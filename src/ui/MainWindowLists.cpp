// The location list, the tabs with their per-location row buffers, and the double
// clicks on both lists.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "base/App.h"
#include "base/Ascii.h"
#include "base/ErrorLog.h"
#include "base/Language.h"
#include "base/ProgramFolder.h"
#include "config/LocationFile.h"
#include "data/WholeNumber.h"
#include "platform/Host.h"
#include "ui/FileViewer.h"
#include "ui/MainWindow.h"

namespace vz {

namespace {

// These caps apply to the displayed location's rows when it is swapped off display. A larger list
// throws before anything moves, so the run keeps its rows.
constexpr size_t kMaxFileRows = 500;
constexpr size_t kMaxLogRows = 1000;
// locationRowOf searches only the first 255 rows, so a row past that is reported as not found.
constexpr int kMaxIndexRows = 255;

constexpr int kMaxSensorSets = 32;

// An empty or unreadable SensorSets counts as one set, as the analysis takes it.
int sensorSetsOf(const LocationRecord& loc) {
  // The parsed count is clamped to 1..32: "40" gives 32, "0", "-2" or "" give 1, and "3" gives 3.
  const auto sets = parseWholeNumber(loc.sensorSets);
  if (!sets || *sets < 1) return 1;
  return static_cast<int>(std::min<int64_t>(*sets, kMaxSensorSets));
}

void hideImportColumn(ListView& list) {
  // Zero width hides the fourth column (index 3). A list with fewer than four columns is left as
  // it is.
  if (list.columns.size() >= 4) list.columns[3].width = 0;
}

const Text5 kFileNotFound{"Bestand niet aanwezig!", "File not Found!", "Akte nicht gefunden!",
                          "Dossier non trouvé!", "Lima non trovata!"};

const Text5 kNoLocations{
    "Er zijn nog geen lokaties. Kies Location Configuration op de werkbalk en dan Nieuw om een lokatie toe "
    "te voegen.",
    "There are no locations yet. Choose Location Configuration on the toolbar, then New, to add a location.",
    "Es gibt noch keine Ablageorte. Wählen Sie Ablageortkonfiguration in der Werkzeugleiste und dann Neu, um "
    "einen "
    "Ablageort hinzuzufügen.",
    "Il n'y a pas encore de location. Choisissez Location Configuration dans la barre d'outils, puis New, "
    "pour ajouter une "
    "location.",
    "Non ci sono ancora posizioni. Scegliete Location Configuration sulla barra degli strumenti, poi New, "
    "per aggiungere una "
    "posizione."};
const Text5 kReadInPart{"werd maar ten dele gelezen", "was read only in part", "wurde nur teilweise gelesen",
                        "n'a été lu qu'en partie", "è stato letto solo in parte"};
const Text5 kLocationsRead{"Gelezen lokaties", "Locations read", "Gelesene Ablageorte", "Locations lues",
                           "Posizioni lette"};
const Text5 kKeptAs{"Het bestand zoals het was staat als", "The file as it was is kept as",
                    "Die Datei, wie sie war, liegt als", "Le fichier tel qu'il était est gardé sous",
                    "Il file com'era è conservato come"};

}  // namespace

// The window tells, once per damage, what a partial read of the location list left out;
// and once, how to begin an empty list.
void MainWindow::tellAboutLocationList() {
  App& app = m_app;
  if (app.autoMode) return;
  const std::string& lang = app.settings.language;
  // This is shown only for a damaged file, not a missing one. It is also shown only when this
  // failure text differs from the last one told, so the same damage is reported once across
  // reloads.
  if (app.locationListReadFailed && !app.locationListMissing &&
      app.locationListFailure != app.locationListFailureTold) {
    app.locationListFailureTold = app.locationListFailure;
    const std::string notKept = KeepDamagedLocationFile(app, "FrmComm.LaadLokatieGegevens");
    std::string text = "DODuveda.ini " + kReadInPart.in(lang) + ":\r\n" + app.locationListFailure +
                       "\r\n\r\n" + kLocationsRead.in(lang) + ": " + std::to_string(app.locationCount) +
                       "\r\n";
    // When KeepDamagedLocationFile returns nothing and a kept copy is named, the box points to
    // that copy in the program folder. Otherwise it carries the text KeepDamagedLocationFile
    // returned.
    text += notKept.empty() && !app.locationListKeptAs.empty()
                ? kKeptAs.in(lang) + " " + joinPath(app.programFolder, app.locationListKeptAs)
                : notKept;
    app.host.messageBox(text, MsgButtons::Ok, MsgIcon::Exclamation);
  }
  // The flag is set only here, so the empty-list hint shows once while emptyListTold stays set. It
  // never shows in auto mode, because that case returns earlier.
  if (app.locationCount == 0 && !app.emptyListTold) {
    app.emptyListTold = true;
    app.host.messageBox(kNoLocations.in(lang), MsgButtons::Ok, MsgIcon::Information);
  }
}

bool MainWindow::loadLocations() {
  try {
    hideImportColumn(fileList);
    // On success the tabs are rebuilt from the list's current rows, and the operator is told of
    // any damage or of an empty list.
    if (readLocationList(m_app)) {
      fillLocationTabs();
      tellAboutLocationList();
      return true;
    }
    const std::string text = isDutch(m_app.settings.language) ? "Geen bestand of beschadigd bestand gevonden!"
                                                              : "No file found or error in file!";
    // Unattended, a box would wait for nobody: the reason goes to the error log instead.
    if (m_app.autoMode)
      WriteErrorLog(m_app, "FrmComm.LaadLokatieGegevens  " + text);
    else
      m_app.host.messageBox(text);
    // An unreadable list ends the program with code 1. Control then falls out of the try to return
    // false, so load stops.
    m_app.host.endProgram(1);
  } catch (const std::exception& e) {
    WriteErrorLog(m_app, failureText(m_app, "FrmComm.LaadLokatieGegevens", e.what()));
  }
  return false;
}

void MainWindow::fillLocationList() {
  try {
    locationList.clearRows();
    // New rows count from nothing.
    m_app.run.listLocations(m_app.locationCount);
    for (int i = 1; i <= m_app.locationCount; ++i) {
      const LocationRecord& loc = m_app.location(i);
      // The row text is the name plus the code in brackets, e.g. "Pier (P01)". The tabs, the log
      // combo and locationRowOf all match on this text.
      const int row = locationList.addRow(loc.name + " (" + loc.locationCode + ")");
      std::string number;
      // Column 2 shows how the location is reached: the phone number for the three modem links,
      // the IP address for LAN, and nothing for Other.
      switch (loc.linkType.code()) {
        case LinkType::Direct:
          number = "Direct";
          break;
        case LinkType::AnalogueModem:
        case LinkType::GsmAnalogue:
        case LinkType::GsmDigital:
          number = loc.phoneNumber;
          break;
        case LinkType::Lan:
          number = loc.ipAddress;
          break;
        case LinkType::Other:
          break;
      }
      locationList.setCell(row, 2, number);
      // Column 3 shows the setClock text when isEnglish accepts it, else " No". Columns 4 to 7
      // start at zero.
      locationList.setCell(row, 3, isEnglish(loc.setClock) ? loc.setClock.text() : " No");
      for (int column = 4; column <= 7; ++column) locationList.setCell(row, column, "0");
      // The tick comes from autoStart in auto mode and from selected otherwise; isEnglishYes
      // decides it.
      locationList.setChecked(row, isEnglishYes(m_app.autoMode ? loc.autoStart : loc.selected));
    }
  } catch (const std::exception& e) {
    WriteErrorLog(m_app, failureText(m_app, "FrmComm.SetLokatieList", e.what()));
  }
}

void MainWindow::fillLocationTabs() {
  try {
    logLocation.items.clear();
    logLocation.text.clear();
    // -1 leaves the log combo with no location chosen.
    logLocation.listIndex = -1;
    locationTabs.tabs.clear();
    locationTabs.selected = 0;
    const int rows = locationList.rowCount();
    for (int i = 1; i <= rows; ++i) {
      locationTabs.tabs.push_back(locationList.row(i).text());
      logLocation.items.push_back(locationList.row(i).text());
    }
    // Rebuilding the tabs is not a tab selection: the strip just points at the rows on
    // display (or the first tab), and the buffers start empty.
    if (rows > 0) locationTabs.selected = shownLocation >= 1 && shownLocation <= rows ? shownLocation : 1;
    offDisplay.clear();
    // There is one buffer per row plus an unused slot 0, so offDisplay[i] belongs to location i,
    // and all buffered rows are dropped. For example, 3 rows give size 4, and a shownLocation of 5
    // points the strip at tab 1.
    offDisplay.resize(static_cast<size_t>(rows) + 1);
  } catch (const std::exception& e) {
    WriteErrorLog(m_app, failureText(m_app, "FrmComm.SetTabs", e.what()));
  }
}

void MainWindow::swapShownLocation(int& from, int& to) {
  try {
    // 0 is taken as location 1. from is a reference, so the caller's variable (shownLocation in
    // chooseLocationTab) changes too.
    if (from == 0) from = 1;
    const int buffered = static_cast<int>(offDisplay.size()) - 1;
    if (from < 1 || from > buffered)
      throw std::out_of_range("no buffer for location " + std::to_string(from));
    LocationProgress& shown = m_app.run.current;
    if (shown.files.size() > kMaxFileRows)
      throw std::length_error("more than " + std::to_string(kMaxFileRows) + " file rows");
    if (shown.log.size() > kMaxLogRows)
      throw std::length_error("more than " + std::to_string(kMaxLogRows) + " log rows");

    // The displayed rows move into from's buffer, replacing whatever it held.
    LocationProgress& out = offDisplay[static_cast<size_t>(from)];
    out.files = std::move(shown.files);
    out.log = std::move(shown.log);
    // The upload column is not kept for a location off display.
    for (FileRow& row : out.files) row.uploaded.clear();
    // Rows of a location not on display cost nothing once they are gone.
    out.files.shrink_to_fit();
    out.log.shrink_to_fit();

    shown.files.clear();
    shown.log.clear();
    // If to is out of range, the throw comes after the move. The display is then left empty while
    // the rows stay in from's buffer.
    if (to < 1 || to > buffered) throw std::out_of_range("no buffer for location " + std::to_string(to));
    const LocationProgress& in = offDisplay[static_cast<size_t>(to)];
    // The rows are copied, not moved, so to's buffer keeps its rows until that location is swapped
    // out again.
    shown.files = in.files;
    shown.log = in.log;
  } catch (const std::exception& e) {
    WriteErrorLog(m_app, failureText(m_app, "FrmComm.SetTabInfo", e.what()));
  }
  // This runs even after a caught failure, so the controls match whatever the run now holds.
  showRun();
}

int MainWindow::locationRowOf(const std::string& text) {
  try {
    if (isBlank(text)) return -1;
    const int rows = locationList.rowCount() < kMaxIndexRows ? locationList.rowCount() : kMaxIndexRows;
    for (int i = 1; i <= rows; ++i)
      if (locationList.row(i).text() == text) return i;
  } catch (const std::exception&) {
  }
  // Blank text, no match or any exception gives -1. When rows share the same text, the first one
  // wins.
  return -1;
}

void MainWindow::chooseLocationTab(int index) {
  locationTabs.selected = index;
  int selected = index;
  swapShownLocation(shownLocation, selected);
  // shownLocation takes the new index even when the swap failed and was logged.
  shownLocation = selected;
}

void MainWindow::selectTickedLocation(int row) {
  try {
    // The row is looked up again by its text, so when two rows share the same text the first is
    // selected.
    const int index = locationRowOf(locationList.row(row).text());
    if (index != -1) locationList.select(index);
  } catch (const std::exception&) {
  }
}

void MainWindow::toggleChosenLocation() {
  try {
    const int row = locationList.selectedRow();
    // Row 0 means nothing is selected, so there is nothing to toggle.
    if (row > 0) locationList.setChecked(row, !locationList.checked(row));
  } catch (const std::exception&) {
  }
}

void MainWindow::viewChosenFile() {
  try {
    const int row = fileList.selectedRow();
    if (row == 0) return;
    // Column 2 holds the saved file name. Empty means there is no file to open, and "-" gets the
    // file-not-found box.
    const std::string saved = fileList.cell(row, 2);
    if (saved.empty()) return;
    FileViewer viewer(m_app.settings.language);
    viewer.fileName.text = saved;
    if (saved == "-") {
      m_app.host.messageBox(kFileNotFound.in(m_app.settings.language));
      return;
    }
    // Files belong to the selected tab, or to shownLocation when no tab is selected.
    const int tab = locationTabs.selected > 0 ? locationTabs.selected : shownLocation;
    std::string sub = m_app.location(tab).subfolder;
    // Subfolders are stored with backslashes; each becomes kSep before the subfolder is joined
    // under the data folder.
    for (char& c : sub)
      if (c == '\\') c = kSep;
    std::string folder = m_app.settings.dataFolder;
    if (!isBlank(sub)) folder = joinPath(folder, sub);
    std::string error;
    const std::string path = joinPath(folder, saved);
    // A file that cannot be read goes to the error log rather than a box, and no viewer opens.
    if (!viewer.loadFile(path, error)) {
      WriteErrorLog(m_app, failureText(m_app, "FrmComm.LsvFileList.DblClick", error));
      return;
    }
    // Two counts are passed per sensor set: 3 sets pass 6, and an unreadable SensorSets passes 2.
    viewer.loadCounts(path, 2 * sensorSetsOf(m_app.location(tab)));
    m_app.host.showModal(viewer);
  } catch (const std::exception& e) {
    WriteErrorLog(m_app, failureText(m_app, "FrmComm.LsvFileList.DblClick", e.what()));
  }
}

}  // namespace vz
