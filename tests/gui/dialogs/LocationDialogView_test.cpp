/*
 * Checks the Qt view of the location settings dialog against its LocationDialog model. Typed keys
 * are filtered and copied into the model's fields, and option and combo choices reach the location
 * slots in App. Closing with unsaved changes asks through the host before saving or dropping them.
 * The fixture fills location slot 1 and a data folder. open() loads the model for a slot number
 * text, empty for a new location, and builds the view only after that, so the view starts from the
 * loaded model. Message boxes and their queued answers go through the fake host.
 */
#include "gui/dialogs/LocationDialogView.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "config/DialogFixture.h"
#include "support/gui/NamedChild.h"
#include "ui/LocationDialog.h"

namespace vz {
namespace {

// A click on an option's round mark, which is always part of the button.
void clickOption(QRadioButton* option) {
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

class LocationView : public test::DialogFixture {
 protected:
  // Slot 1 is filled, so tests that open "1" edit an existing location, and saving a new one lands
  // in slot 2.
  LocationView() {
    app.settings.dataFolder = "/data/";
    app.locationCount = 1;
    app.location(1).name = "North";
    app.location(1).linkType = LinkType::AnalogueModem;
    app.location(1).fileExtension = "DAT";
    app.location(1).phoneNumber = "0201";
    app.location(1).uploadPassword = "ftpsecret";
  }
  // The data folder and slot text are set before load, and showLocation runs before the view is
  // made, so the view reads the filled-in model.
  void open(const std::string& id) {
    dlg.dataFolder = app.settings.dataFolder;
    dlg.locationFolder.text = app.settings.dataFolder;
    dlg.slotNumber.text = id;
    dlg.load();
    dlg.showLocation();
    view = std::make_unique<LocationDialogView>(dlg);
  }
  template <typename W>
  W* child(const char* name) {
    return test::namedChild<W>(*view, name);
  }
  // Focus leaving a box, as when the operator tabs or clicks elsewhere in the dialog.
  static void leave(QWidget* w) {
    // The view is not shown in most tests, so the focus change is sent straight to the widget
    // instead of moving real focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
  }

  // Base class members are initialised first, so the fixture's app already exists when dlg is
  // built from it.
  LocationDialog dlg{app};
  std::unique_ptr<LocationDialogView> view;
};

TEST_F(LocationView, PhoneKeysFollowTheConnectionType) {
  open("");
  QLineEdit* phone = child<QLineEdit>("phoneNumber");
  // For the first connection type only digits, W, w and the dot pass: a, the comma, the space and
  // the dash are dropped, so 0a2,0W w.-5 becomes 020Ww.5.
  QTest::keyClicks(phone, "0a2,0W w.-5");
  EXPECT_EQ(phone->text(), "020Ww.5");
  EXPECT_EQ(dlg.phoneNumber.text, "020Ww.5");
  EXPECT_TRUE(dlg.changed);

  // Option 3 disables the serial port choice and changes the filter: W is refused from then on, so
  // W1.2 adds only 1.2.
  clickOption(child<QRadioButton>("linkType_3"));
  EXPECT_EQ(dlg.selectedLinkType(), 3);
  EXPECT_FALSE(child<QComboBox>("serialPort")->isEnabled());
  QTest::keyClicks(phone, "W1.2");
  EXPECT_EQ(phone->text(), "020Ww.51.2") << "LAN swallows W";
}

TEST_F(LocationView, CommaMessageWhenLeavingThePhoneBoxAndExtensionUpperCased) {
  open("1");
  QLineEdit* phone = child<QLineEdit>("phoneNumber");
  phone->setText("020,1");  // pasted: the filter never saw the comma
  // setText does not emit textEdited, so it is emitted by hand to copy the pasted text into the
  // model as typing would.
  emit phone->textEdited(phone->text());
  // The comma check runs when focus leaves the box and gives exactly one message box.
  leave(phone);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Er mogen geen komma's in het telefoonnummer staan!\r\nGebruik een W i.p.v een komma!");

  QLineEdit* ext = child<QLineEdit>("fileExtension");
  // Three backspaces clear the loaded DAT first; the box keeps lower case while typing and
  // upper-cases the text only when focus leaves.
  QTest::keyClicks(ext, "\b\b\bptm");
  EXPECT_EQ(ext->text(), "ptm");
  leave(ext);
  EXPECT_EQ(ext->text(), "PTM");
  EXPECT_EQ(dlg.fileExtension.text, "PTM");
}

TEST_F(LocationView, PasswordsAreMaskedAndTheFolderFollowsTheSubPath) {
  open("1");
  EXPECT_EQ(child<QLineEdit>("password")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(child<QLineEdit>("uploadPassword")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(child<QLineEdit>("uploadPassword")->text(), "ftpsecret");
  QTest::keyClicks(child<QLineEdit>("subfolder"), "north");
  // The location folder is the data folder followed by the subfolder text, /data/ plus north here,
  // and it follows each key.
  EXPECT_EQ(child<QLineEdit>("locationFolder")->text(), "/data/north");
  EXPECT_TRUE(child<QLineEdit>("locationFolder")->isReadOnly());
  EXPECT_EQ(child<QLineEdit>("name")->maxLength(), 50);
}

TEST_F(LocationView, SaveStoresAndCloses) {
  open("");
  QTest::keyClicks(child<QLineEdit>("name"), "Dunes");
  QTest::keyClicks(child<QLineEdit>("fileExtension"), "DAT");
  clickOption(child<QRadioButton>("linkType_1"));
  QComboBox* port = child<QComboBox>("serialPort");
  // setCurrentIndex does not emit activated, so it is emitted to act like a user choice; index 2
  // is stored as serial port 3.
  port->setCurrentIndex(2);
  emit port->activated(2);
  QCheckBox* autoStart = child<QCheckBox>("autoStart");
  ASSERT_FALSE(autoStart->isChecked());
  // Clicked near the left edge, where the check box's mark is.
  QTest::mouseClick(autoStart, Qt::LeftButton, {}, QPoint(6, autoStart->height() / 2));
  QSignalSpy accepted(view.get(), &QDialog::accepted);
  QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
  EXPECT_EQ(accepted.count(), 1);
  ASSERT_EQ(app.locationCount, 2);
  EXPECT_EQ(app.location(2).name, "Dunes");
  EXPECT_TRUE(isYes(app.location(2).autoStart));
  EXPECT_EQ(app.location(2).linkType.text(), "1");
  EXPECT_EQ(app.location(2).serialPort, 3);
}

TEST_F(LocationView, CloseButtonAndCloseBoxAsk) {
  open("1");
  QTest::keyClicks(child<QLineEdit>("name"), " Pier");
  // With No queued, Close still accepts the dialog but drops the edit, so slot 1 keeps North.
  host.answers = {MsgAnswer::No};
  QSignalSpy accepted(view.get(), &QDialog::accepted);
  QTest::mouseClick(child<QPushButton>("closeButton"), Qt::LeftButton);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(host.boxes.back().text, "Data is changed!\r\nSaved first?");
  EXPECT_EQ(app.location(1).name, "North");

  // A second dialog on slot 1 is shown so that close() goes through the window's close event; Yes
  // there saves the edit before closing.
  LocationDialog second(app);
  second.slotNumber.text = "1";
  second.load();
  second.showLocation();
  LocationDialogView secondView(second);
  secondView.show();
  QTest::keyClicks(secondView.findChild<QLineEdit*>("name"), " Pier");
  host.answers = {MsgAnswer::Yes};
  secondView.close();
  EXPECT_FALSE(secondView.isVisible());
  EXPECT_EQ(host.boxes.back().text, "Data is changed!\r\nSaved first?");
  EXPECT_EQ(app.location(1).name, "North Pier");
}

TEST_F(LocationView, YesWithAClearedNameKeepsTheDialogOpen) {
  // Both ways of closing: the answer Yes is a Save, and Save refuses a location without a name.
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Close");
    LocationDialog d(app);
    d.slotNumber.text = "1";
    d.load();
    d.showLocation();
    LocationDialogView v(d);
    v.show();
    auto* name = v.findChild<QLineEdit*>("name");
    name->selectAll();
    // Selecting all and deleting empties the name, which Save refuses.
    QTest::keyClick(name, Qt::Key_Delete);
    // Cleared so the count below covers this close alone: first the save question, then the list
    // of empty or wrong fields.
    host.boxes.clear();
    host.answers = {MsgAnswer::Yes};
    if (closeBox)
      v.close();
    else
      QTest::mouseClick(v.findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    // The refused save keeps the window visible, closed unset and slot 1 unchanged.
    EXPECT_TRUE(v.isVisible());
    EXPECT_FALSE(d.closed);
    EXPECT_EQ(app.location(1).name, "North");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text, "The following fields are empty or wrong: \r\n\r\n- Location\r\n");
  }
}

}  // namespace
}  // namespace vz
