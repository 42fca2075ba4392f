/*
 * Checks that the file viewer window shows a loaded file's name and text in the viewer's language.
 * It also checks that a count file gets a chart of counts per interval, with a break wherever a
 * channel has no count, and that a plain text file gets no chart. Each test fills a `FileViewer`
 * model first and then builds the `FileViewerView` over it. The view reads everything it shows
 * from that model when it is built, so the model must be filled before the view is made. The last
 * test opens the view modally through the registry and closes it with its button.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QChart>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/views/FileViewerView.h"
#include "gui/views/QtLineChart.h"
#include "gui/views/QtTwips.h"
#include "gui/views/QtViewRegistry.h"
#include "support/TempDir.h"
#include "ui/FileViewer.h"

namespace vz::test {
namespace {

TEST(FileViewerView, ShowsTheFileNameAndContentInTheLanguageOfTheMoment) {
  TempDir dir;
  dir.write("DF0401.PTM", "101,2026,04,01\r\n12:00,3,\xe9\r\n");
  FileViewer viewer("FR");
  std::string error;
  ASSERT_TRUE(viewer.loadFile(dir.file("DF0401.PTM"), error)) << error;
  // The name field is set by hand; `loadFile` is only trusted here for the content, and the test
  // reads the name back from the view.
  viewer.fileName.text = "DF0401.PTM";

  FileViewerView view(viewer);
  EXPECT_EQ(view.windowTitle().toStdString(), "Dossier de vue");
  EXPECT_EQ(view.closeButton()->text().toStdString(), "Fin");
  EXPECT_EQ(view.fileNameLabel()->text().toStdString(), "Nom de fichier:");
  EXPECT_EQ(view.fileName()->text().toStdString(), "DF0401.PTM");
  EXPECT_TRUE(view.fileName()->isReadOnly());
  EXPECT_TRUE(view.content()->isReadOnly());
  // Windows-1252 on disk, shown as the character it stands for.
  EXPECT_TRUE(view.content()->toPlainText().contains(QString::fromUtf8("12:00,3,é")));
  // The window size is fixed and does not depend on the language or the content.
  EXPECT_EQ(view.size(), QSize(px(10515), px(6045)));
}

TEST(FileViewerView, ACountFileShowsItsCountsPerIntervalPerChannelBesideTheText) {
  TempDir dir;
  dir.write("DF0401.PTM",
            "\"12\",\"TREND\",\"MONITOR\",\"VRQ 4.2\"\r\n\"STATION\",\"12\",\"SETS\",\"1\"\r\nI\r\nT\r\n"
            "00:15,3,4\r\n00:30,,6\r\n00:45,5,7\r\n");
  dir.write("notes.txt", "just text\r\n");
  FileViewer viewer("UK");
  std::string error;
  ASSERT_TRUE(viewer.loadFile(dir.file("DF0401.PTM"), error)) << error;
  // The 2 asks for two channels: the columns after the time on each data line, read as channel "1"
  // and "2".
  viewer.loadCounts(dir.file("DF0401.PTM"), 2);

  FileViewerView view(viewer);
  // The view must be shown first, because `isVisible` is only true for a widget whose window is on
  // screen.
  view.show();
  ASSERT_TRUE(view.countsChart()->isVisible());
  // The chart sits beside the text, so the window is wider than the plain viewer's width checked
  // at the end.
  EXPECT_GT(view.width(), px(10515));
  EXPECT_EQ(view.countsChart()->chart()->title().toStdString(), "Counts per interval");
  // Channel 1 has no count at 00:30: its line breaks there.
  std::map<std::string, std::vector<QPointF>> points;
  std::map<std::string, int> pieces;
  // A gap splits a channel into several line series with the same name, so the names are counted,
  // and the points of all pieces with one name are joined in series order.
  for (QAbstractSeries* s : view.countsChart()->chart()->series()) {
    ++pieces[s->name().toStdString()];
    for (const QPointF& p : qobject_cast<QLineSeries*>(s)->points())
      points[s->name().toStdString()].push_back(p);
  }
  // Traced from the data: 00:15 has 3 and 4 and 00:30 has nothing and 6, so channel 1 breaks into
  // two pieces and channel 2 stays one.
  EXPECT_EQ(pieces, (std::map<std::string, int>{{"1", 2}, {"2", 1}}));
  // x is the interval's position (00:15 is 0, 00:45 is 2), not the clock time; y is the count.
  EXPECT_EQ(points["1"], (std::vector<QPointF>{{0, 3}, {2, 5}}));
  EXPECT_EQ(points["2"], (std::vector<QPointF>{{0, 4}, {1, 6}, {2, 7}}));

  // No `loadFile` here: `loadCounts` alone decides on the chart, and text without counts leaves
  // the model's chart flag off.
  FileViewer plain("UK");
  plain.loadCounts(dir.file("notes.txt"), 2);
  FileViewerView plainView(plain);
  EXPECT_FALSE(plain.countsChart.visible);
  EXPECT_TRUE(plainView.countsChart()->isHidden());
  // Without a chart the width falls back to the text-only width.
  EXPECT_EQ(plainView.width(), px(10515));
}

TEST(FileViewerView, OpensModallyThroughTheRegistryAndClosesWithItsButton) {
  FileViewer viewer("UK");
  viewer.fileName.text = "veruzudive.log";
  bool seen = false;
  // The zero timer fires only once `showModalView` has entered its modal loop, so the dialog is
  // the active modal widget by then; a failed ASSERT here only leaves the lambda.
  QTimer::singleShot(0, [&] {
    auto* open = qobject_cast<FileViewerView*>(QApplication::activeModalWidget());
    ASSERT_NE(open, nullptr);
    // With a UK viewer the title is the English one.
    seen = open->windowTitle() == "View file";
    QTest::mouseClick(open->closeButton(), Qt::LeftButton);
  });
  // `showModalView` returns only after the close button has ended the modal loop.
  EXPECT_TRUE(showModalView(viewer, nullptr));
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace vz::test
