/*
 * Exercises the Qt view of the settings dialog against its SettingsDialog state object. The
 * fixture fills app.settings, writes an ini holding only a section header, loads the dialog state
 * and only then builds the view, so the widgets start from the loaded values. Tests find widgets
 * by object name, drive them with QTest key and mouse events or emitted signals, and check the
 * widget, the matching dialog field and `dlg.changed` together. They also check what a save writes
 * to VERuzudive.ini and which boxes the host records, answering those boxes from `host.answers`.
 */
#include "gui/dialogs/SettingsDialogView.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "config/DialogFixture.h"
#include "support/gui/NamedChild.h"
#include "ui/SettingsDialog.h"

namespace vz {
namespace {

class SettingsView : public test::DialogFixture {
 protected:
  SettingsView() {
    app.settings.language = "UK";
    app.settings.dataFolder = "/data/";
    app.settings.backupDataFolder = "/data/bak/";
    app.settings.redials = "2";
    app.settings.fetchPasses = 1;
    app.settings.speakerVolume = "1";
    app.settings.analyse = OnOff::On;
    app.settings.smtpPassword = "secret";
    // The file holds only the section line with CRLF endings; the save tests look for whole keys
    // written under it with the same \r\n separators.
    dir.write("VERuzudive.ini", "[VERuzudive Instellingen]\r\n");
    dlg.load();
    // Built last, after load(), so the widgets show the state read from app.settings and the ini.
    view = std::make_unique<SettingsDialogView>(dlg);
  }
  template <typename W>
  W* child(const char* name) {
    return test::namedChild<W>(*view, name);
  }

