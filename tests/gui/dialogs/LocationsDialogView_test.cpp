/*
 * Exercises the Qt view of the locations list against its LocationsDialog model, with a list file
 * of two locations that the fixture writes and reads into App. The tests check the table's rows
 * and header widths, that a delete empties the selected row, and that the delete reaches the file
 * on Close or after a Yes to the save question but not after No or Cancel. They also check that
 * closing without changes asks nothing, and that New opens the location settings view modally
 * through the registry and adds its result as a third row.
 */
#include "gui/dialogs/LocationsDialogView.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "config/DialogFixture.h"
#include "config/LocationFile.h"
#include "gui/dialogs/LocationDialogView.h"
#include "gui/views/QtViewRegistry.h"
#include "support/gui/NamedChild.h"
#include "ui/LocationsDialog.h"

namespace vz {
namespace {

class LocationsView : public test::DialogFixture {
 protected:
  LocationsView() {
    // Two Locatie sections give slots 1 and 2; the second uses connection type 3 with an address,
    // which the list shows in its second column.
    dir.write("DODuveda.ini",
              "[VERuzudive Phonelist]\r\n\r\n"
              "\r\n[Locatie]\r\nnaam=North\r\ntelefoonnummer=0201\r\nverbinding=0\r\nFile_ext=DAT\r\n"
              "IPnummer=\r\nEmail1=\r\n"
              "\r\n[Locatie]\r\nnaam=Quay\r\nverbinding=3\r\nIPnummer=10.0.0.9\r\nPoortnummer=5000\r\n"
              "File_ext=DAT\r\n");
    EXPECT_TRUE(readLocationList(app));
    dir.write("DODuveda.bak", "");
  }
};

TEST_F(LocationsView, ListsTheSlotsAndDeletesTheSelectedOne) {
  LocationsDialog dlg(app);
  dlg.load();
  LocationsDialogView view(dlg);
  auto* list = test::namedChild<QTreeView>(view, "locationList");
  ASSERT_EQ(list->model()->rowCount(), 2);
  EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), "Number");
  EXPECT_EQ(list->model()->index(1, 1).data().toString(), "10.0.0.9");
  EXPECT_EQ(test::namedChild<QPushButton>(view, "deleteButton")->text(), "Delete");

