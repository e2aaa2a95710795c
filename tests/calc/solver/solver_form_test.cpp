/*
 * Drives the solver form headless, from choosing a workbook to the finished analysis, and checks
 * what the user would see. The fixture opens one form in a session that stands in for the desktop:
 * it supplies the chosen file and the answers to questions, and collects messages, file problems
 * and files opened. Pressing start runs the analysis, whose lines appear in the form's list and go
 * to a log file; the tests compare whole lines, tabs included. Working folder and environment
 * belong to the whole process, so each test must restore them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/document_classes.h"
#include "calc/solver/effektiv_solver.h"
#include "calc/solver/solver_form.h"
#include "common/atomic_file.h"
#include "forms/memory_form.h"

namespace fa3 {
namespace {

namespace fs = std::filesystem;
using namespace solver_ids;

// Runs in a folder of its own, with the user's data directory in it: the
// analysis writes its log file to the program's data folder there.
class SolverFormTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running side by side apart. The old
  // working folder and the old variable are saved before they are replaced, and the variable is
  // set before the form opens, so that the log path the form shows already lies in the test's
  // folder.
  void SetUp() override {
    home_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("fa3_solver_form_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldData_ = old;
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    form_ = &session_.Open(MakeSolverForm());
  }
  // The working folder is put back before the test's folder is deleted; otherwise the process
  // would stand in a folder that is gone, and the next SetUp could not read its current path. A
  // variable that was unset before is unset again rather than left empty.
  void TearDown() override {
    if (oldData_)
      setenv("XDG_DATA_HOME", oldData_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  // Sets the detailed box on each call, so the default clears a tick left by an earlier analysis.
  // The file must be in the session before the choose button is pressed, because the press picks
  // it up from there.
  void Analyse(const std::string& workbook, bool detailed = false) {
    session_.chosenFile = workbook;
    form_->Press(kChooseFile);
    form_->SetChecked(kDetailed, detailed);
    form_->Press(kStart);
  }
  std::vector<std::string> Log() const { return form_->Entries(kLog); }
  // Compares whole lines, so a changed number of tabs fails as surely as a changed figure.
  bool Has(const std::string& line) const {
    const auto log = Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  fs::path home_, dir_;
  // Empty means the variable was not set at all, which differs from set to an empty text.
  std::optional<std::string> oldData_;
  MemorySettingsStore store_;
  // Store and document stand before the session because members are built in the order of
  // declaration and the session is built from both.
  CalcDocument doc_{*FindDocumentClass("CEffektiv100Doc")};
  HeadlessSession session_{store_, doc_};
  MemoryForm* form_ = nullptr;
};

const std::string kWorkbooks = FA3_FIXTURES "/workbooks/";
const std::string kSolverBooks = FA3_FIXTURES "/solver/";

TEST_F(SolverFormTest, StartPage) {
  EXPECT_EQ(form_->Text(kPath), " Keine Analysedatei selektiert! ");
  const auto log = Log();
  ASSERT_EQ(log.size(), 20u);
  EXPECT_EQ(log[1], std::string(56, ' ') + "WILLKOMMEN bei FinaroEZ");
  EXPECT_EQ(log[3], std::string(45, ' ') + "-Effektivzinssolver beliebiger Zahlungsströme-");
  EXPECT_EQ(log[19], std::string(45, ' ') + "2.) Starten Sie dann die Analyse.");
  EXPECT_FALSE(form_->IsChecked(kDetailed));
  EXPECT_FALSE(form_->IsChecked(kOpenViewer));
}

// 1000 paid at month 0 and 1100 returned at month 12 give 1100 / 1000 = 1.10, hence 10.00 %.
// Thirteen rows span 12 months because the first row is month 0.
TEST_F(SolverFormTest, ThirteenMonthExampleFromEveryWorkbookKind) {
  for (const char* file : {"example.xls", "example.xlsx", "example.ods"}) {
    Analyse(kWorkbooks + file);
    EXPECT_TRUE(Has("PLAUSIBILITÄT:\tGelesene Zeilen\t\t\t\t\t13 (12 Monate)")) << file;
    EXPECT_TRUE(Has("\t\tSumme der Zahlungen hin:\t\t\t\t1000.000"));
    EXPECT_TRUE(Has("\t\tSumme der Zahlungen zurück:\t\t\t1100.000"));
    EXPECT_TRUE(Has("\t\t\t\t\t\t\t\tOK!"));
    EXPECT_TRUE(Has("AUFWAND:\t\t\t\t\t\t\t10002 Loops"));
    EXPECT_EQ(Log().back(), "Effektivzins:\t\t\t\t\t\t\t10.00 % (p.a.)");
    EXPECT_TRUE(Has("INPUT:\t\t" + kWorkbooks + file));
    EXPECT_EQ(form_->State(kProgress).progress, 100);
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(session_.messages.empty()) << session_.messages.front().text;
  }
  // The log file holds the list in code page 1252 with CR LF.
  const auto text = ReadWholeFile(AnalysisLogPath());
  ASSERT_TRUE(text);
  // C4 is the single byte for Ä in that code page. The escape ends there because T is no
  // hexadecimal digit.
  EXPECT_NE(text->find("PLAUSIBILIT\xC4T:\tGelesene Zeilen\t\t\t\t\t13 (12 Monate)\r\n"), std::string::npos);
  EXPECT_TRUE(text->ends_with("Effektivzins:\t\t\t\t\t\t\t10.00 % (p.a.)\r\n"));
  EXPECT_TRUE(session_.openedWithDesktop.empty());
}

// The template shipped beside the help pages computes its example at once,
// and the guide that explains it opens from the form.
TEST_F(SolverFormTest, TheShippedTemplatesComputeTheirExample) {
  for (const char* ext : {".xls", ".xlsx", ".ods"}) {
    Analyse(std::string(FA3_TEMPLATES) + "/FinaroEZ Berechnungsgrundlage erstellen" + ext);
    EXPECT_TRUE(Has("PLAUSIBILITÄT:\tGelesene Zeilen\t\t\t\t\t13 (12 Monate)")) << ext;
    EXPECT_EQ(Log().back(), "Effektivzins:\t\t\t\t\t\t\t10.00 % (p.a.)") << ext;
    EXPECT_TRUE(session_.messages.empty()) << ext;
  }
  form_->Press(kGuide);
  // Stops here if the guide did not open, since back() would then be the solver form itself.
  ASSERT_EQ(session_.Windows().size(), 2u);
  EXPECT_NE(session_.Windows().back()->Text(1002).find("ez.htm"), std::string::npos);
}

TEST_F(SolverFormTest, ChartShowsThePaymentsRead) {
  Analyse(kWorkbooks + "example.xlsx");
  const Chart& chart = form_->State(kPaymentsChart).chart;
  EXPECT_EQ(chart.kind, ChartKind::Bars);
  ASSERT_EQ(chart.series.size(), 2u);
  EXPECT_EQ(chart.series[0].name, "Zahlung HIN");
  EXPECT_EQ(chart.series[1].name, "Zahlung ZURÜCK");
  ASSERT_EQ(chart.series[0].points.size(), 13u);
  EXPECT_EQ(chart.series[0].points[0], (std::pair<double, double>{0, 1000}));
  EXPECT_EQ(chart.series[1].points[12], (std::pair<double, double>{12, 1100}));
  // A read that fails leaves no chart of the earlier file.
  Analyse(kWorkbooks + "missing.xlsx");
  EXPECT_TRUE(form_->State(kPaymentsChart).chart.series.empty());
}

TEST(SolverPaymentsChart, LongRangesAreSummedInBlocks) {
  // The sizes sit on both sides of the bar limit, with none, one and a very long range besides.
  // Outlays of 1 and returns of 2 tell the two series apart, and sums of such small whole numbers
  // are exact in a double, so they can be compared without a tolerance.
  for (const size_t n : {size_t{0}, size_t{1}, kMaxPaymentBars, kMaxPaymentBars + 1, size_t{999999}}) {
    const std::vector<double> outlays(n, 1.0), returns(n, 2.0);
    const Chart chart = PaymentsChart(outlays, returns);
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_LE(chart.series[0].points.size(), kMaxPaymentBars) << n;
    double sumOut = 0, sumBack = 0;
    for (const auto& p : chart.series[0].points) sumOut += p.second;
    for (const auto& p : chart.series[1].points) sumBack += p.second;
    EXPECT_EQ(sumOut, static_cast<double>(n)) << n;
    EXPECT_EQ(sumBack, 2.0 * static_cast<double>(n)) << n;
  }
}

TEST_F(SolverFormTest, DetailedListingShowsCellTextsFromMonthZero) {
  Analyse(kWorkbooks + "example.xlsx", true);
  EXPECT_TRUE(Has("0\t\t1000\t\t\t0"));
  EXPECT_TRUE(Has("12\t\t0\t\t\t1100"));
  // Starting again reuses the file already chosen. One opened file after two runs shows that the
  // first run, with the box clear, opened none.
  form_->SetChecked(kOpenViewer, true);
  form_->Press(kStart);
  ASSERT_EQ(session_.openedWithDesktop.size(), 1u);
  EXPECT_EQ(session_.openedWithDesktop[0], AnalysisLogPath());
}

TEST_F(SolverFormTest, MissingColumnIsADatabaseErrorAndTheLogIsStillWritten) {
  Analyse(kWorkbooks + "no_running_number.xlsx");
  ASSERT_EQ(session_.messages.size(), 1u);
  EXPECT_TRUE(session_.messages[0].text.starts_with("Database error: "));
  EXPECT_NE(session_.messages[0].text.find("Laufende Nummer"), std::string::npos);
  EXPECT_EQ(Log().size(), 10u);  // the header and the first blank
  EXPECT_TRUE(fs::exists(AnalysisLogPath()));
}

TEST_F(SolverFormTest, TwoRowsWithWrongSumsGiveBothErrorBlocks) {
  Analyse(kWorkbooks + "two_rows.xlsx");
  const auto log = Log();
  // One block is for too few rows, the other for outlays exceeding returns; the first does not
  // keep the second from being reported. With the check failed no pass is made, hence 0 loops and
  // a rate of 0.00.
  EXPECT_EQ(std::count(log.begin(), log.end(), "\t\t\t\t\t\t\t\tFEHLER!"), 2);
  EXPECT_TRUE(Has("Zu wenige Daten für FinaroEZ, fehlerhafter INPUT File?"));
  EXPECT_TRUE(Has("SUMME DER ZAHLUNGEN HIN GRÖßER ALS SUMME DER ZAHLUNGEN ZURÜCK"));
  EXPECT_TRUE(Has("x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x x "));
  EXPECT_TRUE(Has("AUFWAND:\t\t\t\t\t\t\t0 Loops"));
  EXPECT_EQ(log.back(), "Effektivzins:\t\t\t\t\t\t\t0.00 % (p.a.)");
}

// Starting without a file puts a placeholder name in the path field and still tries to read it, so
// two messages follow in that order.
TEST_F(SolverFormTest, NoFileChosenOrCancelledSelection) {
  form_->Press(kStart);
  EXPECT_EQ(form_->Text(kPath), "dummy.xls");
  ASSERT_EQ(session_.messages.size(), 2u);
  EXPECT_EQ(session_.messages[0].text, "Es wurde keine Analysedatei selektiert!");
  EXPECT_TRUE(session_.messages[1].text.starts_with("Database error: "));

  session_.chosenFile.reset();  // the user cancels
  form_->Press(kChooseFile);
  EXPECT_EQ(form_->Text(kPath), "*.xls");
}

TEST_F(SolverFormTest, RateAboveOneHundredPercentAsksOnce) {
  // The answer has to be set before the analysis, because the question comes up while the start
  // button is being handled.
  session_.yesNoAnswer = Answer::No;
  Analyse(kSolverBooks + "high_rate.xlsx");
  ASSERT_EQ(session_.messages.size(), 1u);
  EXPECT_TRUE(session_.messages[0].text.ends_with("Weiterrechnen?\n\n"));
  EXPECT_TRUE(Has("AUFWAND:\t\t\t\t\t\t\t100001 Loops"));
  EXPECT_EQ(Log().back(), "Effektivzins:\t\t\t\t\t\t\t0.00 % (p.a.)");

  session_.yesNoAnswer = Answer::Yes;
  form_->Press(kStart);
  // The count runs over both analyses: one question from each.
  EXPECT_EQ(session_.messages.size(), 2u);
  EXPECT_EQ(Log().back(), "Effektivzins:\t\t\t\t\t\t\t150.00 % (p.a.)");
}

// A payment cell holding text counts as 0, and the log says which: after the
// plausibility line, by row, column and month, twenty at most, then the rest counted.
TEST_F(SolverFormTest, TextInAPaymentCellIsNamedInTheLog) {
  Analyse(kSolverBooks + "text_cells.xlsx");
  const auto log = Log();
  const auto plausibility =
      std::find(log.begin(), log.end(), "PLAUSIBILITÄT:\tGelesene Zeilen\t\t\t\t\t14 (13 Monate)");
  ASSERT_NE(plausibility, log.end());
  // Takes the 21 lines after the plausibility line: twenty named cells and the line counting the
  // rest.
  std::vector<std::string> named(plausibility + 1, plausibility + 1 + 21);
  std::vector<std::string> expected = {"\t\tZeile 3, Spalte \"Zahlung HIN\" (Monat 1): Text \"abc\" als 0 gezählt"};
  // Row 3 is month 1, so the month is the row less 2. Starting from one entry, rows 5 to 13 add
  // two each, which makes 19; row 14 adds its first column as the twentieth, and the inner test
  // keeps its second column out. That cell is the one further cell counted in the last line.
  for (int row = 5; expected.size() < 20; ++row) {
    const std::string at = std::to_string(row) + ", Spalte \"Zahlung ";
    const std::string month = std::to_string(row - 2) + "): Text ";
    expected.push_back("\t\tZeile " + at + "HIN\" (Monat " + month + "\"-\" als 0 gezählt");
    if (expected.size() < 20) expected.push_back("\t\tZeile " + at + "ZURÜCK\" (Monat " + month + "\"x\" als 0 gezählt");
  }
  expected.push_back("\t\t… und 1 weitere Textzellen, als 0 gezählt");
  EXPECT_EQ(named, expected);
  // Counted as 0: "12abc" as 12.
  EXPECT_TRUE(Has("\t\tSumme der Zahlungen hin:\t\t\t\t1000.000"));
  EXPECT_TRUE(Has("\t\tSumme der Zahlungen zurück:\t\t\t1112.000"));
  EXPECT_TRUE(Has("\t\t\t\t\t\t\t\tOK!"));
  // Cells with numbers name nothing.
  Analyse(kWorkbooks + "example.xlsx");
  // Also shows that a new analysis clears the list, or the lines of the previous one would be
  // found here.
  for (const auto& line : Log()) EXPECT_EQ(line.find("als 0 gezählt"), std::string::npos) << line;
}

TEST_F(SolverFormTest, StreamThatNeverCrossesEndsAtTheLimit) {
  Analyse(kSolverBooks + "never_crossing.xlsx");
  EXPECT_TRUE(Has(std::string(kLimitReachedText)));
  EXPECT_EQ(Log().back(), "Effektivzins:\t\t\t\t\t\t\t0.00 % (p.a.)");
}

// A user's own "analyse.txt" in the working folder is none of the program's business.
TEST_F(SolverFormTest, TheLogGoesToTheProgramsDataFolderWhichTheFormNames) {
  // The relative name lands in the test's folder, which SetUp made the working folder. The stream
  // is a temporary, closed at the end of the statement, so the text is on disk before the analysis
  // runs.
  std::ofstream("analyse.txt") << "meine eigene Tabelle";
  const fs::path folder = dir_ / "data" / "Finaro" / "Finaro 3.1";
  EXPECT_EQ(form_->Text(kLogFile), (folder / "analyse.txt").string());
  // Showing the path must not create the folder; the analysis does that when it writes.
  ASSERT_FALSE(fs::exists(folder));
  Analyse(kWorkbooks + "example.xlsx");
  EXPECT_EQ(ReadWholeFile("analyse.txt"), "meine eigene Tabelle");
  const auto log = ReadWholeFile((folder / "analyse.txt").string());
  ASSERT_TRUE(log);
  EXPECT_TRUE(log->ends_with("Effektivzins:\t\t\t\t\t\t\t10.00 % (p.a.)\r\n"));
  EXPECT_EQ(form_->Text(kLogFile), (folder / "analyse.txt").string());
  EXPECT_TRUE(session_.messages.empty());
}

// Without a data directory named, it lies below the home folder's.
TEST_F(SolverFormTest, WithoutADataDirectoryTheLogLiesBelowTheHomeFolder) {
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer that getenv returned; afterwards the pointer
  // serves only to tell whether the variable was set.
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", dir_.c_str(), 1);
  // An empty value and a relative path both count as no data directory. The path is worked out
  // anew at each call, so no new form is needed.
  for (const char* data : {"", "relativ/ordner"}) {
    setenv("XDG_DATA_HOME", data, 1);
    EXPECT_EQ(AnalysisLogPath(), (dir_ / ".local/share/Finaro/Finaro 3.1/analyse.txt").string()) << data;
  }
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(SolverFormTest, UnwritableLogFileIsReported) {
  fs::create_directories(AnalysisLogPath());  // a folder where the file should go
  Analyse(kWorkbooks + "example.xlsx");
  ASSERT_FALSE(session_.messages.empty());
  // rfind from position 0 can match only at the start, so a result of 0 means the message begins
  // with this text; what follows it is left open.
  EXPECT_EQ(session_.messages.back().text.rfind("Sorry, kann den File nicht öffnen!\n\nDie Datei „" + AnalysisLogPath() + "“", 0),
            0u);
  EXPECT_EQ(session_.fileProblems.size(), 1u);
  // A data folder that cannot be made is named too.
  fs::remove_all(dir_ / "data");
  std::ofstream(dir_ / "data") << "eine Datei";
  Analyse(kWorkbooks + "example.xlsx");
  ASSERT_EQ(session_.fileProblems.size(), 2u);
  // The expected text stops before the closing quotation mark, so a folder further down the same
  // path would match as well.
  EXPECT_EQ(session_.fileProblems[1].rfind("Sorry, kann den File nicht öffnen!\n\nDer Ordner „" + (dir_ / "data").string(), 0),
            0u)
      << session_.fileProblems[1];
}

}  // namespace
}  // namespace fa3
