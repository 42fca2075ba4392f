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
    dir.write("VERuzudive.ini", "[VERuzudive Instellingen]\r\n");
    dlg.Form_Load();
    view = std::make_unique<SettingsDialogView>(dlg);
  }
  template <typename W>
  W* child(const char* name) {
    return test::namedChild<W>(*view, name);
  }

  SettingsDialog dlg{app};
  std::unique_ptr<SettingsDialogView> view;
};

TEST_F(SettingsView, ShowsTheDialogsState) {
  EXPECT_EQ(view->windowTitle(), "System Configuration");
  EXPECT_EQ(child<QPushButton>("Cmdsluiten")->text(), "Close");
  EXPECT_EQ(child<QLineEdit>("txtDataMap")->text(), "/data/");
  EXPECT_TRUE(child<QLineEdit>("txtDataMap")->isReadOnly());
  EXPECT_EQ(child<QComboBox>("CboRedial")->currentText(), "2");
  EXPECT_EQ(child<QComboBox>("CboTaal")->count(), 5);
  EXPECT_TRUE(child<QCheckBox>("ChkAnalyse")->isChecked());
  EXPECT_EQ(child<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(child<QLineEdit>("txtPrifix")->maxLength(), 25);
  const auto* tabs = view->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(0), "  Algemeen  ");
  EXPECT_EQ(tabs->tabText(1), "  Email instellingen ");
}

TEST_F(SettingsView, PrefixKeysAreFilteredAndMarkTheDialogChanged) {
  QLineEdit* prefix = child<QLineEdit>("txtPrifix");
  QTest::keyClicks(prefix, "0a,W-9w.");
  EXPECT_EQ(prefix->text(), "0W9w.");
  EXPECT_EQ(dlg.txtPrifix.text, "0W9w.");
  EXPECT_TRUE(dlg.Gewijzigd);

  dlg.Gewijzigd = false;
  QTest::keyClick(prefix, Qt::Key_X);
  EXPECT_EQ(prefix->text(), "0W9w.") << "swallowed";
  EXPECT_TRUE(dlg.Gewijzigd) << "and still a change";
  QTest::keyClick(prefix, Qt::Key_Backspace);
  EXPECT_EQ(dlg.txtPrifix.text, "0W9w");
}

TEST_F(SettingsView, SaveWritesAndCloseAsks) {
  QComboBox* taal = child<QComboBox>("CboTaal");
  taal->setCurrentIndex(1);
  emit taal->activated(1);  // NL, as a pick by the operator
  EXPECT_TRUE(dlg.Gewijzigd);
  QTest::mouseClick(child<QPushButton>("CmdOpslaan"), Qt::LeftButton);
  EXPECT_NE(dir.read("VERuzudive.ini").find("\r\nLANGUAGE=NL\r\n"), std::string::npos);
  EXPECT_FALSE(dlg.Gewijzigd);

  QTest::mouseClick(child<QCheckBox>("ChkAnalyse"), Qt::LeftButton);
  EXPECT_FALSE(dlg.ChkAnalyse.checked);
  host.answers = {MsgAnswer::No};
  QSignalSpy accepted(view.get(), &QDialog::accepted);
  QTest::mouseClick(child<QPushButton>("Cmdsluiten"), Qt::LeftButton);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Data has changed\r\nSave first?");
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_NE(dir.read("VERuzudive.ini").find("\r\nANALYSE=1\r\n"), std::string::npos) << "No writes nothing";
}

TEST_F(SettingsView, MonitoringTabEditsReachTheFile) {
  const auto* tabs = view->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(2), "  Monitoring  ");
  QLineEdit* days = child<QLineEdit>("txtStaleDays");
  QLineEdit* lines = child<QLineEdit>("txtLinesAtOnce");
  EXPECT_EQ(days->text(), "2");
  EXPECT_EQ(lines->text(), "1");
  EXPECT_EQ(tabs->widget(2)->findChild<QLineEdit*>("txtAlertAddress"), child<QLineEdit>("txtAlertAddress"));

  days->selectAll();
  QTest::keyClicks(days, "1-4");
  EXPECT_EQ(days->text(), "14") << "only digits reach the box";
  lines->selectAll();
  QTest::keyClicks(lines, "6");
  QTest::keyClicks(child<QLineEdit>("txtAlertAddress"), "ops@example.org");
  EXPECT_TRUE(dlg.Gewijzigd);
  QTest::mouseClick(child<QPushButton>("CmdOpslaan"), Qt::LeftButton);
  EXPECT_NE(
      dir.read("VERuzudive.ini").find("\r\nSTALEDAYS=14\r\nALERTADDRESS=ops@example.org\r\nLINES=6\r\n"),
      std::string::npos)
      << dir.read("VERuzudive.ini");
}

TEST_F(SettingsView, TheCloseBoxAsksAndARefusedSaveStaysOpen) {
  view->show();
  auto* folder = child<QLineEdit>("txtDataMap");
  dlg.Change(dlg.txtDataMap, "/proc/counts/");
  view->render();
  QSignalSpy rejected(view.get(), &QDialog::rejected);
  host.answers = {MsgAnswer::Yes};
  view->close();
  EXPECT_EQ(rejected.count(), 0);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(folder->text(), "/proc/counts/");
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].text, "Data has changed\r\nSave first?");
  EXPECT_NE(host.boxes[1].text.find("Folder for received files /proc/counts/"), std::string::npos);

  host.answers = {MsgAnswer::No};
  view->close();
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_TRUE(dlg.Closed);
}

}  // namespace
}  // namespace vz
