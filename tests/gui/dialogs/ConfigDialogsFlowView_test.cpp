// The locations command on screen: the toolbar button of the main window, the locations
// dialog and the location settings dialog as Qt views, the file and the rebuilt list.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <memory>
#include <vector>

#include "base/App.h"
#include "config/SettingsFile.h"
#include "gui/dialogs/LocationDialogView.h"
#include "gui/dialogs/LocationsDialogView.h"
#include "gui/views/MainWindowView.h"
#include "gui/views/QtViewRegistry.h"
#include "support/ConfigFiles.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "ui/MainWindow.h"

namespace vz::test {
namespace {

// A click on an option's round mark, which is always part of the button.
void clickOption(QRadioButton* option) {
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

template <typename View>
View* openModal() {
  return qobject_cast<View*>(QApplication::activeModalWidget());
}

void newLocationFromTheToolbar(bool fresh);

// Beside an existing list, and as a new user's first location with no list file yet.
TEST(ConfigDialogsFlowView, NewLocationFromTheToolbarEndsUpInTheMainList) {
  for (const bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "no list file yet" : "two locations");
    newLocationFromTheToolbar(fresh);
  }
}

void newLocationFromTheToolbar(bool fresh) {
  ProgramFolder folder;
  folder.write(fresh ? std::vector<LocationSpec>{}
                     : std::vector<LocationSpec>{{"North", "N1"}, {"South", "S2"}});
  if (fresh) std::filesystem::remove(folder.dir.file("DODuveda.ini"));
  const int rows = fresh ? 1 : 3;
  FakeHost host;
  NullLink link;
  App app(host, link);
  app.programFolder = folder.dir.path();
  ASSERT_TRUE(readSettings(app));
  MainWindow window(app);
  window.load();
  MainWindowView view(app, window);
  host.onProcessEvents = [&view] { view.render(); };
  // Modal windows open as they do in the program: through the table of views.
  host.onShowModal = [](ModalWindow& w) { EXPECT_TRUE(showModalView(w, nullptr)); };

  bool sawLocations = false, sawSettings = false;
  QTimer::singleShot(0, [&] {
    auto* locations = openModal<LocationsDialogView>();
    ASSERT_NE(locations, nullptr);
    sawLocations = true;
    // The settings window opens inside the New click; it is filled and saved from there.
    QTimer::singleShot(0, [&] {
      auto* sub = openModal<LocationDialogView>();
      ASSERT_NE(sub, nullptr);
      sawSettings = true;
      QTest::keyClicks(sub->findChild<QLineEdit*>("name"), "East");
      QTest::keyClicks(sub->findChild<QLineEdit*>("locationCode"), "E3");
      QTest::keyClicks(sub->findChild<QLineEdit*>("fileExtension"), "VRQ");
      clickOption(sub->findChild<QRadioButton*>("linkType_4"));
      QTest::mouseClick(sub->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    });
    QTest::mouseClick(locations->findChild<QPushButton*>("addButton"), Qt::LeftButton);
    EXPECT_EQ(locations->findChild<QTreeView*>("locationList")->model()->rowCount(), rows);
    QTest::mouseClick(locations->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
  });
  QAction* lokaties = view.toolAction("Lokaties");
  ASSERT_NE(lokaties, nullptr);
  lokaties->trigger();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();

  EXPECT_TRUE(sawLocations);
  EXPECT_TRUE(sawSettings);
  EXPECT_NE(folder.dir.read("DODuveda.ini").find("\r\nnaam=East\r\n"), std::string::npos);
  EXPECT_NE(folder.dir.read("DODuveda.ini").find("\r\nverbinding=4\r\n"), std::string::npos);
  ASSERT_EQ(view.locationList()->model()->rowCount(), rows);
  EXPECT_EQ(view.locationList()->model()->index(rows - 1, 0).data().toString(), "East (E3)");
  // A new user is told once how to begin; nothing else asks for an answer.
  EXPECT_EQ(host.boxes.size(), fresh ? 1u : 0u);
}

}  // namespace
}  // namespace vz::test