  // Selecting row index 1 through the view reads back as row 2 in the model, whose rows count from
  // 1.
  list->selectionModel()->setCurrentIndex(list->model()->index(1, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(dlg.locationList.selectedRow(), 2);
  QTest::mouseClick(test::namedChild<QPushButton>(view, "deleteButton"), Qt::LeftButton);
  // Delete names the location in its question, and the row is then emptied in the table rather
  // than removed.
  EXPECT_EQ(host.boxes.back().text, "Lokation Quay delete?");
  EXPECT_EQ(list->model()->index(1, 0).data().toString(), "");
  EXPECT_EQ(list->model()->index(1, 1).data().toString(), "");

  QSignalSpy accepted(&view, &QDialog::accepted);
  QTest::mouseClick(test::namedChild<QPushButton>(view, "closeButton"), Qt::LeftButton);
  EXPECT_EQ(accepted.count(), 1);
  // Close writes the list back without the deleted location and leaves one location in App.
  EXPECT_EQ(dir.read("DODuveda.ini").find("Quay"), std::string::npos);
  EXPECT_EQ(app.locationCount, 1);
}

// Each column must be at least as wide as its header text in the header's own font, for every
// language's wording.
TEST_F(LocationsView, NoHeaderIsCutInAnyLanguage) {
  for (const char* language : {"NL", "UK", "DL", "FR", "IT"}) {
    SCOPED_TRACE(language);
    app.settings.language = language;
    LocationsDialog dlg(app);
    dlg.load();
    LocationsDialogView view(dlg);
    auto* list = test::namedChild<QTreeView>(view, "locationList");
    const QFontMetrics metrics = list->header()->fontMetrics();
    for (int c = 0; c < list->model()->columnCount(); ++c) {
      const QString header = list->model()->headerData(c, Qt::Horizontal).toString();
      EXPECT_GE(list->header()->sectionSize(c), metrics.horizontalAdvance(header)) << header.toStdString();
    }
  }
}

// For each answer to the close box's save question: No closes and leaves file and slots as they
// were, Cancel keeps the dialog and the change, and Yes saves and closes.
TEST_F(LocationsView, TheCloseBoxAfterADeleteAsksWhetherToSave) {
  struct Case {
    MsgAnswer answer;
    bool stillOpen;
    bool deleted;  // in the table and in the file
  };
  for (const Case c : {Case{MsgAnswer::No, false, false}, Case{MsgAnswer::Cancel, true, false},
                       Case{MsgAnswer::Yes, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // Read again each round so every case starts from the two locations in the file.
    readLocationList(app);
    const std::string before = dir.read("DODuveda.ini");
    LocationsDialog dlg(app);
    dlg.load();
    LocationsDialogView view(dlg);
    view.show();
    // selectRow counts from 1, so this deletes North, the first location.
    dlg.selectRow(1);
    QTest::mouseClick(test::namedChild<QPushButton>(view, "deleteButton"), Qt::LeftButton);
    // Cleared after the delete so only the save question is counted.
    host.boxes.clear();
    host.answers = {c.answer};
    view.close();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Locations have changed!\r\nSave first?");
    EXPECT_EQ(host.boxes[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(view.isVisible(), c.stillOpen);
    if (c.stillOpen) {
      EXPECT_EQ(app.location(1).name, "") << "the change is kept while the dialog stays open";
    } else {
      // After Yes the remaining location moves up to slot 1; after No slot 1 holds North again.
      EXPECT_EQ(app.location(1).name, c.deleted ? "Quay" : "North");
    }
    EXPECT_EQ(dir.read("DODuveda.ini") != before, c.deleted);
    EXPECT_EQ(dir.read("DODuveda.ini").find("North") == std::string::npos, c.deleted);
    if (c.stillOpen) {
      // A final No closes the dialog that Cancel kept open, so no shown window is carried into the
      // next round.
      host.answers = {MsgAnswer::No};
      view.close();
      EXPECT_FALSE(view.isVisible());
    }
  }
}

TEST_F(LocationsView, TheCloseBoxWithoutChangesAsksNothing) {
  LocationsDialog dlg(app);
  dlg.load();
  LocationsDialogView view(dlg);
  view.show();
  host.boxes.clear();
  view.close();
  EXPECT_FALSE(view.isVisible());
  EXPECT_TRUE(host.boxes.empty());
}

// New opens the location settings window through the registry, as the program does.
TEST_F(LocationsView, NewOpensTheSettingsWindowModally) {
  LocationsDialog dlg(app);
  dlg.load();
  LocationsDialogView view(dlg);
  // The host's modal hook opens the registered view for the window the dialog asks for; the zero
  // timer fills in and saves that view once its modal loop runs.
  host.onShowModal = [](ModalWindow& w) {
    QTimer::singleShot(0, [] {
      auto* sub = qobject_cast<LocationDialogView*>(QApplication::activeModalWidget());
      ASSERT_NE(sub, nullptr);
      QTest::keyClicks(sub->findChild<QLineEdit*>("name"), "Dunes");
      QTest::keyClicks(sub->findChild<QLineEdit*>("fileExtension"), "dat");
      QTest::mouseClick(sub->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    });
    EXPECT_TRUE(showModalView(w, nullptr));
  };
  QTest::mouseClick(test::namedChild<QPushButton>(view, "addButton"), Qt::LeftButton);
  // The new location takes slot 3 after the two from the file, and with no option clicked its
  // connection type is 0.
  ASSERT_EQ(app.locationCount, 3);
  EXPECT_EQ(app.location(3).name, "Dunes");
  EXPECT_EQ(app.location(3).linkType.text(), "0");
  auto* list = test::namedChild<QTreeView>(view, "locationList");
  EXPECT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(list->model()->index(2, 0).data().toString(), "Dunes");
}

}  // namespace
}  // namespace vz
