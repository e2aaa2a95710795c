/*
 * Sets the stored loan's figures in proportion: sum of the rates, volume repaid, their ratio, the
 * time until full repayment and three bars. OnOpen fills the text fields once and installs a
 * painter, which reads the settings again whenever it draws. Both go through MakeChart, which
 * decides bar lengths and warning text together.
 */
#include "calc/annuity/loan_statistics_dialog.h"

#include <cmath>
#include <string>
#include <vector>

#include "calc/annuity/loan_schedule.h"
#include "common/number_text.h"

namespace fa3 {
namespace {

using namespace loan_statistics_ids;
using K = ControlKind;

ControlSpec Figure(int id, const char* label, int y) {
  return {id, K::Result, label, {155, y, 140, 10}, kReadOnly, {15, y, 135, 10}};
}

FormSpec MakeSpec() {
  FormSpec s{"loan_statistics", "Statistik", 0, 367, 201, {}};
  s.controls = {
      Figure(kSumOfRates, "Summe der Raten:", 15),
      Figure(kRepaidVolume, "Getilgtes Kreditvolumen nach Laufzeit:", 30),
      Figure(kRatio, "Verhältnis Summe Raten / Tilgung:", 45),
      Figure(kTheoreticalTerm, "Theoretische Laufzeit in Jahren:", 60),
      {kChart, K::Static, "", {15, 80, 335, 90}, kBorder, {}},
      {kMessageLine, K::Static, "", {15, 180, 340, 10}, kReadOnly, {}},
      {kOk, K::Button, "OK", {300, 10, 50, 14}, kDefaultButton | kClosesDialog, {}},
      {kCancel, K::Button, "Abbrechen", {300, 27, 50, 14}, kClosesDialog, {}},
  };
  return s;
}

constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};

// Edges in pixels; the left edge is fixed at 1 when painting.
struct Bar {
  int top, bottom;
  Color brush;
  int right = 0;  // 0: not drawn
};

struct Chart {
  std::vector<Bar> bars;
  std::string message;  // empty when every bar is drawn to scale
};

// The longer of the sum of the rates and the volume spans the full length,
// the others are scaled to it; a bar that cannot be scaled stays inside the chart.
Chart MakeChart(const StoredLoan& loan) {
  const double v = loan.volume;
  const double r = loan.residual;
  // The cast comes first, so the product is formed in floating point and a huge term cannot
  // overflow an integer.
  const double s = static_cast<double>(loan.term) * 12 * loan.rate;
  double red, green, blue;
  // With a volume of 100000, 10 years at 1000 a month and a residual of 20000, the sum is 120000:
  // red spans 500 pixels, green 416 and blue 83 after truncation.
  if (s >= v) {
    red = kFullBar;
    green = kFullBar * (v * 100 / s) / 100;
    blue = kFullBar * (r * 100 / s) / 100;
  } else {
    red = kFullBar * (s * 100 / v) / 100;
    green = kFullBar;
    blue = kFullBar * (r * 100 / v) / 100;
  }
  Chart chart;
  bool outOfScale = false;
  const auto place = [&](double length, int top, int bottom, Color brush) {
    Bar bar{top, bottom, brush};
    // A volume and a sum that are both 0 divide 0 by 0 and end here. The bar keeps its right edge
    // of 0 and is not drawn.
    if (!std::isfinite(length) || length < 0.0) {
      outOfScale = true;
    } else if (length > kFullBar) {
      // Reached when the residual exceeds both the sum and the volume: the bar is cut to full
      // length and the message says so.
      outOfScale = true;
      bar.right = kFullBar;
    } else {
      bar.right = static_cast<int>(length);  // truncated to whole pixels
    }
    chart.bars.push_back(bar);
  };
  place(red, 1, 40, kRed);
  place(green, 50, 90, kGreen);
  if (r < 0.0) {
    // A repaid loan has no residual to draw.
    chart.bars.push_back({100, 140, kBlue});
  } else {
    place(blue, 100, 140, kBlue);
  }
  // The scale warning takes precedence over the one about a negative residual.
  if (outOfScale)
    chart.message = kBarsOutOfScale;
  else if (r < 0.0)
    chart.message = kResidualBarInvalid;
  return chart;
}

// Bars go first so the captions stay readable on top of them. A bar needs a right edge above 1
// because its left edge is at 1.
void PaintChart(Canvas& canvas, const StoredLoan& loan) {
  for (const Bar& bar : MakeChart(loan).bars)
    if (bar.right > 1) canvas.FillRect(1, bar.top, bar.right, bar.bottom, bar.brush);
  canvas.Text(10, 10, "Summe der monatlichen Raten (Annuität) während der Laufzeit");
  canvas.Text(10, 60, "Erhaltens Kreditvolumen");
  canvas.Text(10, 110, "Restschuld zum Ende der Laufzeit");
}

}  // namespace

const FormSpec& CLoanStatisticsDlg::Table() const { return LoanStatisticsDlgSpec(); }

void CLoanStatisticsDlg::OnOpen(Form& form) {
  const StoredLoan loan = ReadStoredLoan(form.Settings());
  const double sum = static_cast<double>(loan.term) * 12 * loan.rate;
  const double repaid = loan.volume - loan.residual;
  form.SetText(kSumOfRates, AmountText("%6.2f", sum));
  form.SetText(kRepaidVolume, AmountText("%6.2f", repaid));
  // If the residual equals the volume, nothing was repaid and the division has no result, so a
  // text stands in. Otherwise 120000 paid for 80000 repaid gives 1.50.
  form.SetText(kRatio, repaid == 0.0 ? std::string(kRatioUndefined) : AmountText("%6.2f", sum / repaid));
  form.SetText(kTheoreticalTerm,
               RepaymentTermText(MonthsUntilRepaid(loan.volume, loan.nominalRate, loan.rate, InterestRule::Direct),
                                 "ca. %6.4f", kRateNeverRepays));
  form.SetText(kMessageLine, MakeChart(loan).message);
  // Each paint reads the stored figures again.
  SettingsStore& store = form.Settings();
  // The painter holds a reference to the settings store, which must therefore outlive it.
  form.SetPainter(kChart, [&store](Canvas& canvas) { PaintChart(canvas, ReadStoredLoan(store)); });
}

const FormSpec& LoanStatisticsDlgSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeLoanStatisticsDlg() { return std::make_unique<CLoanStatisticsDlg>(); }

}  // namespace fa3
