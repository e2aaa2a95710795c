/*
 * Lays out a one-page short report and draws it on a Canvas. The ReportFrame constructor derives
 * the row height and block positions from the page size; DrawShortReport then corrects those that
 * depend on content: the value column from measured label widths, the second block from the table
 * length, the basis from where the second block ended. Drawing runs down the page, and later
 * blocks rely on the y left by earlier ones. The date helpers stand apart and only format a day as
 * text.
 */
#include "common/report_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "common/product.h"

namespace fa3 {

namespace {
// A fraction of a page edge; in 64 bits, so that no page size overflows.
int Part(int edge, int numerator, int denominator) { return static_cast<int>(int64_t{edge} * numerator / denominator); }
}  // namespace

// Members are initialised in declaration order, so step must stay declared before bodyHeight, and
// that before footerHeight. A page 6000 high gives step 100, body 98, footer 88, title at 600,
// first block at 1000 and footer at 5100. For BelowTable and BelowSecond the values set here are
// placeholders that DrawShortReport replaces.
ReportFrame::ReportFrame(int w, int h, ShortReport::SecondAt second, ShortReport::BasisAt basis)
    : width(w),
      height(h),
      step(h / 60),
      bodyHeight(step - 2),
      footerHeight(bodyHeight * 9 / 10),
      valueX(w / 2),
      titleY(h / 10),
      firstY(h / 6),
      secondY(second == ShortReport::SecondAt::Third ? h / 3 : h / 2),
      basisY(basis == ShortReport::BasisAt::Half          ? h / 2
             : basis == ShortReport::BasisAt::ThreeFifths ? Part(h, 3, 5)
                                                          : Part(h, 2, 3)),
      footerY(Part(h, 5, 6) + step) {}

namespace {

int ValuesColumn(const Canvas& canvas, const CanvasFont& font, const ShortReport& report, int halfWidth) {
  // Values start at half the page width, or further right where a label
  // would run into them: two blanks stay free after the widest label.
  int widest = 0;
  for (const auto* block : {&report.firstBlock, &report.secondBlock})
    for (const auto& [label, value] : *block)
      if (!value.empty()) widest = std::max(widest, canvas.TextWidth(label, font));
  // The currency line joins the second block only while drawing, so its label is measured here by
  // itself.
  if (!report.currency.empty()) widest = std::max(widest, canvas.TextWidth("Währung:", font));
  return std::max(halfWidth, ReportFrame::kLabelX + widest + canvas.TextWidth("  ", font));
}

}  // namespace

void DrawShortReport(Canvas& canvas, int width, int height, const ShortReport& report, const std::string& printDate) {
  ReportFrame f(width, height, report.secondAt, report.basisAt);
  const int x = ReportFrame::kLabelX;
  const CanvasFont body{kReportFace, f.bodyHeight, false};
  canvas.SetFont(body);
  f.valueX = ValuesColumn(canvas, body, report, f.valueX);

  canvas.SetTextColor(kBlue);
  canvas.Text(x, f.titleY, report.title);
  canvas.Text(x, f.titleY + f.step, report.dashLine);
  canvas.SetTextColor(kBlack);

  int y = f.firstY;
  for (const auto& [label, value] : report.firstBlock) canvas.Text(x, y, label), y += f.step;
  y = f.firstY;
  for (const auto& [label, value] : report.firstBlock) canvas.Text(f.valueX, y, value), y += f.step;
  // Years 1 to 10 left, 11 to 20 right, below the first lines.
  const int tableY = f.firstY + static_cast<int>(report.firstBlock.size()) * f.step;
  // Entry 12 lands in row 2 of the right half. More than 20 entries would wrap onto rows already
  // used there.
  for (size_t k = 0; k < report.yearTable.size(); ++k) {
    const bool right = k >= 10;
    const int rowY = tableY + static_cast<int>(k % 10) * f.step;
    canvas.Text(right ? width / 2 : x, rowY, report.yearTable[k].first);
    canvas.Text(right ? Part(width, 3, 4) : width / 3, rowY, report.yearTable[k].second);
  }
  size_t columns = 0;
  for (const auto& [label, values] : report.columnTable) columns = std::max(columns, values.size());
  // The columns start right of the widest label, with two blanks before them.
  int columnsX = Part(width, 3, 8);
  for (const auto& [label, values] : report.columnTable)
    columnsX = std::max(columnsX, x + canvas.TextWidth(label, body) + canvas.TextWidth("  ", body));
  for (size_t k = 0; k < report.columnTable.size(); ++k) {
    const auto& [label, values] = report.columnTable[k];
    const int rowY = tableY + static_cast<int>(k) * f.step;
    if (!label.empty()) canvas.Text(x, rowY, label);
    // With width 4800, columnsX 1800 and three columns the values start at 1800, 2800 and 3800.
    // Inside this loop columns is at least 1, so the division holds.
    for (size_t c = 0; c < values.size(); ++c)
      if (!values[c].empty())
        canvas.Text(columnsX + static_cast<int>((int64_t{width} - columnsX) * static_cast<int64_t>(c) /
                                              static_cast<int64_t>(columns)),
                  rowY, values[c]);
  }

  auto second = report.secondBlock;
  second.emplace_back("Währung:", report.currency);
  // The year table takes ten rows at most, being split into two halves. With tableY 1300, step 100
  // and four rows the block starts at 1800, one row left empty.
  if (report.secondAt == ShortReport::SecondAt::BelowTable) {
    const size_t rows = std::max(report.columnTable.size(), std::min<size_t>(report.yearTable.size(), 10));
    f.secondY = tableY + static_cast<int>(rows + 1) * f.step;
  }
  y = f.secondY;
  for (const auto& [label, value] : second) canvas.Text(x, y, label), y += f.step;
  y = f.secondY;
  for (const auto& [label, value] : second) canvas.Text(f.valueX, y, value), y += f.step;

  // y still stands one row below the last value, so one more step leaves the empty line.
  if (report.basisAt == ShortReport::BasisAt::BelowSecond) f.basisY = y + f.step;
  y = f.basisY;
  for (const auto& line : report.basis) {
    if (!line.empty()) canvas.Text(x, y, line);
    y += f.step;
  }
  canvas.Text(x, y, kDisclaimer1);
  canvas.Text(x, y + f.step, kDisclaimer2);

  canvas.SetFont({kReportFace, f.footerHeight, true});
  canvas.Text(x, f.footerY, product::kVersionLine);
  canvas.Text(x, f.footerY + f.step, product::kWebAddress);
  canvas.Text(x, f.footerY + 2 * f.step, product::kSupportEmail);
  canvas.Text(x, f.footerY + 5 * f.step, printDate);
}

std::string ShortDate(const std::tm& date) {
  char buf[32];
  // A tm counts months from 0 and years from 1900: 17, 11 and 126 print as 17.12.2026.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", date.tm_mday, date.tm_mon + 1, date.tm_year + 1900);
  return buf;
}

std::string ShortDateToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ShortDate(local);
}

}  // namespace fa3
