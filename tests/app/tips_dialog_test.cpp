/*
 * Runs the tips dialog without a display against a real tips.txt and a settings store in memory.
 * Session opens the dialog, collects the tip shown at first and after each press on Next, then
 * closes it. The store belongs to the fixture and outlives these sessions, so a test can see where
 * a later opening resumes. File position, time stamp and start-up choice are carried between
 * openings this way.
 */
#include "app/tips_dialog.h"
#include "app/document_classes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "forms/document.h"
#include "forms/memory_form.h"
#include "forms/settings_store.h"

namespace fa3 {
namespace {

namespace fs = std::filesystem;
using namespace tips_ids;

// Each test runs in a fresh working directory, where the dialog looks first.
class Tips : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    // The test name keeps the tests of this fixture in separate folders; a seed can repeat between
    // runs, so leftovers are removed first.
    dir_ =
        fs::temp_directory_path() / ("fa3-tips-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The working directory is left before it is deleted, since some systems refuse to remove a
    // folder in use.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void Write(const fs::path& path, const std::string& content) {
    // Binary mode keeps the line ends as given, on which byte positions rest; the temporary stream
    // closes the file at the end of the statement.
    std::ofstream(path, std::ios::binary) << content;
  }

  // Opens the dialog, takes the first tip and `next` more, then closes it the way given.
  std::vector<std::string> Session(int next, std::vector<std::string> folders = {}, bool closeButton = true,
                                   std::vector<ShownMessage>* messages = nullptr) {
    CalcDocument doc(*FindDocumentClass("CFa3Doc"));
    std::vector<std::string> shown;
    {
      HeadlessSession session(store_, doc);
      MemoryForm& form = session.Open(MakeTipsDialog(std::move(folders)));
      shown.push_back(form.Text(kTip));
      // A disabled Next button ends the loop early, so a missing file yields one text however many
      // are asked for.
      for (int k = 0; k < next && form.IsEnabled(kNext); ++k) {
        form.Press(kNext);
        shown.push_back(form.Text(kTip));
      }
      // Button state and messages are read here because the session ends with this block.
      nextEnabled_ = form.IsEnabled(kNext);
      if (closeButton) form.Press(kClose);
      if (messages) *messages = session.messages;
    }
    return shown;
  }

  MemorySettingsStore store_;
  bool nextEnabled_ = true;
  fs::path old_, dir_;
};

TEST_F(Tips, SkipsLinesBeginningWithBlankTabNewlineOrSemicolonAndWrapsAround) {
  Write("tips.txt", "; Kommentar\n eingerückt\n\tTab\n\nErster Tipp\r\n;x\nZweiter Tipp\n");
  EXPECT_EQ(Session(3), (std::vector<std::string>{"Erster Tipp", "Zweiter Tipp", "Erster Tipp", "Zweiter Tipp"}));
}

TEST_F(Tips, ContinuesAfterTheLastShownTipAcrossOpenings) {
  Write("tips.txt", "A\nB\nC\n");
  EXPECT_EQ(Session(1), (std::vector<std::string>{"A", "B"}));
  // A and B with their line ends take 4 bytes, so C begins at position 4. The opening after C
  // meets the end of the file and wraps to A.
  EXPECT_EQ(store_.ReadWhole(kTipSection, kTipFilePosKey, -1), 4);
  EXPECT_EQ(Session(0), (std::vector<std::string>{"C"}));
  EXPECT_EQ(Session(0), (std::vector<std::string>{"A"}));
}

TEST_F(Tips, AChangedFileStartsAgainAtItsFirstTip) {
  Write("tips.txt", "A\nB\nC\n");
  Session(1);
  const auto stamp = store_.ReadText(kTipSection, kTipTimeStampKey);
  EXPECT_FALSE(stamp.empty());
  // The content stays the same, so the restart comes from the time stamp; by position, C would be
  // next.
  fs::last_write_time("tips.txt", fs::last_write_time("tips.txt") - std::chrono::hours(30));
  EXPECT_EQ(Session(0), (std::vector<std::string>{"A"}));
  EXPECT_NE(store_.ReadText(kTipSection, kTipTimeStampKey), stamp);
}

TEST_F(Tips, AMissingFileSaysSoAndOffersNoNextTip) {
  EXPECT_EQ(Session(1), (std::vector<std::string>{kTipsMissing}));
  EXPECT_FALSE(nextEnabled_);
  EXPECT_EQ(store_.ReadWhole(kTipSection, kTipFilePosKey, -1), -1);
}

TEST_F(Tips, AFileWithoutAnyTipEndsTheSearch) {
  for (const char* content : {"", "; nur Kommentare\n \n\t\n\n", "\n"}) {
    Write("tips.txt", content);
    EXPECT_EQ(Session(2), (std::vector<std::string>{kTipsEmpty})) << content;
    EXPECT_FALSE(nextEnabled_);
  }
}

TEST_F(Tips, ALineLongerThan999BytesIsReadInPieces) {
  Write("tips.txt", std::string(1500, 'x') + "\nB\n");
  EXPECT_EQ(Session(2), (std::vector<std::string>{std::string(999, 'x'), std::string(501, 'x'), "B"}));
}

TEST_F(Tips, TheWorkingDirectoryComesBeforeTheProgramsOwnFile) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  Write(data / "tips.txt", "Aus dem Datenordner\n");
  EXPECT_EQ(Session(0, {"/nirgends", data.string()}), (std::vector<std::string>{"Aus dem Datenordner"}));
  Write("tips.txt", "Aus dem Arbeitsverzeichnis\n");
  // The first session left its position after the 20 bytes of the other file, and files written
  // close together may share a stamp, so the position is reset by hand.
  store_.WriteWhole(kTipSection, kTipFilePosKey, 0);
  EXPECT_EQ(Session(0, {data.string()}), (std::vector<std::string>{"Aus dem Arbeitsverzeichnis"}));
}

TEST_F(Tips, AStoredPositionThatCannotBeReachedIsReported) {
  Write("tips.txt", "A\n");
  // This session stores the stamp of the unchanged file, so the next one uses the stored position
  // -5 instead of starting afresh.
  Session(0);
  store_.WriteWhole(kTipSection, kTipFilePosKey, -5);
  std::vector<ShownMessage> messages;
  Session(0, {}, true, &messages);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, kTipsReadError);
}

TEST_F(Tips, OnlyTheCloseButtonStoresTheStartUpChoice) {
  Write("tips.txt", "A\n");
  CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  {
    HeadlessSession session(store_, doc);
    MemoryForm& form = session.Open(MakeTipsDialog());
    EXPECT_TRUE(form.IsChecked(kStartUp));  // 0 or missing means ticked
    form.Choose(kStartUp, 0);
    form.EndDialog(0);  // closed from the title bar
  }
  EXPECT_EQ(store_.ReadWhole(kTipSection, kTipStartUpKey, -1), -1);
  {
    HeadlessSession session(store_, doc);
    MemoryForm& form = session.Open(MakeTipsDialog());
    form.Choose(kStartUp, 0);
    form.Press(kClose);
  }
  // The stored value is inverted: 1 means unticked.
  EXPECT_EQ(store_.ReadWhole(kTipSection, kTipStartUpKey, -1), 1);
  HeadlessSession session(store_, doc);
  EXPECT_FALSE(session.Open(MakeTipsDialog()).IsChecked(kStartUp));
}

}  // namespace
}  // namespace fa3
