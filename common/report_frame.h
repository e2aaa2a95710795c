#pragma once
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "common/canvas.h"

namespace fa3 {

// The one-page short report: what a calculator puts on it. Positions are
// fractions of the page height as whole-number divisions.
struct ShortReport {
  std::string title;
  std::string dashLine;
  std::vector<std::pair<std::string, std::string>> firstBlock;   // label, value
  std::vector<std::pair<std::string, std::string>> yearTable;    // up to 20 years, two columns
  // Several values to a label, side by side (offers compared), below the
  // first block's lines: the labels in the label column, the values in
  // columns of equal width from 3/8 of the width to the right edge.
  std::vector<std::pair<std::string, std::vector<std::string>>> columnTable;
  std::vector<std::pair<std::string, std::string>> secondBlock;  // "Währung:" is added last
  std::string currency;
  // BelowTable: one empty line below the first block and its tables, for a
  // report whose tables grow with what it shows.
  enum class SecondAt { Third, Half, BelowTable } secondAt = SecondAt::Third;
  // BelowSecond: one empty line below the second block.
  enum class BasisAt { Half, ThreeFifths, TwoThirds, BelowSecond } basisAt = BasisAt::Half;
  std::vector<std::string> basis;  // heading first; "" is an empty line; the disclaimer follows
};

struct ReportFrame {
  int width, height, step, bodyHeight, footerHeight;
  int valueX, titleY, firstY, secondY, basisY, footerY;
  static constexpr int kLabelX = 200;
  ReportFrame(int w, int h, ShortReport::SecondAt second, ShortReport::BasisAt basis);
};

inline constexpr const char* kReportFace = "Courier New";
inline constexpr const char* kDisclaimer1 = "Für die Richtigkeit der Berechnung kann keine";
inline constexpr const char* kDisclaimer2 = "Haftung übernommen werden.";

// Draws the page; `printDate` is the short date "MM/DD/YY".
void DrawShortReport(Canvas& canvas, int width, int height, const ShortReport& report, const std::string& printDate);

// A date as the report prints it, the German way: "17.12.2026".
std::string ShortDate(const std::tm& date);
// Today's date so.
std::string ShortDateToday();

}  // namespace fa3
