/*
 * Runs the same checks as the file viewer tests against `FrmVRqView` and its `FrmVRq` model, whose
 * members carry different names. It checks the title, button, label, read-only fields, text
 * decoding and size in French, then a modal open through the registry that the close button ends.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/views/FrmVRqView.h"
#include "gui/views/QtTwips.h"
#include "gui/views/QtViewRegistry.h"
#include "support/TempDir.h"
#include "ui/FrmVRq.h"

namespace vz::test {
namespace {

TEST(FrmVRqView, ShowsTheFileNameAndContentInTheLanguageOfTheMoment) {
  TempDir dir;
  dir.write("DF0401.PTM", "101,2026,04,01\r\n12:00,3,\xe9\r\n");
  FrmVRq viewer("FR");
  std::string error;
  ASSERT_TRUE(viewer.loadFile(dir.file("DF0401.PTM"), error)) << error;
  // `txtBestand` plays the part of `fileName` in the other viewer and is filled by hand in the
  // same way.
  viewer.txtBestand.text = "DF0401.PTM";

  FrmVRqView view(viewer);
  EXPECT_EQ(view.windowTitle().toStdString(), "Dossier de vue");
  EXPECT_EQ(view.cmdSluiten()->text().toStdString(), "Fin");
  EXPECT_EQ(view.lblBestandnaam()->text().toStdString(), "Nom de fichier:");
  EXPECT_EQ(view.txtBestand()->text().toStdString(), "DF0401.PTM");
  EXPECT_TRUE(view.txtBestand()->isReadOnly());
  EXPECT_TRUE(view.txtTekst()->isReadOnly());
  // Windows-1252 on disk, shown as the character it stands for.
  EXPECT_TRUE(view.txtTekst()->toPlainText().contains(QString::fromUtf8("12:00,3,é")));
  // The size is the same as `FileViewerView`'s.
  EXPECT_EQ(view.size(), QSize(px(10515), px(6045)));
}

TEST(FrmVRqView, OpensModallyThroughTheRegistryAndClosesWithItsButton) {
  FrmVRq viewer("UK");
  viewer.txtBestand.text = "veruzudive.log";
  bool seen = false;
  // The zero timer runs inside the modal loop that `showModalView` starts below, then presses the
  // close button to end that loop.
  QTimer::singleShot(0, [&] {
    auto* open = qobject_cast<FrmVRqView*>(QApplication::activeModalWidget());
    ASSERT_NE(open, nullptr);
    seen = open->windowTitle() == "View file";
    QTest::mouseClick(open->cmdSluiten(), Qt::LeftButton);
  });
  EXPECT_TRUE(showModalView(viewer, nullptr));
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace vz::test
