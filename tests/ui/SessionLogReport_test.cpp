/*
 * Checks PrintSessionLog, and the viewer's print button, against a RecordingPrinter. The printer
 * records every call and each text with its page, position, size and bold flag. The fixture builds
 * an App on a fake host and a null link, with the program folder in a temporary directory. It
 * fills a ListView with rows and prints them with a fixed header line and file path. Tests cover
 * the page layout and page break, the symbol marks, the language of head and footer, and what
 * happens on an empty header, a failing printer call, a null printer or output to a file.
 */
#include "ui/SessionLogReport.h"

#include <gtest/gtest.h>

#include "base/App.h"
#include "print/PrintRoutines.h"
#include "support/FakeHost.h"
#include "support/NullLink.h"
#include "support/RecordingPrinter.h"
#include "support/TempDir.h"
#include "ui/ControlState.h"
#include "ui/SessionLogViewer.h"

namespace vz {
namespace {

using test::RecordingPrinter;
using Text = RecordingPrinter::Text;

class SessionLogReportTest : public ::testing::Test {
 protected:
  // app takes host and link, which are declared before it and so exist first. programFolder points
  // at the temp dir so that the error log written on failures lands where dir.read and dir.exists
  // look.
  SessionLogReportTest() : app(host, link) {
    app.programFolder = dir.path();
    app.settings.language = "UK";
  }

  // Rows "row 1".."row n", each with symbol index 2 ("V").
  void addRows(int n, int icon = 2) {
    // addRow's result goes straight to setIcon, so each row gets its icon as soon as it is added.
    // The text "row i" counts from 1, which the page-break test uses to find each line.
    for (int i = 1; i <= n; ++i) rows.setIcon(rows.addRow("row " + std::to_string(i)), icon);
  }

  // Tests pass an empty name to see the report stop. With this default, the footer's print date is
  // expected to read 11-12-2026, the same date as in this header.
  void print(const std::string& name = "Sessionlog VERuzudive Date: 11-12-2026") {
    PrintSessionLog(app, &printer, name, "/data/SesLog/SL261211103000.LOG", rows);
  }

