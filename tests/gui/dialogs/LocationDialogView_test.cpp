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
  LocationView() {
    app.settings.dataFolder = "/data/";
    app.locationCount = 1;
    app.location(1).name = "North";
    app.location(1).linkType = LinkType::AnalogueModem;
    app.location(1).fileExtension = "DAT";
    app.location(1).phoneNumber = "0201";
    app.location(1).uploadPassword = "ftpsecret";
  }
  void open(const std::string& id) {
    dlg.sDataPath = app.settings.dataFolder;
    dlg.txtDatapath.text = app.settings.dataFolder;
    dlg.txtID.text = id;
    dlg.Form_Load();
    dlg.Form_Activate();
    view = std::make_unique<LocationDialogView>(dlg);
  }
  template <typename W>
  W* child(const char* name) {
    return test::namedChild<W>(*view, name);
  }
  // Focus leaving a box, as when the operator tabs or clicks elsewhere in the dialog.
  static void leave(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
  }

  LocationDialog dlg{app};
  std::unique_ptr<LocationDialogView> view;
};

TEST_F(LocationView, PhoneKeysFollowTheConnectionType) {
  open("");
  QLineEdit* phone = child<QLineEdit>("txtTelefoonnummer");
  QTest::keyClicks(phone, "0a2,0W w.-5");
  EXPECT_EQ(phone->text(), "020Ww.5");
  EXPECT_EQ(dlg.txtTelefoonnummer.text, "020Ww.5");
  EXPECT_TRUE(dlg.Gewijzigd);

  clickOption(child<QRadioButton>("Opt2_3"));
  EXPECT_EQ(dlg.selectedOption(), 3);
  EXPECT_FALSE(child<QComboBox>("CboComport")->isEnabled());
  QTest::keyClicks(phone, "W1.2");
  EXPECT_EQ(phone->text(), "020Ww.51.2") << "LAN swallows W";
}

TEST_F(LocationView, CommaMessageWhenLeavingThePhoneBoxAndExtensionUpperCased) {
  open("1");
  QLineEdit* phone = child<QLineEdit>("txtTelefoonnummer");
  phone->setText("020,1");  // pasted: the filter never saw the comma
  emit phone->textEdited(phone->text());
  leave(phone);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Er mogen geen komma's in het telefoonnummer staan!\r\nGebruik een W i.p.v een komma!");

  QLineEdit* ext = child<QLineEdit>("txtExt");
  QTest::keyClicks(ext, "\b\b\bptm");
  EXPECT_EQ(ext->text(), "ptm");
  leave(ext);
  EXPECT_EQ(ext->text(), "PTM");
  EXPECT_EQ(dlg.txtExt.text, "PTM");
}

TEST_F(LocationView, PasswordsAreMaskedAndTheFolderFollowsTheSubPath) {
  open("1");
  EXPECT_EQ(child<QLineEdit>("txtWW")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(child<QLineEdit>("txtFTPpwd")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(child<QLineEdit>("txtFTPpwd")->text(), "ftpsecret");
  QTest::keyClicks(child<QLineEdit>("txtSubPath"), "north");
  EXPECT_EQ(child<QLineEdit>("txtDatapath")->text(), "/data/north");
  EXPECT_TRUE(child<QLineEdit>("txtDatapath")->isReadOnly());
  EXPECT_EQ(child<QLineEdit>("txtLokatie")->maxLength(), 50);
}

TEST_F(LocationView, SaveStoresAndCloses) {
  open("");
  QTest::keyClicks(child<QLineEdit>("txtLokatie"), "Dunes");
  QTest::keyClicks(child<QLineEdit>("txtExt"), "DAT");
  clickOption(child<QRadioButton>("Opt2_1"));
  QComboBox* port = child<QComboBox>("CboComport");
  port->setCurrentIndex(2);
  emit port->activated(2);
  QCheckBox* autoStart = child<QCheckBox>("ChkAutoStart");
  ASSERT_FALSE(autoStart->isChecked());
  QTest::mouseClick(autoStart, Qt::LeftButton, {}, QPoint(6, autoStart->height() / 2));
  QSignalSpy accepted(view.get(), &QDialog::accepted);
  QTest::mouseClick(child<QPushButton>("CmdOpslaan"), Qt::LeftButton);
  EXPECT_EQ(accepted.count(), 1);
  ASSERT_EQ(app.locationCount, 2);
  EXPECT_EQ(app.location(2).name, "Dunes");
  EXPECT_TRUE(isYes(app.location(2).autoStart));
  EXPECT_EQ(app.location(2).linkType.text(), "1");
  EXPECT_EQ(app.location(2).serialPort, 3);
}

TEST_F(LocationView, CloseButtonAndCloseBoxAsk) {
  open("1");
  QTest::keyClicks(child<QLineEdit>("txtLokatie"), " Pier");
  host.answers = {MsgAnswer::No};
  QSignalSpy accepted(view.get(), &QDialog::accepted);
  QTest::mouseClick(child<QPushButton>("CmdSluiten"), Qt::LeftButton);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(host.boxes.back().text, "Data is changed!\r\nSaved first?");
  EXPECT_EQ(app.location(1).name, "North");

  LocationDialog second(app);
  second.txtID.text = "1";
  second.Form_Load();
  second.Form_Activate();
  LocationDialogView secondView(second);
  secondView.show();
  QTest::keyClicks(secondView.findChild<QLineEdit*>("txtLokatie"), " Pier");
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
    d.txtID.text = "1";
    d.Form_Load();
    d.Form_Activate();
    LocationDialogView v(d);
    v.show();
    auto* name = v.findChild<QLineEdit*>("txtLokatie");
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    host.boxes.clear();
    host.answers = {MsgAnswer::Yes};
    if (closeBox)
      v.close();
    else
      QTest::mouseClick(v.findChild<QPushButton*>("CmdSluiten"), Qt::LeftButton);
    EXPECT_TRUE(v.isVisible());
    EXPECT_FALSE(d.Closed);
    EXPECT_EQ(app.location(1).name, "North");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text, "The following fields are empty or wrong: \r\n\r\n- Location\r\n");
  }
}

}  // namespace
}  // namespace vz
