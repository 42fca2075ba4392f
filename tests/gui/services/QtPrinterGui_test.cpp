/*
 * Checks QtPrinter's PDF target end to end. The session log viewer prints a 77-line log, and the
 * test reads the result back with the external pdftotext and pdffonts tools to check where words
 * land on two pages and that a bold font is present. Expected places are given in twips and turned
 * into points at 20 twips per point, within tolerances. Further tests check that an aborted
 * document leaves an earlier PDF and no .part file behind, that an unwritable folder in auto mode
 * is only logged, and that the PDF path keeps the source name with a .pdf extension.
 */
#include "gui/services/QtPrinter.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <filesystem>
#include <vector>

#include "base/App.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/TempDir.h"
#include "ui/SessionLogViewer.h"

namespace vz {
namespace {

// One word of `pdftotext -bbox`: page (from 1) and its box in points.
struct Word {
  int page;
  double x;
  double y;
  std::string text;
};

// Every "<page " match advances the page counter, so words are numbered from page 1. If pdftotext
// fails or times out after 30 s, the output is empty and so is the result.
std::vector<Word> pdfWords(const std::string& pdf) {
  QProcess p;
  p.start("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  std::vector<Word> words;
  int page = 0;
  // Static, so the pattern is compiled once. The alternation matches either a page tag or one word
  // with its xMin, yMin and text captured.
  static const QRegularExpression re(
      QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith("<page")) {
      ++page;
      continue;
    }
    QString text = m.captured(3);
    // The text is XML-escaped in pdftotext's output, so the four entities are turned back into
    // characters before comparing.
    text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
    words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), text.toStdString()});
  }
  return words;
}

// The first word that reads `text` on `page`; fails the test when there is none.
Word wordAt(const std::vector<Word>& words, int page, const std::string& text) {
  for (const Word& w : words)
    if (w.page == page && w.text == text) return w;
  ADD_FAILURE() << "no word \"" << text << "\" on page " << page;
  // Page 0 and negative coordinates make every later position check on this word fail too, rather
  // than stop the test.
  return {0, -1, -1, text};
}

// Twips as `pdftotext` reports them: points, with the glyph's top a little under the
// position for the font's own leading.
void expectAt(const Word& w, double xTwips, double yTwips) {
  // For example, 800 twips is 40 pt. Vertical slack is wider because the glyph top sits below the
  // printed position.
  EXPECT_NEAR(w.x, xTwips / 20.0, 1.5) << w.text;
  EXPECT_NEAR(w.y, yTwips / 20.0, 2.5) << w.text;
}

class QtPrinterGuiTest : public ::testing::Test {
 protected:
  // Members start in declaration order, so `host` and `link` exist before `app` takes them.
  QtPrinterGuiTest() : app(host, link) {
    app.programFolder = dir.path();
    app.settings.language = "UK";
  }

  test::TempDir dir;
  test::FakeHost host;
  test::NullLink link;
  App app;
};

