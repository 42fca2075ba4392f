/*
 * Tests the location-list dialog against a three-location list file that the fixture writes. They
 * check how its texts follow the language, how each row shows a slot, and how Change, Delete and
 * New go through the FakeHost message boxes and modal hook. Edits stay in app's slots until Close.
 * Close rewrites DODuveda.ini, keeps the previous file as DODuveda.bak and closes up emptied
 * slots, while a failed write keeps the dialog open with its changes. The last tests check that no
 * chain of saves loses a name from both copies, and that a full slot table refuses a new location.
 */
#include "ui/LocationsDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "config/DialogFixture.h"
#include "config/LocationFile.h"
#include "ui/LocationDialog.h"
#include "ui/WindowCommands.h"

namespace vz {
namespace {

// One location as the writer puts it, with the fields the list shows; its code is the
// name's first letters (no two locations share one).
std::string location(const std::string& name, const std::string& linkType,
                     const std::string& setClock = "Yes", const std::string& deleteOnLogger = "No",
                     const std::string& autostart = "No") {
  // The code is the first three characters of the name, so North gives Nor; the names used here
  // differ in those three characters.
  return "\r\n[Locatie]\r\nnaam=" + name + "\r\nlocatiecode=" + name.substr(0, 3) +
         "\r\ntelefoonnummer=0201234567\r\nIPnummer=10.0.0.9\r\nPoortnummer=5000\r\n"
         "Comport=1\r\ntijdsync=" +
         setClock + "\r\npaswoord=pw\r\nremotedelete=" + deleteOnLogger + "\r\nautostart=" + autostart +
         "\r\nverbinding=" + linkType +
         "\r\nsubpath=s\r\nBackupFolder=\r\nFile_ext=DAT\r\nSelecteren=No\r\nSensorSets=1\r\nEmail1=\r\n"
         "Email2=\r\nEmailState1=0\r\nEmailState2=0\r\nFTPactive=0\r\nFTPURL=\r\nFTPUSER=\r\nFTPPWD=\r\n"
         "FTPDELETE=0\r\nTIMEOFFSET=0\r\n";
}

// Every list file starts with this header line; the Close tests compare whole written files
// against it followed by the location blocks.
const std::string kHeader = "[VERuzudive Phonelist]\r\n\r\n";

// Each test starts from the same three slots: North with link type 0, Quay with 1 and Harbour with
// 3, with mixed spellings in their yes/no fields.
class LocationsDialogTest : public test::DialogFixture {
 protected:
  LocationsDialogTest() {
    app.settings.dataFolder = "/data/";
    // North uses lower-case yes and Quay's autostart is Ja, so the row tests can check how each
    // spelling is shown.
    file = kHeader + location("North", "0", "yes", "yes", "Yes") + location("Quay", "1", "No", "No", "Ja") +
           location("Harbour", "3");
    dir.write("DODuveda.ini", file);
    // Member dlg is constructed before this body runs, so tests call dlg.load() to fill its list
    // from the slots read here.
    EXPECT_TRUE(readLocationList(app));
  }

