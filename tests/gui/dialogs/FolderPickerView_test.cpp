/*
 * Drives the folder picker's Qt view against a real temporary home folder supplied by the dialog
 * fixture, and checks that what the operator does on screen lands in the FolderPicker model. Each
 * test sets pickedFolder and calls load before the view is built, and the view then starts on that
 * folder. Activating a list entry makes it the chosen folder, a single click only highlights one,
 * and New switches between showing a name box and making the folder. Taking the dialog writes the
 * chosen folder back to pickedFolder, while cancelling leaves it. Button wording is checked per
 * language, and a failed folder creation is checked through the host's message boxes.
 */
#include "gui/dialogs/FolderPickerView.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "config/DialogFixture.h"
#include "gui/views/QtViewRegistry.h"
#include "ui/FolderPicker.h"

namespace vz {
namespace {

// An empty subclass so these tests get the app, host and homeDir of DialogFixture under their own
// suite name.
class PickerView : public test::DialogFixture {};

TEST_F(PickerView, EntersAFolderAndMakesANewOne) {
  std::filesystem::create_directories(homeDir.path() + "/Counts/North");
  FolderPicker picker(app);
  // Set before load and before the view exists, so the view opens on this folder.
  picker.pickedFolder = homeDir.path() + "/Counts";
  picker.load();
  FolderPickerView view(picker);
  auto* now = view.findChild<QLineEdit*>("chosenFolder");
  auto* dirs = view.findChild<QListWidget*>("folders");
  auto* name = view.findChild<QLineEdit*>("newFolderName");
  auto* nieuw = view.findChild<QPushButton*>("newFolderButton");
  // Every later step dereferences these four, so the test stops here if any object name is not
  // found in the view.
  ASSERT_TRUE(now && dirs && name && nieuw);
  EXPECT_EQ(now->text().toStdString(), homeDir.path() + "/Counts");
  EXPECT_TRUE(now->isReadOnly());
  // The name box stays hidden until New is pressed.
  EXPECT_FALSE(name->isVisibleTo(&view));

  // MatchEndsWith accepts an entry whose text ends in North, whatever comes before it, and exactly
  // one entry must match.
  const auto found = dirs->findItems("North", Qt::MatchEndsWith);
  ASSERT_EQ(found.size(), 1);
  // Emitting itemActivated runs the view's activation handling directly, with no shown window and
  // no real double click.
  emit dirs->itemActivated(found[0]);
  EXPECT_EQ(now->text().toStdString(), homeDir.path() + "/Counts/North");

  // The first New click only switches to naming: the button reads OK and the name box appears, but
  // nothing is created yet.
  QTest::mouseClick(nieuw, Qt::LeftButton);
  EXPECT_EQ(nieuw->text(), "OK");
  EXPECT_TRUE(name->isVisibleTo(&view));
  QTest::keyClicks(name, "2024");
  // The second click, now on OK, creates 2024 inside the current folder, makes it the chosen
  // folder, and returns the button and the name box to their first state.
  QTest::mouseClick(nieuw, Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::is_directory(homeDir.path() + "/Counts/North/2024"));
  EXPECT_EQ(now->text().toStdString(), homeDir.path() + "/Counts/North/2024");
  EXPECT_EQ(nieuw->text(), "New");
  EXPECT_FALSE(name->isVisibleTo(&view));

  // The spy is made before the click because accepted is emitted during it.
  QSignalSpy accepted(&view, &QDialog::accepted);
  QTest::mouseClick(view.findChild<QPushButton*>("closeButton"), Qt::LeftButton);
  EXPECT_EQ(accepted.count(), 1);
  // Accepting copies the chosen folder back into the model, which is where the caller reads the
  // result.
  EXPECT_EQ(picker.pickedFolder, homeDir.path() + "/Counts/North/2024");
}

TEST_F(PickerView, BackThroughTheRegistryKeepsTheStartingFolder) {
  FolderPicker picker(app);
  picker.pickedFolder = homeDir.path();
  picker.load();
  // showModalView blocks in the view's modal loop, so the cancel click is queued with a zero timer
  // and runs once that loop processes events.
  QTimer::singleShot(0, [] {
    auto* open = qobject_cast<FolderPickerView*>(QApplication::activeModalWidget());
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  });
  // True is expected even for a cancelled dialog; the cancel shows only in closed and in the
  // unchanged folder.
  EXPECT_TRUE(showModalView(picker, nullptr));
  EXPECT_TRUE(picker.closed);
  EXPECT_EQ(picker.pickedFolder, homeDir.path());
}

TEST_F(PickerView, TheHighlightedFolderIsTheOneTaken) {
  std::filesystem::create_directories(homeDir.path() + "/Counts/North");
  std::filesystem::create_directories(homeDir.path() + "/Counts/South");
  FolderPicker picker(app);
  picker.pickedFolder = homeDir.path() + "/Counts";
  picker.load();
  FolderPickerView view(picker);
  // Shown so the list is laid out and visualItemRect gives a point the mouse click can hit.
  view.show();
  auto* dirs = view.findChild<QListWidget*>("folders");
  auto* now = view.findChild<QLineEdit*>("chosenFolder");
  ASSERT_TRUE(dirs && now);
  const auto south = dirs->findItems("South", Qt::MatchEndsWith);
  ASSERT_EQ(south.size(), 1);
  // A real click at the entry's centre, not an activation, so it highlights the entry.
  QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, dirs->visualItemRect(south[0]).center());
  EXPECT_EQ(now->text().toStdString(), homeDir.path() + "/Counts/South");
  // The list itself stays where it was: one click highlights, it does not enter.
  EXPECT_EQ(picker.folders.path, homeDir.path() + "/Counts");
  QTest::mouseClick(view.findChild<QPushButton*>("closeButton"), Qt::LeftButton);
  // Taking the dialog uses the highlighted folder, not the one the list is showing.
  EXPECT_EQ(picker.pickedFolder, homeDir.path() + "/Counts/South");
}

TEST_F(PickerView, ButtonsSayWhatTheyDoInEveryLanguage) {
  struct Case {
    const char* lang;
    const char* take;
    const char* cancel;
  };
  const Case cases[] = {{"NL", "Deze map kiezen", "Annuleren"},
                        {"UK", "Use this folder", "Cancel"},
                        {"DL", "Diesen Ordner nehmen", "Abbrechen"},
                        {"FR", "Choisir ce dossier", "Annuler"},
                        {"IT", "Usa questa cartella", "Annulla"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // Set before this case's picker and view are made, so both are built in that language.
    app.settings.language = c.lang;
    FolderPicker picker(app);
    picker.pickedFolder = homeDir.path();
    picker.load();
    FolderPickerView view(picker);
    EXPECT_EQ(view.findChild<QPushButton*>("closeButton")->text().toStdString(), c.take);
    EXPECT_EQ(view.findChild<QPushButton*>("cancelButton")->text().toStdString(), c.cancel);
  }
}

TEST_F(PickerView, AFolderThatCannotBeMadeIsNamed) {
  // /proc takes no new folders, for root too.
  FolderPicker picker(app);
  picker.pickedFolder = homeDir.path();
  picker.load();
  // Entering the folder after load puts the picker where creation must fail, and the view built
  // afterwards starts there.
  picker.enterFolder("/proc");
  FolderPickerView view(picker);
  auto* name = view.findChild<QLineEdit*>("newFolderName");
  auto* nieuw = view.findChild<QPushButton*>("newFolderButton");
  QTest::mouseClick(nieuw, Qt::LeftButton);
  QTest::keyClicks(name, "counts");
  QTest::mouseClick(nieuw, Qt::LeftButton);
  ASSERT_EQ(host.boxes.size(), 1u);
  // The message must begin with the full path of the folder that failed, then a colon and a space.
  EXPECT_EQ(host.boxes[0].text.rfind("/proc/counts: ", 0), 0u) << host.boxes[0].text;
}

}  // namespace
}  // namespace vz