TEST_F(QtPrinterGuiTest, SessionLogReportLandsInAPdfBesideTheLog) {
  std::string entries = "0   Start session: Dam\r\n";
  // One start line plus DF2 to DF77 gives 77 rows. DF76 is the last at 15000 twips on page 1, so
  // DF77 moves to page 2.
  for (int i = 2; i <= 77; ++i) entries += "1  DF" + std::to_string(i) + ".DAT    TS: 4  TR: 96\r\n";
  dir.write("SL261211103000.LOG", "Sessionlog VERuzudive Date: 11-12-2026\r\n\r\n" + entries);
  // A stale report already sits at the target path, and the new print must still land there.
  dir.write("SL261211103000.pdf", "an older report");

  QtPrinter printer(QtPrinter::Target::Pdf);
  SessionLogViewer viewer(app);
  viewer.setPrinter(&printer);
  viewer.showFile(dir.file("SL261211103000.LOG"));
  ASSERT_EQ(viewer.entries.rowCount(), 77);
  viewer.print();

  const std::string pdf = dir.file("SL261211103000.pdf");
  EXPECT_EQ(printer.outputFile(), pdf);
  EXPECT_FALSE(dir.exists("SL261211103000.pdf.part"));
  ASSERT_EQ(host.boxTexts().size(), 1u);
  // With no printer configured, the host shows one box naming the saved PDF. No veruzudive.log is
  // written, so nothing went wrong.
  EXPECT_EQ(host.boxTexts()[0], "No printer is set up. The report has been saved as:\n" + pdf);
  EXPECT_FALSE(dir.exists("veruzudive.log"));

  const std::vector<Word> words = pdfWords(pdf);
  ASSERT_FALSE(words.empty());
  expectAt(wordAt(words, 1, "Review"), 800, 320);
  expectAt(wordAt(words, 1, "File:"), 800, 800);
  expectAt(wordAt(words, 1, "-"), 1001, 1500);
  // The frame entry's text begins with a blank.
  const Word start = wordAt(words, 1, "Start");
  // The leading blank pushes "Start" between 1 and 5 pt to the right of the 1400-twip column.
  EXPECT_GT(start.x, 1400 / 20.0 + 1);
  EXPECT_LT(start.x, 1400 / 20.0 + 5);
  // Passing the word's own x back in leaves only the vertical position checked.
  expectAt(start, start.x * 20, 1500);
  expectAt(wordAt(words, 1, "DF2.DAT"), 1400, 1680);
  expectAt(wordAt(words, 1, "DF76.DAT"), 1400, 15000);
  expectAt(wordAt(words, 1, "Printdate:"), 600, 15600);
  const Word date = wordAt(words, 1, "11-12-2026");
  EXPECT_GT(date.x, wordAt(words, 1, "Printdate:").x + 30);
  expectAt(date, date.x * 20, 15600);
  expectAt(wordAt(words, 1, "Quorin"), 5000, 15600);
  expectAt(wordAt(words, 1, "Page"), 9900, 15600);
  const Word one = wordAt(words, 1, "1");
  EXPECT_GT(one.x, 9900 / 20.0 + 10);
  expectAt(one, one.x * 20, 15600);

  // Page 2: the 77th line at the top of the body, the footer, and no head.
  expectAt(wordAt(words, 2, "V"), 1001, 1500);
  expectAt(wordAt(words, 2, "DF77.DAT"), 1400, 1500);
  expectAt(wordAt(words, 2, "Page"), 9900, 15600);
  const Word two = wordAt(words, 2, "2");
  EXPECT_GT(two.x, 9900 / 20.0 + 10);
  expectAt(two, two.x * 20, 15600);
  // No word on a third page, and no head title on page 2.
  for (const Word& w : words) {
    EXPECT_LE(w.page, 2);
    if (w.page == 2) {
      EXPECT_NE(w.text, "Review");
    }
  }

  // The head's title is bold, the rest regular.
  QProcess fonts;
  fonts.start("pdffonts", {QString::fromStdString(pdf)});
  ASSERT_TRUE(fonts.waitForFinished(30000));
  const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
  // Any font name containing "Bold" in pdffonts' list satisfies the check.
  EXPECT_TRUE(list.contains("Bold")) << list.toStdString();
}

TEST_F(QtPrinterGuiTest, AbortedDocumentLeavesTheEarlierFileAlone) {
  dir.write("SL1.pdf", "an older report");
  QtPrinter printer(QtPrinter::Target::Pdf);
  printer.setSourceFile(dir.file("SL1.LOG"));
  ASSERT_TRUE(printer.print("half a report"));
  // Mid-document, the output goes to a .part file beside the target.
  EXPECT_TRUE(dir.exists("SL1.pdf.part"));
  // Aborting removes the .part file, leaves the older PDF untouched and clears outputFile.
  printer.abortDoc();
  EXPECT_EQ(dir.read("SL1.pdf"), "an older report");
  EXPECT_FALSE(dir.exists("SL1.pdf.part"));
  EXPECT_EQ(printer.outputFile(), "");
}

TEST_F(QtPrinterGuiTest, UnwritableReportFileStopsTheReport) {
  // In auto mode the failure goes to veruzudive.log in the program folder; no box is shown and the
  // busy pointer is released.
  app.autoMode = true;
  const std::string source = dir.path() + "/gone/SL261211103000.LOG";
  QtPrinter printer(QtPrinter::Target::Pdf);
  SessionLogViewer viewer(app);
  viewer.setPrinter(&printer);
  viewer.header.text = "header";
  viewer.fileName.text = source;
  viewer.print();
  EXPECT_NE(dir.read("veruzudive.log")
                .find("FrmSessionlog.Printen  the report file cannot be written: " + dir.path() +
                      "/gone/SL261211103000.pdf"),
            std::string::npos)
      << dir.read("veruzudive.log");
  // The missing folder is not created to make the write succeed.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/gone"));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(host.busyPointer);
}

TEST(QtPrinterPdfPath, SameNameWithPdfExtension) {
  EXPECT_EQ(QtPrinter::pdfPathFor("/d/SesLog/SL261211103000.LOG"), "/d/SesLog/SL261211103000.pdf");
  // A name with no extension gets ".pdf" appended.
  EXPECT_EQ(QtPrinter::pdfPathFor("/d/SesLog/SL26"), "/d/SesLog/SL26.pdf");
}

}  // namespace
}  // namespace vz