  std::string file;
  LocationsDialog dlg{app};
};

TEST_F(LocationsDialogTest, TextsFollowTheLanguage) {
  struct Case {
    const char* lang;
    std::vector<std::string> columns;
    const char* close;
    const char* change;
    const char* remove;
    const char* add;
    const char* caption;
  };
  const std::vector<std::string> en{"Location", "Number", "Timesync", "RemoteDelete", "Autostart"};
  // German and Dutch have their own texts; UK, FR and IT all fall back to the English ones.
  const Case cases[] = {
      {"NL",
       {"Lokatie", "Nummer", "Tijdsync", "Remote verwijderen", "Autostart"},
       "Sluiten",
       "Wijzigen",
       "Verwijderen",
       "Nieuw",
       "Lokaties"},
      {"DL",
       {"Ablageort", "Nummer", "Zeitsync", "RemotecLöschung", "Selbststart"},
       "Schließen",
       "Änderung",
       "Löschung",
       "Neu",
       "Ablageort"},
      {"UK", en, "Close", "Change", "Delete", "New", "Location"},
      {"FR", en, "Close", "Change", "Delete", "New", "Location"},
      {"IT", en, "Close", "Change", "Delete", "New", "Location"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    app.settings.language = c.lang;
    LocationsDialog d(app);
    d.load();
    ASSERT_EQ(d.locationList.columns.size(), 5u);
    // Widths and alignment are the same in every language; only the texts change.
    const int widths[] = {2000, 2000, 800, 700, 700};
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(d.locationList.columns[i].header, c.columns[i]);
      EXPECT_EQ(d.locationList.columns[i].width, widths[i]);
      EXPECT_EQ(d.locationList.columns[i].align, Align::Left);
    }
    EXPECT_EQ(d.closeButton.caption, c.close);
    EXPECT_EQ(d.changeButton.caption, c.change);
    EXPECT_EQ(d.deleteButton.caption, c.remove);
    EXPECT_EQ(d.addButton.caption, c.add);
    EXPECT_EQ(d.caption, c.caption);
  }
}

TEST_F(LocationsDialogTest, OneRowPerSlot) {
  dlg.load();
  ASSERT_EQ(dlg.locationList.rowCount(), 3);
  using Cells = std::vector<std::string>;
  // Row 1: setClock "yes" reads Yes, deleteOnLogger shows its own "yes".
  EXPECT_EQ(dlg.locationList.row(1).cells, (Cells{"North", "0201234567", "Yes", "yes", "Yes"}));
  // Link type 1 shows Direct in place of a number, and Quay's autostart Ja still shows as Yes.
  EXPECT_EQ(dlg.locationList.row(2).cells, (Cells{"Quay", "Direct", "No", "No", "Yes"}));
  // Link type 3 shows the IP address; the defaulted arguments give Yes, No, No.
  EXPECT_EQ(dlg.locationList.row(3).cells, (Cells{"Harbour", "10.0.0.9", "Yes", "No", "No"}));
  // Rows are numbered from 1, so 0 means no row is selected after load.
  EXPECT_EQ(dlg.locationList.selectedRow(), 0);
}

TEST_F(LocationsDialogTest, NothingSelected) {
  struct Case {
    const char* lang;
    const char* change;
    const char* remove;
  };
  const Case cases[] = {{"NL", "Geen lokatie geselecteerd!", "Geen lokatie geselecteerd!"},
                        {"UK", "No locatie Selected!", "No location selected!"}};
  for (const Case& c : cases) {
    app.settings.language = c.lang;
    host.boxes.clear();
    LocationsDialog d(app);
    d.load();
    // With nothing selected, Change twice and Delete once must each give exactly one box and open
    // no settings window.
    d.changeLocation();
    d.changeLocation();
    d.deleteLocation();
    EXPECT_EQ(host.boxTexts(), (std::vector<std::string>{c.change, c.change, c.remove}));
    EXPECT_TRUE(host.modalsShown.empty());
  }
}

TEST_F(LocationsDialogTest, DeleteAsksAndEmptiesTheRow) {
  dlg.load();
  dlg.selectRow(1);
  host.answers = {MsgAnswer::No};
  dlg.deleteLocation();
  // The question is in the default language; answering No leaves the slot and its name untouched.
  EXPECT_EQ(host.boxes.back().text, "Lokation North delete?");
  EXPECT_EQ(app.location(1).name, "North");

  // The language is read at the time of the call, so this change takes effect without reloading
  // the dialog.
  app.settings.language = "NL";
  dlg.selectRow(2);
  host.answers = {MsgAnswer::Yes};
  dlg.deleteLocation();
  EXPECT_EQ(host.boxes.back().text, "Lokatie Quay verwijderen?");
  EXPECT_EQ(host.boxes.back().buttons, MsgButtons::YesNo);
  // Deleting only clears the name; the slot keeps its other fields and is not removed until Close.
  EXPECT_EQ(app.location(2).name, "");
  EXPECT_EQ(app.location(2).phoneNumber, "0201234567") << "only the name goes";
  ASSERT_EQ(dlg.locationList.rowCount(), 3);
  // The emptied slot keeps its row with a single empty cell, so row numbers still match slot
  // numbers and the selection stays on row 2.
  EXPECT_EQ(dlg.locationList.row(2).cells, std::vector<std::string>{""});
  EXPECT_EQ(dlg.locationList.selectedRow(), 2);
}

TEST_F(LocationsDialogTest, CloseWritesTheFileAndSlotsCloseUp) {
  dlg.load();
  dlg.selectRow(2);
  dlg.deleteLocation();  // FakeHost answers Yes
  dlg.close();
  EXPECT_TRUE(dlg.closed);
  // Quay's block is gone from the written file, while the .bak holds the file exactly as it was
  // before this save.
  EXPECT_EQ(dir.read("DODuveda.ini"),
            kHeader + location("North", "0", "yes", "yes", "Yes") + location("Harbour", "3"));
  EXPECT_EQ(dir.read("DODuveda.bak"), file);
  // Slots close up on save: Harbour moves from slot 3 to slot 2 and the count drops from 3 to 2.
  ASSERT_EQ(app.locationCount, 2);
  EXPECT_EQ(app.location(2).name, "Harbour");

  LocationsDialog again(app);
  again.load();
  EXPECT_EQ(again.locationList.rowCount(), 2);
}

TEST_F(LocationsDialogTest, CloseThatCannotWriteKeepsTheDialogAndItsChanges) {
  dlg.load();
  dlg.selectRow(2);
  dlg.deleteLocation();
  // The save goes through DODuveda.ini.~tmp; a directory at that path makes the write fail.
  std::filesystem::create_directory(dir.file("DODuveda.ini.~tmp"));  // the new file cannot be made
  host.boxes.clear();
  dlg.close();
  EXPECT_FALSE(dlg.closed);
  // After a failed save the slots are not closed up: slot 2 stays empty and Harbour stays in slot
  // 3.
  EXPECT_TRUE(app.location(2).name.empty());
  EXPECT_EQ(app.location(3).name, "Harbour");
  ASSERT_EQ(host.boxTexts().size(), 1u);
  // rfind from position 0 checks only that the one box text starts with this prefix.
  EXPECT_EQ(host.boxTexts()[0].rfind("Location list not saved: ", 0), 0u) << host.boxTexts()[0];
}

TEST_F(LocationsDialogTest, FirstSaveWithoutAListFileCreatesIt) {
  std::filesystem::remove(dir.file("DODuveda.ini"));
  // With no list file the slots come up empty; the return value is not needed here.
  readLocationList(app);
  dlg.load();
  EXPECT_EQ(dlg.locationList.rowCount(), 0);
  // The handler plays the operator inside the settings window that addLocation opens.
  host.onShowModal = [&](ModalWindow& w) {
    auto& sub = dynamic_cast<LocationDialog&>(w);
    sub.edit(sub.name, "Dunes");
    sub.edit(sub.fileExtension, "DAT");
    sub.chooseLinkType(1);
    sub.saveLocation();
  };
  dlg.addLocation();
  host.boxes.clear();
  dlg.close();
  EXPECT_TRUE(dlg.closed);
  EXPECT_TRUE(host.boxes.empty()) << host.boxTexts().at(0);
  EXPECT_NE(dir.read("DODuveda.ini").find("naam=Dunes\r\n"), std::string::npos);
  // No .bak is made when there was no earlier file to back up.
  EXPECT_FALSE(dir.exists("DODuveda.bak"));
  ASSERT_EQ(app.locationCount, 1);
  EXPECT_EQ(app.location(1).name, "Dunes");
}

TEST_F(LocationsDialogTest, NewLocationIsTheLastRowAndCloseStoresIt) {
  dlg.load();
  host.onShowModal = [&](ModalWindow& w) {
    auto& sub = dynamic_cast<LocationDialog&>(w);
    // A new location opens with no slot number, with the data folder as its folder, and is not
    // marked changed.
    EXPECT_EQ(sub.slotNumber.text, "");
    EXPECT_EQ(sub.dataFolder, "/data/");
    EXPECT_EQ(sub.locationFolder.text, "/data/");
    EXPECT_FALSE(sub.changed);
    sub.edit(sub.name, "Dunes");
    sub.edit(sub.fileExtension, "DAT");
    sub.chooseLinkType(4);
    sub.saveLocation();
  };
  dlg.addLocation();
  ASSERT_EQ(dlg.locationList.rowCount(), 4);
  EXPECT_EQ(dlg.locationList.row(4).text(), "Dunes");
  dlg.close();
  EXPECT_NE(dir.read("DODuveda.ini").find("\r\nnaam=Dunes\r\n"), std::string::npos);
  EXPECT_EQ(app.locationCount, 4);
  EXPECT_EQ(app.location(4).linkType.text(), "4");
}

TEST_F(LocationsDialogTest, ChangeOpensTheSelectedSlot) {
  dlg.load();
  dlg.selectRow(3);
  host.onShowModal = [&](ModalWindow& w) {
    auto& sub = dynamic_cast<LocationDialog&>(w);
    EXPECT_EQ(sub.slotNumber.text, "3");
    EXPECT_EQ(sub.name.text, "Harbour");
    sub.edit(sub.ipAddress, "10.0.0.10");
    sub.saveLocation();
  };
  dlg.changeLocation();
  // Harbour has link type 3, so column 2 shows its IP address and the edit appears there.
  EXPECT_EQ(dlg.locationList.cell(3, 2), "10.0.0.10");
  EXPECT_EQ(dlg.locationList.selectedRow(), 3);
}

TEST_F(LocationsDialogTest, ASettingsWindowClosedWithoutItsButtonsStillAsks) {
  dlg.load();
  dlg.selectRow(1);
  host.answers = {MsgAnswer::Yes};
  // The handler edits but neither saves nor closes, like a window shut without its buttons;
  // changeLocation then asks whether to save, and Yes keeps the edit.
  host.onShowModal = [&](ModalWindow& w) {
    auto& sub = dynamic_cast<LocationDialog&>(w);
    sub.edit(sub.name, "North Pier");
  };
  dlg.changeLocation();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Data is changed!\r\nSaved first?");
  EXPECT_EQ(dlg.locationList.row(1).text(), "North Pier");
}

TEST_F(LocationsDialogTest, CloseBoxAnsweredNoDropsEveryChange) {
  // The first answer goes to the delete question, the second to the save question when the list
  // dialog closes.
  host.answers = {MsgAnswer::Yes, MsgAnswer::No};  // delete it; do not save
  host.onShowModal = [&](ModalWindow& w) {
    if (auto* sub = dynamic_cast<LocationDialog*>(&w)) {
      sub->edit(sub->name, "Dunes");
      sub->edit(sub->fileExtension, "DAT");
      sub->chooseLinkType(1);
      sub->saveLocation();
      return;
    }
    // The first modal is the list dialog that ShowLocations opens; later ones are settings windows
    // from addLocation.
    auto& d = dynamic_cast<LocationsDialog&>(w);
    d.selectRow(1);
    d.deleteLocation();
    d.addLocation();
    // While the dialog is open the new location takes slot 4, and deleted slot 1 is not closed up
    // before Close.
    EXPECT_EQ(app.locationCount, 4);
    d.queryClose();
  };
  ShowLocations(app);
  EXPECT_EQ(host.boxTexts().back(), "Locations have changed!\r\nSave first?");
  // Answering No restores the slots from before the session: count 3, North back in slot 1, slot 4
  // empty, and neither file touched.
  EXPECT_EQ(app.locationCount, 3);
  EXPECT_EQ(app.location(1).name, "North");
  EXPECT_EQ(app.location(4).name, "");
  EXPECT_EQ(dir.read("DODuveda.ini"), file);
  EXPECT_FALSE(dir.exists("DODuveda.bak"));
}

// The location names a list file holds.
std::set<std::string> namesIn(const std::string& text) {
  std::set<std::string> names;
  size_t at = 0;
  // Each match skips the 7 characters of the key and takes the value up to the next line end; with
  // no line end after it, substr takes the rest of the text.
  while ((at = text.find("\r\nnaam=", at)) != std::string::npos) {
    at += 7;
    names.insert(text.substr(at, text.find("\r\n", at) - at));
  }
  return names;
}

TEST_F(LocationsDialogTest, NoSequenceOfSavesLosesALocationFromBothCopies) {
  // Each step is one session of the dialog ended by Close, which writes the list.
  struct Step {
    const char* what;
    std::function<void(LocationsDialog&)> act;
  };
  // The handler is set before changeLocation so that edit runs inside the settings window that
  // call opens.
  auto change = [this](LocationsDialog& d, int row, std::function<void(LocationDialog&)> edit) {
    host.onShowModal = [edit](ModalWindow& w) { edit(dynamic_cast<LocationDialog&>(w)); };
    d.selectRow(row);
    d.changeLocation();
  };
  // Finds the row whose text is the name, since rows shift as earlier sessions close slots up.
  auto remove = [](LocationsDialog& d, const std::string& name) {
    for (int row = 1; row <= d.locationList.rowCount(); ++row)
      if (d.locationList.row(row).text() == name) {
        d.selectRow(row);
        d.deleteLocation();
        return;
      }
    FAIL() << name << " is not in the list";
  };
  const Step steps[] = {
      {"name cleared, Close, Yes",
       [&](LocationsDialog& d) {
         // Clears the name and then closes the settings window itself, whose question FakeHost
         // answers Yes.
         change(d, 1, [](LocationDialog& sub) {
           sub.edit(sub.name, "");
           sub.close();
         });
       }},
      {"name cleared, close box, Yes",
       [&](LocationsDialog& d) { change(d, 2, [](LocationDialog& sub) { sub.edit(sub.name, ""); }); }},
      {"one deleted", [&](LocationsDialog& d) { remove(d, "Quay"); }},
      {"nothing changed", [](LocationsDialog&) {}},
      {"the rest deleted",
       [&](LocationsDialog& d) {
         remove(d, "North");
         remove(d, "Harbour");
       }},
      {"nothing changed again", [](LocationsDialog&) {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Names in the file before this session; after Close each must be in the new file or in the
    // .bak.
    const std::set<std::string> before = namesIn(dir.read("DODuveda.ini"));
    LocationsDialog d(app);
    d.load();
    step.act(d);
    d.close();
    ASSERT_TRUE(d.closed);
    const std::string ini = dir.read("DODuveda.ini");
    const std::string bak = dir.exists("DODuveda.bak") ? dir.read("DODuveda.bak") : "";
    // A cleared name must drop the location rather than write a block with an empty name.
    EXPECT_EQ(ini.find("naam=\r\n"), std::string::npos) << "a location without a name was written";
    for (const std::string& name : before)
      EXPECT_TRUE(namesIn(ini).count(name) || namesIn(bak).count(name)) << name << " is in neither copy";
  }
  // The .bak still holds the file from before the fifth session, so the unchanged last session
  // must not replace the backup.
  EXPECT_EQ(namesIn(dir.read("DODuveda.bak")), (std::set<std::string>{"North", "Harbour"}));
}

TEST_F(LocationsDialogTest, NoNewLocationWhenAllSlotsAreInUse) {
  // Fills every slot so that no slot is left for addLocation.
  app.locationCount = kLocationSlots;
  for (int i = 4; i <= kLocationSlots; ++i) app.location(i).name = "L" + std::to_string(i);
  dlg.load();
  dlg.addLocation();
  // When the table is full only the box appears; no settings window opens and neither the count
  // nor the rows change.
  EXPECT_TRUE(host.modalsShown.empty());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(
      host.boxes[0].text,
      "All 512 locations are in use. Delete a location first and press Close; after that a new location "
      "can be added.");
  EXPECT_EQ(app.locationCount, kLocationSlots);
  EXPECT_EQ(dlg.locationList.rowCount(), kLocationSlots);
}

}  // namespace
}  // namespace vz
