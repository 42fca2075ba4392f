/*
 * Drives FrmDirlistView against a temporary home folder from the dialog fixture; each test sets
 * NewPath and calls Form_Load on the FrmDirlist model before the view is built from it. The first
 * test enters a folder from Dir1, makes a subfolder with CmdNieuw and accepts with CmdSluiten, and
 * checks that NewPath ends on the new folder. The second opens the view through showModalView and
 * clicks CmdTerug, after which Closed is set and NewPath is unchanged.
 */
#include "gui/dialogs/FrmDirlistView.h"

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
#include "ui/FrmDirlist.h"

namespace vz {
namespace {

class PickerView : public test::DialogFixture {};

TEST_F(PickerView, EntersAFolderAndMakesANewOne) {
  std::filesystem::create_directories(homeDir.path() + "/Counts/North");
  FrmDirlist picker(app);
  picker.NewPath = homeDir.path() + "/Counts";
  picker.Form_Load();
  FrmDirlistView view(picker);
  auto* now = view.findChild<QLineEdit*>("txtPathNu");
  auto* dirs = view.findChild<QListWidget*>("Dir1");
  auto* name = view.findChild<QLineEdit*>("txtPath");
  auto* nieuw = view.findChild<QPushButton*>("CmdNieuw");
  ASSERT_TRUE(now && dirs && name && nieuw);
  EXPECT_EQ(now->text().toStdString(), homeDir.path() + "/Counts");
  EXPECT_TRUE(now->isReadOnly());
  EXPECT_FALSE(name->isVisibleTo(&view));

  const auto found = dirs->findItems("North", Qt::MatchEndsWith);
  ASSERT_EQ(found.size(), 1);
  emit dirs->itemActivated(found[0]);
  EXPECT_EQ(now->text().toStdString(), homeDir.path() + "/Counts/North");

  // The first CmdNieuw click only turns the button into OK and shows txtPath; the second creates
  // the typed folder under the current one.
  QTest::mouseClick(nieuw, Qt::LeftButton);
  EXPECT_EQ(nieuw->text(), "OK");
  EXPECT_TRUE(name->isVisibleTo(&view));
  QTest::keyClicks(name, "2024");
  QTest::mouseClick(nieuw, Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::is_directory(homeDir.path() + "/Counts/North/2024"));
  EXPECT_EQ(now->text().toStdString(), homeDir.path() + "/Counts/North/2024");
  EXPECT_EQ(nieuw->text(), "New");
  EXPECT_FALSE(name->isVisibleTo(&view));

  QSignalSpy accepted(&view, &QDialog::accepted);
  QTest::mouseClick(view.findChild<QPushButton*>("CmdSluiten"), Qt::LeftButton);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(picker.NewPath, homeDir.path() + "/Counts/North/2024");
}

TEST_F(PickerView, BackThroughTheRegistryKeepsTheStartingFolder) {
  FrmDirlist picker(app);
  picker.NewPath = homeDir.path();
  picker.Form_Load();
  // Queued with a zero timer so the click runs inside the modal loop that showModalView starts.
  QTimer::singleShot(0, [] {
    auto* open = qobject_cast<FrmDirlistView*>(QApplication::activeModalWidget());
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open->findChild<QPushButton*>("CmdTerug"), Qt::LeftButton);
  });
  EXPECT_TRUE(showModalView(picker, nullptr));
  EXPECT_TRUE(picker.Closed);
  EXPECT_EQ(picker.NewPath, homeDir.path());
}

}  // namespace
}  // namespace vz
