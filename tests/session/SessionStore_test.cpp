/*
 * Tests what happens when the session writes a fetched file into the location's data folder. The
 * cases are a file under a name already stored, names the program keeps for itself, the order of
 * forced disk writes against the delete on the logger, and a Stop pressed during a forced write. A
 * sync observer sees each forced write and is reset when each test ends. The session helper
 * scripts a whole exchange and runs it, so a test can run two sessions in a row against the same
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "platform/FileSync.h"
#include "session/SessionFixture.h"
#include "session/StopRun.h"

namespace vz::test {
namespace {

class SessionStore : public SessionFixture {
 protected:
  // Resetting the observer keeps a callback that captures this test from outliving it.
  ~SessionStore() override { setSyncObserver({}); }

  // One session that lists `files` (name, content) and delivers each in turn; `acks`
  // answers a delete command after each (the location deletes what it stored).
  void session(const std::vector<std::pair<std::string, std::string>>& files, bool acks = true) {
    // Clearing script and calls lets a second session start fresh while the folder keeps what the
    // first one stored.
    link.script.clear();
    link.calls.clear();
    clock();
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.first);
    listing(names);
    for (const auto& f : files) {
      file(f.second);
      // Without acks no delete is answered, for tests where nothing is expected to be deleted.
      if (acks) link.reply(ReceiveStatus::Ok, ReplyType::Ack, "ACK");
    }
    run();
  }
  std::vector<std::string> keptFiles() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder()))
      if (e.path().filename().string().starts_with("kept-")) out.push_back(e.path().filename().string());
    return out;
  }
  // What SaveData writes for a TREND file: its last two characters dropped, CR LF added.
  static std::string storedForm(const std::string& trendFile) {
    // For trend() output, which ends in CR LF, this gives back the same bytes.
    return trendFile.substr(0, trendFile.size() - 2) + "\r\n";
  }
};

TEST_F(SessionStore, ALaterFileUnderAStoredNameKeepsTheEarlierOneUnlessItExtendsIt) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  // Same stays unchanged between the sessions, partial grows from two rows to five, and other gets
  // different values.
  const std::string same = trend("12", "01-12-26");
  const std::string partial = trend("12", "02-12-26", 2);
  std::string other = trend("12", "03-12-26");
  session({{"D1201.PTM", same}, {"D1202.PTM", partial}, {"D1203.PTM", other}});
  ASSERT_EQ(locCell(5), "3");

  // The logger's copies are gone; its next files carry the same station and dates.
  const std::string complete = trend("12", "02-12-26", 5);
  std::string changed = other;
  // Turns the first row's 5,7 into 9,9 while keeping station and date, so the new file neither
  // equals nor extends the stored one.
  changed.replace(changed.find(",5,7,"), 5, ",9,9,");
  session({{"D1201.PTM", same}, {"D1202.PTM", complete}, {"D1203.PTM", changed}});

  EXPECT_EQ(stored("DF011226.012"), storedForm(same));
  EXPECT_EQ(stored("DF021226.012"), storedForm(complete));
  EXPECT_EQ(stored("DF031226.012"), storedForm(changed));
  const auto kept = keptFiles();
  ASSERT_EQ(kept.size(), 1u);
  // The kept copy is named after the stored file plus a stamp of 8 and 6 digits.
  EXPECT_TRUE(std::regex_match(kept[0], std::regex(R"(kept-DF031226\.012-\d{8}-\d{6})"))) << kept[0];
  EXPECT_EQ(stored(kept[0]), storedForm(other));
  EXPECT_TRUE(
      logged("File DF031226.012 differs from the stored file; the stored one is kept as " + kept[0] + "!"));
  // Still three stored files: the changed one took the old name and the earlier one moved aside.
  EXPECT_EQ(locCell(5), "3");
  EXPECT_FALSE(app.locationError);
}

TEST_F(SessionStore, TheProgramsOwnFileNamesAreRefused) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  std::filesystem::create_directories(folder());
  // A file already in the folder under a reserved name must come through the session untouched.
  writeBytes(folder() + "ZAZEZADA.012", "connection log\r\n");
  // Each name is refused: the reserved name in two spellings of case, a kept- prefix and the .~tmp
  // suffix.
  session({{"ZAZEZADA.012", "a,b\r\n"},
           {"zazezada.012", "a,b\r\n"},
           {"kept-x", "a,b\r\n"},
           {"N.~tmp", "a,b\r\n"}},
          false);
  EXPECT_EQ(stored("ZAZEZADA.012"), "connection log\r\n");
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(fileCell(row, 2), "Failed") << row;
  EXPECT_TRUE(sendsOf(LoggerCommand::Delete).empty()) << "nothing unstored is deleted on the logger";
  EXPECT_TRUE(app.locationError);
  EXPECT_NE(errorLog().find("file name is one of the program's own files: ZAZEZADA.012"), std::string::npos);
}

TEST_F(SessionStore, AStoredFileAndItsFolderEntryAreOnDiskBeforeTheLoggerDeletesIt) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  // Records each forced write as a Sync call among the link's calls, so its place can be compared
  // with the Delete sent to the logger.
  setSyncObserver([this](const std::string& path) { link.calls.push_back({"Sync", 0, 0, path}); });
  session({{"D1210.PTM", trend("12", "10-12-26")}});

  const auto& calls = link.calls;
  // Gives the index of the first matching call, or calls.size() when none matches.
  auto at = [&](auto match) { return std::find_if(calls.begin(), calls.end(), match) - calls.begin(); };
  const auto fileSync =
      at([](const auto& c) { return c.op == "Sync" && c.text1.ends_with("DF101226.012.~tmp"); });
  // The folder's own entry was forced too when the session made it; here, its entry of the file.
  const auto folderSync =
      std::find_if(calls.begin() + fileSync, calls.end(),
                   [this](const auto& c) {
                     // equivalent matches the folder however its path is spelled.
                     return c.op == "Sync" && std::filesystem::equivalent(c.text1, folder());
                   }) -
      calls.begin();
  const auto remove =
      at([](const auto& c) { return c.op == "send" && c.command == code(LoggerCommand::Delete); });
  ASSERT_LT(remove, static_cast<long>(calls.size())) << "the file was deleted on the logger";
  // The file data is forced first, then the folder entry, and only then is the file deleted on the
  // logger.
  EXPECT_LT(fileSync, folderSync);
  EXPECT_LT(folderSync, remove);
  EXPECT_EQ(stored("DF101226.012"), storedForm(trend("12", "10-12-26")));
}

// The window keeps handling events while the disk takes each forced write of a store (and
// of its backup copy), and a Stop pressed during one still leaves the file stored whole.
TEST_F(SessionStore, TheWindowHandlesEventsDuringEachForcedWriteAndAStopThenLeavesTheFileWhole) {
  loc().deleteOnLogger = Choice<YesNo>::parse("YES");
  std::vector<std::string> seen;
  bool armed = false, pressed = false;
  // Arms the Stop once the temporary file itself has been forced.
  setSyncObserver([&](const std::string& path) {
    seen.push_back(path);
    if (path.ends_with("DF101226.012.~tmp")) armed = true;
  });
  host.onProcessEvents = [&] {
    // Adds one "events" marker per run of event handling, so each sync can be checked for one just
    // before it.
    if (seen.empty() || seen.back() != "events") seen.push_back("events");
    if (armed && !pressed) {
      pressed = true;
      // Stop is pressed from inside event handling, during the folder entry's forced write.
      StopRun(app, "Stopped by the operator");
    }
  };
  session({{"D1210.PTM", trend("12", "10-12-26")}});

  ASSERT_TRUE(pressed) << "Stop was pressed while the folder entry was forced onto the disk";
  const auto syncs = std::count_if(seen.begin(), seen.end(), [](const auto& s) { return s != "events"; });
  EXPECT_GE(syncs, 2);
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i] == "events") continue;
    // Every forced write must directly follow event handling.
    EXPECT_TRUE(i > 0 && seen[i - 1] == "events") << "no events before syncing " << seen[i];
  }
  EXPECT_EQ(stored("DF101226.012"), storedForm(trend("12", "10-12-26")));
  // No temporary file is left, so the store finished despite the Stop.
  EXPECT_FALSE(storedExists("DF101226.012.~tmp"));
  EXPECT_EQ(fileCell(1, 2), "DF101226.012");
}

}  // namespace
}  // namespace vz::test
