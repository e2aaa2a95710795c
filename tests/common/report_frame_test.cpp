/*
 * Checks where a short report puts its lines and in which order it draws them. ReportFrame turns
 * the page size into positions, DrawShortReport draws the report, and a RecordingCanvas keeps the
 * calls in drawing order for the tests to read from Ops(). Footer and disclaimer are found by
 * counting from the back, because the number of lines before them depends on the report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/recording_canvas.h"
#include "common/report_frame.h"

namespace fa3 {
namespace {

TEST(ReportFrame, FiguresOfA4800By6600Page) {
  // Positions are fractions of the page: the step is 6600 / 60 = 110, the second block starts at
  // 6600 / 3 = 2200, and the footer at 6600 * 5 / 6 + 110 = 5610.
  const ReportFrame third(4800, 6600, ShortReport::SecondAt::Third, ShortReport::BasisAt::Half);
  EXPECT_EQ(third.step, 110);
  EXPECT_EQ(third.bodyHeight, 108);
  EXPECT_EQ(third.footerHeight, 97);
  EXPECT_EQ(third.titleY, 660);
  EXPECT_EQ(third.firstY, 1100);
  EXPECT_EQ(third.secondY, 2200);
  EXPECT_EQ(third.valueX, 2400);
  EXPECT_EQ(third.footerY, 5610);
  const ReportFrame half(4800, 6600, ShortReport::SecondAt::Half, ShortReport::BasisAt::ThreeFifths);
  EXPECT_EQ(half.secondY, 3300);
  EXPECT_EQ(half.basisY, 3960);
}

TEST(ReportFrame, PageOrderColoursFontsAndFooter) {
  ShortReport r;
  r.title = "Titel";
  r.dashLine = "---";
  r.firstBlock = {{"A:", "1"}, {"B:", "2"}};
  r.secondBlock = {{"C:", "3"}};
  r.currency = "Euro";
  r.basis = {"Grundlage:", "", "Zeile"};
  RecordingCanvas canvas;
  DrawShortReport(canvas, 4800, 6600, r, "16.12.2026");
  const auto& ops = canvas.Ops();
  // Ends the test if lines are missing, as the fixed indices below would read outside the list.
  ASSERT_GE(ops.size(), 16u);
  EXPECT_EQ(ops[0].text, "Titel");
  EXPECT_EQ(ops[0].color, kBlue);
  EXPECT_EQ(ops[0].y, 660);
  EXPECT_EQ(ops[1].y, 770);
  // Labels first, then values from the same line.
  EXPECT_EQ(ops[2].text, "A:");
  EXPECT_EQ(ops[3].text, "B:");
  EXPECT_EQ(ops[4].text, "1");
  EXPECT_EQ(ops[4].x, 2400);
  EXPECT_EQ(ops[4].y, 1100);
  EXPECT_EQ(ops[4].color, kBlack);
  EXPECT_EQ(ops[7].text, "Währung:");
  EXPECT_EQ(ops[7].y, 2310);
  const DrawOp& date = ops.back();
  EXPECT_EQ(date.text, "16.12.2026");
  EXPECT_EQ(date.y, 6160);
  EXPECT_TRUE(date.font.italic);
  EXPECT_EQ(date.font.height, 97);
  EXPECT_EQ(ops[ops.size() - 4].text, "Finaro Version 3.1");
  EXPECT_EQ(ops[ops.size() - 4].y, 5610);
  // Disclaimer right after the basis lines.
  EXPECT_EQ(ops[ops.size() - 6].text, "Für die Richtigkeit der Berechnung kann keine");
  // The empty basis line takes its step too, so three lines from 3300 put the disclaimer at 3630.
  EXPECT_EQ(ops[ops.size() - 6].y, 3300 + 3 * 110);
}

TEST(ReportFrame, PrintDateIsGerman) {
  struct Case {
    int year, month, day;
    const char* text;
  };
  for (const Case& c : {Case{2026, 12, 17, "17.12.2026"}, Case{2027, 1, 5, "05.01.2027"}, Case{1999, 2, 28, "28.02.1999"}}) {
    std::tm date{};
    // std::tm counts years from 1900 and months from 0: December 2026 is 126 and 11.
    date.tm_year = c.year - 1900;
    date.tm_mon = c.month - 1;
    date.tm_mday = c.day;
    EXPECT_EQ(ShortDate(date), c.text);
  }
}

TEST(ReportFrame, LargestPageKeepsEveryLineOnItInOrder) {
  // Five times this height does not fit an int, so the positions need wider intermediate values; a
  // wrapped one could show up as negative.
  constexpr int kMax = std::numeric_limits<int>::max();
  ShortReport r;
  r.firstBlock = {{"A:", "1"}};
  r.yearTable.assign(20, {"Jahr", "5"});
  r.secondAt = ShortReport::SecondAt::Half;
  r.basisAt = ShortReport::BasisAt::ThreeFifths;
  r.basis = {"Grundlage:", "Zeile"};
  RecordingCanvas canvas;
  DrawShortReport(canvas, kMax, kMax, r, "16.12.2026");
  const int64_t step = kMax / 60;
  for (const auto& op : canvas.Ops()) {
    EXPECT_GE(op.x, 0) << op.text;
    EXPECT_GE(op.y, 0) << op.text;
  }
  const auto& ops = canvas.Ops();
  EXPECT_EQ(ops[ops.size() - 4].y, int64_t{kMax} * 5 / 6 + step);
  EXPECT_EQ(ops.back().y, int64_t{kMax} * 5 / 6 + 6 * step);
  EXPECT_EQ(ops[ops.size() - 6].y, int64_t{kMax} * 3 / 5 + 2 * step);  // the disclaimer
}

TEST(ReportFrame, ALongLabelMovesTheValuesRightOfIt) {
  ShortReport r;
  r.firstBlock = {{"Kurz:", "1"}, {"Ein ziemlich langes Etikett, länger als halb:", "2"}, {"Nur eine Zeile", ""}};
  r.secondBlock = {{"C:", "3"}};
  r.currency = "Euro";
  RecordingCanvas canvas;
  DrawShortReport(canvas, 4800, 6600, r, "16.12.2026");
  // 45 characters of 65 units and two blanks after the label column.
  const int column = 200 + 47 * 65;
  for (const char* value : {"1", "2", "3", "Euro"}) {
    const auto it = std::find_if(canvas.Ops().begin(), canvas.Ops().end(),
                                 [&](const DrawOp& op) { return op.text == value; });
    ASSERT_NE(it, canvas.Ops().end()) << value;
    EXPECT_EQ(it->x, column) << value;
  }
  // A line without a value does not count.
  r.firstBlock.pop_back();
  // Replaces the long label that had a value. If this text counted, its 49 characters would move
  // the column to 200 + 51 * 65 = 3515.
  r.firstBlock.back() = {"Zeile ohne Wert, aber mit einem langen Text darin", ""};
  RecordingCanvas half;
  DrawShortReport(half, 4800, 6600, r, "16.12.2026");
  for (const DrawOp& op : half.Ops()) {
    if (op.text == "1" || op.text == "3") {
      EXPECT_EQ(op.x, 2400);
    }
  }
}

}  // namespace
}  // namespace fa3