  // Members start after the fixture base, so `app` already exists when the dialog takes it.
  SettingsDialog dlg{app};
  std::unique_ptr<SettingsDialogView> view;
};

TEST_F(SettingsView, ShowsTheDialogsState) {
  EXPECT_EQ(view->windowTitle(), "System Configuration");
  EXPECT_EQ(child<QPushButton>("closeButton")->text(), "Close");
  EXPECT_EQ(child<QLineEdit>("dataFolder")->text(), "/data/");
  EXPECT_TRUE(child<QLineEdit>("dataFolder")->isReadOnly());
  EXPECT_EQ(child<QComboBox>("redials")->currentText(), "2");
  EXPECT_EQ(child<QComboBox>("language")->count(), 5);
  EXPECT_TRUE(child<QCheckBox>("analyse")->isChecked());
  EXPECT_EQ(child<QLineEdit>("smtpPassword")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(child<QLineEdit>("dialPrefix")->maxLength(), 25);
  const auto* tabs = view->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  // The tab captions carry padding blanks and are compared exactly.
  EXPECT_EQ(tabs->tabText(0), "  Algemeen  ");
  EXPECT_EQ(tabs->tabText(1), "  Email instellingen ");
}

TEST_F(SettingsView, PrefixKeysAreFilteredAndMarkTheDialogChanged) {
  QLineEdit* prefix = child<QLineEdit>("dialPrefix");
  // Traced key by key: '0' stays, 'a' and ',' go, 'W' stays, '-' goes, '9', 'w' and '.' stay,
  // giving "0W9w.".
  QTest::keyClicks(prefix, "0a,W-9w.");
  EXPECT_EQ(prefix->text(), "0W9w.");
  EXPECT_EQ(dlg.dialPrefix.text, "0W9w.");
  EXPECT_TRUE(dlg.changed);

  // Cleared so the next step shows that even a swallowed key sets the flag again.
  dlg.changed = false;
  QTest::keyClick(prefix, Qt::Key_X);
  EXPECT_EQ(prefix->text(), "0W9w.") << "swallowed";
  EXPECT_TRUE(dlg.changed) << "and still a change";
  // Backspace removes the trailing '.', and the dialog field follows the widget.
  QTest::keyClick(prefix, Qt::Key_Backspace);
  EXPECT_EQ(dlg.dialPrefix.text, "0W9w");
}

TEST_F(SettingsView, SaveWritesAndCloseAsks) {
  QComboBox* language = child<QComboBox>("language");
  // setCurrentIndex alone does not emit activated, so the signal is raised by hand.
  language->setCurrentIndex(1);
  emit language->activated(1);  // NL, as a pick by the operator
  EXPECT_TRUE(dlg.changed);
  QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
  // The key is searched between CRLFs so only a whole line matches.
  EXPECT_NE(dir.read("VERuzudive.ini").find("\r\nLANGUAGE=NL\r\n"), std::string::npos);
  EXPECT_FALSE(dlg.changed);

  // The box was checked through OnOff::On, so one click clears it and marks a change after the
  // save reset the flag.
  QTest::mouseClick(child<QCheckBox>("analyse"), Qt::LeftButton);
  EXPECT_FALSE(dlg.analyse.checked);
  // Queued answer for the "Save first?" question that closing raises.
  host.answers = {MsgAnswer::No};
  QSignalSpy accepted(view.get(), &QDialog::accepted);
  QTest::mouseClick(child<QPushButton>("closeButton"), Qt::LeftButton);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Data has changed\r\nSave first?");
  EXPECT_EQ(accepted.count(), 1);
  // ANALYSE=1 is still the value the earlier save wrote, because answering No skips the write.
  EXPECT_NE(dir.read("VERuzudive.ini").find("\r\nANALYSE=1\r\n"), std::string::npos) << "No writes nothing";
}

TEST_F(SettingsView, MonitoringTabEditsReachTheFile) {
  const auto* tabs = view->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(2), "  Monitoring  ");
  QLineEdit* days = child<QLineEdit>("staleDays");
  QLineEdit* lines = child<QLineEdit>("linesAtOnce");
  EXPECT_EQ(days->text(), "2");
  EXPECT_EQ(lines->text(), "1");
  // The same alertAddress widget is found under the third tab's page, so it lives on the
  // Monitoring tab.
  EXPECT_EQ(tabs->widget(2)->findChild<QLineEdit*>("alertAddress"), child<QLineEdit>("alertAddress"));

  // Selecting first makes the typed text replace the shown value; the '-' is dropped, giving "14".
  days->selectAll();
  QTest::keyClicks(days, "1-4");
  EXPECT_EQ(days->text(), "14") << "only digits reach the box";
  lines->selectAll();
  QTest::keyClicks(lines, "6");
  QTest::keyClicks(child<QLineEdit>("alertAddress"), "ops@example.org");
  EXPECT_TRUE(dlg.changed);
  QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
  // The three keys must sit on consecutive lines in this order; on failure the whole file is
  // printed.
  EXPECT_NE(
      dir.read("VERuzudive.ini").find("\r\nSTALEDAYS=14\r\nALERTADDRESS=ops@example.org\r\nLINES=6\r\n"),
      std::string::npos)
      << dir.read("VERuzudive.ini");
}

TEST_F(SettingsView, TheCloseBoxAsksAndARefusedSaveStaysOpen) {
  // Shown so that isVisible below reflects whether the close was refused.
  view->show();
  auto* folder = child<QLineEdit>("dataFolder");
  // Edited through the state object, so render() is needed to push the new folder into the widget.
  dlg.edit(dlg.dataFolder, "/proc/counts/");
  view->render();
  QSignalSpy rejected(view.get(), &QDialog::rejected);
  host.answers = {MsgAnswer::Yes};
  // Yes triggers a save that is refused with a second box naming the folder, so the dialog neither
  // rejects nor hides.
  view->close();
  EXPECT_EQ(rejected.count(), 0);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(folder->text(), "/proc/counts/");
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].text, "Data has changed\r\nSave first?");
  EXPECT_NE(host.boxes[1].text.find("Folder for received files /proc/counts/"), std::string::npos);

  host.answers = {MsgAnswer::No};
  // With No nothing is saved; the dialog rejects and the state records that it closed.
  view->close();
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_TRUE(dlg.closed);
}

}  // namespace
}  // namespace vz
