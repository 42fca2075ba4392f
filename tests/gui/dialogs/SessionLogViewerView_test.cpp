/*
 * Checks the Qt view of the session log viewer over two log files in a temporary SesLog folder, of
 * which load opens the one whose name sorts later. The view shows the model's header, entries and
 * labels in the set language, and forwards its buttons to the SessionLogViewer model. While it
 * exists, it supplies the model with a printer and an open-file dialog, and it takes both away
 * again when destroyed.
 */
#include "gui/dialogs/SessionLogViewerView.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/RecordingPrinter.h"
#include "support/TempDir.h"
#include "ui/SessionLogViewer.h"

namespace vz {
namespace {

class SessionLogViewerViewTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir, host and link exist before app is made from
  // host and link and before the body uses the folder path.
  SessionLogViewerViewTest() : app(host, link) {
    app.programFolder = dir.path();
    app.settings.dataFolder = dir.path();
    app.settings.language = "NL";
    std::filesystem::create_directories(dir.path() + "/SesLog");
    test::writeBytes(dir.path() + "/SesLog/SL261210080000.LOG", "older\r\n\r\n1  DF1.DAT\r\n");
    test::writeBytes(
        dir.path() + "/SesLog/SL261211080000.LOG",
        "newest\r\n\r\n0   Start session: Dam\r\n1  DF1.DAT\r\n2  DF2.DAT\r\n3  DF3.DAT\r\n9  odd\r\n");
  }

  test::TempDir dir;
  test::FakeHost host;
  test::NullLink link;
  App app;
};

TEST_F(SessionLogViewerViewTest, ShowsTheStateAndForwardsTheButtons) {
  SessionLogViewer viewer(app);
  viewer.load();
  SessionLogViewerView view(viewer);
  EXPECT_EQ(view.windowTitle(), "Sessie log Overzicht");
  EXPECT_EQ(view.closeButton()->text(), "Sluiten");
  EXPECT_EQ(view.legendFrame()->title(), "Legenda");
  EXPECT_EQ(view.legend(2)->text(), "TR = Totaal aantal regels in databestand");
  EXPECT_EQ(view.header()->text(), "newest");
  EXPECT_EQ(view.entries()->headerItem()->text(0), "Message");
  ASSERT_EQ(view.entries()->topLevelItemCount(), 5);
  // The line's first three characters are cut, so 0 followed by three spaces and Start session:
  // Dam becomes a message beginning with one space.
  EXPECT_EQ(view.entries()->topLevelItem(0)->text(0), " Start session: Dam");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(view.entries()->topLevelItem(i)->icon(0).isNull()) << i;
  // The line numbered 9 is listed but gets no picture.
  EXPECT_TRUE(view.entries()->topLevelItem(4)->icon(0).isNull());
  EXPECT_TRUE(view.previousButton()->isEnabled());
  EXPECT_EQ(view.firstButton()->text(), "<<");
  EXPECT_TRUE(view.firstButton()->font().bold());

  QTest::mouseClick(view.previousButton(), Qt::LeftButton);
  EXPECT_EQ(view.header()->text(), "older");
  EXPECT_EQ(view.fileName()->text().toStdString(), dir.path() + "/SesLog/SL261210080000.LOG");
  EXPECT_EQ(view.entries()->topLevelItemCount(), 1);
  // Going back from the oldest log changes nothing and only beeps.
  QTest::mouseClick(view.previousButton(), Qt::LeftButton);
  EXPECT_EQ(host.beeps, 1);
  QTest::mouseClick(view.lastButton(), Qt::LeftButton);
  EXPECT_EQ(view.header()->text(), "newest");

  test::RecordingPrinter printer;
  viewer.setPrinter(&printer);
  QTest::mouseClick(view.printButton(), Qt::LeftButton);
  EXPECT_TRUE(printer.ended);
  EXPECT_NE(printer.find("Overzicht van Sessielogging"), nullptr);

  // An empty answer from the open-file dialog empties both the file name and the entry list.
  viewer.openFileDialog = [](const std::string&, const std::string&) { return std::string(); };
  QTest::mouseClick(view.openButton(), Qt::LeftButton);
  EXPECT_EQ(view.fileName()->text(), "");
  EXPECT_EQ(view.entries()->topLevelItemCount(), 0);

  QSignalSpy accepted(&view, &QDialog::accepted);
  QTest::mouseClick(view.closeButton(), Qt::LeftButton);
  EXPECT_EQ(accepted.count(), 1);
  // Close both accepts the Qt dialog and records the close request on the model.
  EXPECT_TRUE(viewer.closeRequested());
}

TEST_F(SessionLogViewerViewTest, TypedPathLoadsWhenEditingEnds) {
  SessionLogViewer viewer(app);
  viewer.load();
  SessionLogViewerView view(viewer);
  view.fileName()->setText(QString::fromStdString(dir.path() + "/SesLog/SL261210080000.LOG"));
  EXPECT_EQ(viewer.header.text, "newest");  // not yet: the operator may still be typing
  // setText does not emit editingFinished, so loading waits until this signal is sent.
  emit view.fileName()->editingFinished();
  EXPECT_EQ(viewer.header.text, "older");
  EXPECT_EQ(view.header()->text(), "older");
}

TEST_F(SessionLogViewerViewTest, ViewBringsItsOwnPrinterAndDialogAndTakesThemAway) {
  SessionLogViewer viewer(app);
  viewer.load();
  {
    SessionLogViewerView view(viewer);
    EXPECT_NE(viewer.printer(), nullptr);
    EXPECT_TRUE(static_cast<bool>(viewer.openFileDialog));
  }
  // Once the view is gone, the printer, the open-file dialog and onClose are all cleared on the
  // model, so it holds nothing that points into the destroyed view.
  EXPECT_EQ(viewer.printer(), nullptr);
  EXPECT_FALSE(static_cast<bool>(viewer.openFileDialog));
  EXPECT_FALSE(static_cast<bool>(viewer.onClose));
}

// symbolIcon gives a distinct 16 by 16 picture for each of 1 to 4 and no picture for 0 or 5.
TEST(SessionLogViewerSymbols, FourDistinctSixteenPixelPictures) {
  std::vector<QImage> images;
  for (int i = 1; i <= 4; ++i) {
    const QIcon icon = SessionLogViewerView::symbolIcon(i);
    ASSERT_FALSE(icon.isNull()) << i;
    const QImage image = icon.pixmap(16, 16).toImage();
    EXPECT_EQ(image.size(), QSize(16, 16));
    for (const QImage& other : images) EXPECT_NE(image, other) << i;
    images.push_back(image);
  }
  EXPECT_TRUE(SessionLogViewerView::symbolIcon(0).isNull());
  EXPECT_TRUE(SessionLogViewerView::symbolIcon(5).isNull());
}

}  // namespace
}  // namespace vz