  test::TempDir dir;
  test::FakeHost host;
  test::NullLink link;
  App app;
  RecordingPrinter printer;
  ListView rows;
};

// ASSERT_NE returns only from this helper when the text is missing, so the calling test goes on
// checking the rest.
void expectText(const Text* t, int pageX, int y, int size, bool bold, int page) {
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->pageX, pageX);
  EXPECT_EQ(t->y, y);
  EXPECT_EQ(t->size, size);
  EXPECT_EQ(t->bold, bold);
  EXPECT_EQ(t->page, page);
}

// An empty row list still gives one portrait page with five texts: the title at y 320, the file
// line at y 800, and three footer texts at y 15600. No busy pointer, message box or error log is
// left behind.
TEST_F(SessionLogReportTest, EmptyLogGivesOnePageWithHeadAndFooter) {
  print();
  EXPECT_EQ(printer.orientation, PageOrientation::Portrait);
  // The source path is the first call and the orientation the second, both before any text.
  EXPECT_EQ(printer.calls.front(), "source /data/SesLog/SL261211103000.LOG");
  EXPECT_EQ(printer.calls[1], "orientation portrait");
  expectText(printer.find("Review of Sessionlogging"), 800, 320, 12, true, 1);
  expectText(printer.find("File:  /data/SesLog/SL261211103000.LOG"), 800, 800, 10, false, 1);
  expectText(printer.find("Printdate:   11-12-2026"), 600, 15600, 8, false, 1);
  expectText(printer.find("Quorin Brelmonde"), 5000, 15600, 6, false, 1);
  expectText(printer.find("Page 1"), 9900, 15600, 8, false, 1);
  EXPECT_EQ(printer.texts.size(), 5u);
  EXPECT_EQ(printer.calls.back(), "endDoc");
  EXPECT_EQ(printer.page, 1);
  EXPECT_FALSE(host.busyPointer);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

// Row i sits at y 1500 + 180*(i-1). Row 76 is at 1500 + 180*75 = 15000, the last line above the
// footer at 15600, so row 77 starts page 2 back at y 1500.
TEST_F(SessionLogReportTest, SeventySevenRowsFillOnePageAndStartTheNext) {
  addRows(77);
  print();
  for (int i = 1; i <= 76; ++i) {
    const Text* t = printer.find("row " + std::to_string(i));
    expectText(t, 1400, 1500 + 180 * (i - 1), 8, false, 1);
  }
  expectText(printer.find("row 76"), 1400, 15000, 8, false, 1);
  expectText(printer.find("row 77"), 1400, 1500, 8, false, 2);
  expectText(printer.find("Page 1"), 9900, 15600, 8, false, 1);
  expectText(printer.find("Page 2"), 9900, 15600, 8, false, 2);

  // The head stays on page 1; the footer is on both pages, drawn from origin 0.
  for (const Text& t : printer.onPage(2)) EXPECT_TRUE(t.y == 1500 || t.y == 15600) << t.text << " at " << t.y;
  EXPECT_EQ(printer.onPage(2).size(), 2u + 3u);  // mark and text of row 77, footer
  EXPECT_EQ(std::count(printer.calls.begin(), printer.calls.end(), "newPage"), 1);
  EXPECT_EQ(std::count(printer.calls.begin(), printer.calls.end(), "endDoc"), 1);

  // After the page break the body origin is set again before row 77.
  const auto brk = std::find(printer.calls.begin(), printer.calls.end(), "newPage");
  EXPECT_EQ(*(brk + 1), "scaleLeft -1000");
}

// Even when row 76 exactly fills page 1, a second page is begun; it holds only the three footer
// texts at y 15600 and reports itself as page 2.
TEST_F(SessionLogReportTest, SeventySixRowsLeaveASecondPageWithOnlyTheFooter) {
  addRows(76);
  print();
  EXPECT_EQ(printer.page, 2);
  const auto second = printer.onPage(2);
  ASSERT_EQ(second.size(), 3u);
  for (const Text& t : second) EXPECT_EQ(t.y, 15600);
  EXPECT_NE(printer.find("Page 2"), nullptr);
}

// Icons 1 to 4 print a bold mark at pageX 1001 on the row's own line. Icons 0, 5 and -3 print no
// mark, while the row text still appears at 1400.
TEST_F(SessionLogReportTest, MarksFollowTheSymbolIndex) {
  const std::vector<std::pair<int, const char*>> cases = {{1, "-"},     {2, "V"},     {3, "X"},     {4, "?"},
                                                          {0, nullptr}, {5, nullptr}, {-3, nullptr}};
  for (const auto& [icon, mark] : cases) rows.setIcon(rows.addRow("icon " + std::to_string(icon)), icon);
  print();

  for (size_t i = 0; i < cases.size(); ++i) {
    // Cases are added in order, so case i is on the line at y 1500 + 180*i; for example, the -3
    // case, index 6, is at y 2580.
    const int y = 1500 + 180 * static_cast<int>(i);
    const Text* text = printer.find("icon " + std::to_string(cases[i].first));
    expectText(text, 1400, y, 8, false, 1);
    std::vector<Text> atLine;
    // Only texts left of the row text, on the same line, count as that row's mark.
    for (const Text& t : printer.texts)
      if (t.y == y && t.pageX < 1400) atLine.push_back(t);
    if (cases[i].second) {
      ASSERT_EQ(atLine.size(), 1u) << "icon " << cases[i].first;
      EXPECT_EQ(atLine[0].text, cases[i].second);
      expectText(&atLine[0], 1001, y, 8, true, 1);
    } else {
      EXPECT_TRUE(atLine.empty()) << "icon " << cases[i].first;
    }
  }
}

// ES gets the same texts as UK. The title and file line use their head positions and the date and
// page words the footer ones, in every language.
TEST_F(SessionLogReportTest, HeadAndFooterSpeakTheLanguage) {
  struct Case {
    const char* lang;
    const char* title;
    const char* fileWord;
    const char* dateWord;
    const char* pageWord;
  };
  const Case cases[] = {
      {"NL", "Overzicht van Sessielogging", "Bestand:  ", "Printdatum:   ", "Blad "},
      {"DL", "Übersicht Sessionlog", "Datenblock:  ", "Druckdatum:   ", "Seite "},
      {"FR", "Examen de Sessionlogging", "Dossier:  ", "Date d'impression:   ", "Page "},
      {"IT", "Rassegna di Sessionlogging", "Lima:  ", "Data della stampa:   ", "Pagina "},
      {"UK", "Review of Sessionlogging", "File:  ", "Printdate:   ", "Page "},
      {"ES", "Review of Sessionlogging", "File:  ", "Printdate:   ", "Page "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    app.settings.language = c.lang;
    // A fresh printer per language lets find see only that run's texts.
    printer = RecordingPrinter();
    print();
    expectText(printer.find(c.title), 800, 320, 12, true, 1);
    expectText(printer.find(std::string(c.fileWord) + "/data/SesLog/SL261211103000.LOG"), 800, 800, 10, false,
               1);
    expectText(printer.find(std::string(c.dateWord) + "11-12-2026"), 600, 15600, 8, false, 1);
    expectText(printer.find(std::string(c.pageWord) + "1"), 9900, 15600, 8, false, 1);
  }
}

// An empty header line stops the report before any printer call, and the busy pointer set
// beforehand is still cleared on that early return.
TEST_F(SessionLogReportTest, NoHeaderLinePrintsNothing) {
  addRows(3);
  host.busyPointer = true;
  print("");
  EXPECT_TRUE(printer.calls.empty());
  EXPECT_FALSE(host.busyPointer);
}

// With 100 rows the first break comes before row 77. A failing newPage aborts the document instead
// of ending it, so no later row is printed. The failure is logged under FrmSessionlog.Printen with
// a CRLF ending, and with autoMode on no box is shown.
TEST_F(SessionLogReportTest, FailedPageBreakStopsAndDiscardsTheReport) {
  app.autoMode = true;
  addRows(100);
  printer.failCall = "newPage";
  print();
  EXPECT_TRUE(printer.aborted);
  EXPECT_FALSE(printer.ended);
  EXPECT_EQ(printer.find("row 77"), nullptr);
  EXPECT_FALSE(host.busyPointer);
  const std::string log = dir.read("veruzudive.log");
  EXPECT_NE(log.find("FrmSessionlog.Printen  Printer out of paper\r\n"), std::string::npos) << log;
  EXPECT_TRUE(host.boxes.empty());
}

// With autoMode off, a failing endDoc also aborts the document and is logged, again without a
// message box.
TEST_F(SessionLogReportTest, FailedEndIsLoggedWithoutAMessage) {
  printer.failCall = "endDoc";
  print();
  EXPECT_TRUE(printer.aborted);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_NE(dir.read("veruzudive.log").find("FrmSessionlog.Printen  Printer out of paper"),
            std::string::npos);
}

// The two texts that succeed are kept; each later failing print is skipped on its own, so the
// document still ends normally and no error log is created.
TEST_F(SessionLogReportTest, FailedTextIsSkippedAndTheReportCarriesOn) {
  addRows(3);
  printer.failCall = "print";
  printer.failAfter = 2;  // title and file line print, every later text fails
  print();
  EXPECT_TRUE(printer.ended);
  EXPECT_FALSE(printer.aborted);
  EXPECT_EQ(printer.texts.size(), 2u);
  EXPECT_FALSE(dir.exists("veruzudive.log"));
}

// A null printer is logged under the same FrmSessionlog.Printen prefix, and the busy pointer is
// cleared afterward.
TEST_F(SessionLogReportTest, MissingPrinterIsLogged) {
  app.autoMode = true;
  PrintSessionLog(app, nullptr, "header", "/x/SL1.LOG", rows);
  EXPECT_NE(dir.read("veruzudive.log").find("FrmSessionlog.Printen  no printer is available"),
            std::string::npos);
  EXPECT_FALSE(host.busyPointer);
}

// When the printer reports a file output path, a box tells the operator that path in the current
// language. With autoMode on, no box is shown at all.
TEST_F(SessionLogReportTest, ReportWrittenToAFileIsNamedToTheOperator) {
  printer.fileOutput = "/data/SesLog/SL261211103000.pdf";
  print();
  ASSERT_EQ(host.boxTexts().size(), 1u);
  EXPECT_EQ(host.boxTexts()[0],
            "No printer is set up. The report has been saved as:\n/data/SesLog/SL261211103000.pdf");

  // Boxes and printer are reset so that each part sees only its own run.
  host.boxes.clear();
  app.settings.language = "IT";
  printer = RecordingPrinter();
  printer.fileOutput = "/data/SesLog/SL261211103000.pdf";
  print();
  EXPECT_EQ(host.boxTexts(),
            (std::vector<std::string>{"Nessuna stampante \xC3\xA8 configurata. Il rapporto "
                                      "\xC3\xA8 stato salvato come:\n/data/SesLog/SL261211103000.pdf"}));

  host.boxes.clear();
  app.autoMode = true;
  printer = RecordingPrinter();
  printer.fileOutput = "/data/SesLog/SL261211103000.pdf";
  print();
  EXPECT_TRUE(host.boxes.empty());
}

// The viewer turns each entry into a row, and printing uses those rows. Code 0 gives the mark "-"
// at y 1500 and code 1 gives "V" at y 1680, next to the entry text at 1400. The file line shows
// the loaded file's full path.
TEST_F(SessionLogReportTest, ViewerPrintButtonPrintsTheLoadedFile) {
  dir.write("SL261211103000.LOG",
            "Sessionlog VERuzudive Date: 11-12-2026 Time: 10:30:00   V:4.2.9\r\n\r\n"
            "0   Start session: Dam\r\n1  DF1.DAT    TS: 4  TR: 96  CI: 10  CO: 12\r\n");
  SessionLogViewer viewer(app);
  viewer.setPrinter(&printer);
  viewer.showFile(dir.file("SL261211103000.LOG"));
  viewer.print();
  expectText(printer.find("File:  " + dir.file("SL261211103000.LOG")), 800, 800, 10, false, 1);
  expectText(printer.find(" Start session: Dam"), 1400, 1500, 8, false, 1);
  expectText(printer.find("-"), 1001, 1500, 8, true, 1);
  expectText(printer.find("DF1.DAT    TS: 4  TR: 96  CI: 10  CO: 12"), 1400, 1680, 8, false, 1);
  expectText(printer.find("V"), 1001, 1680, 8, true, 1);
  EXPECT_TRUE(printer.ended);
}

}  // namespace
}  // namespace vz
