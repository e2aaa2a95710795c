// The stock yield calculator as the user sees it.
#include "calc/securities/stock_yield_form.h"

#include <algorithm>
#include <array>

#include "calc/securities/securities_texts.h"
#include "calc/securities/stock_yield_engine.h"
#include "calc/securities/year_fields.h"
#include "calc/securities/yield_report.h"
#include "common/number_text.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"
#include "forms/layout.h"
#include "forms/table_export.h"

namespace fa3 {
namespace {

using namespace stock_ids;
using K = ControlKind;

// Computes what a share holding yields for every possible holding year up to the term, and shows
// it as a figure, a grid and a bar chart. Calculate reads the inputs, lets CheckStockInputs
// replace implausible ones, and then either passes the engine's results to Show or empties the
// verdict, grid and chart. Show treats an overall loss apart from a profit, in which single years
// may still be losses. The year lists, grid rows and bars count from 1, while the engine's vector
// and the dividend array count from 0.
constexpr FieldColumn kColumn{.fieldX = 95, .fieldWidth = 80, .labelWidth = 80};
constexpr ButtonColumn kButtons{420};

FormSpec MakeSpec() {
  FormSpec s{"stocks", "Rendite von Aktien", 147, 700, 430, {}};
  s.controls = {
      kColumn.Input(kPrice, "Kaufpreis", 5, kAmountInput),
      kColumn.Input(kTerm, "Laufzeit in Jahren", 20, kDigitsOnly | kWholeInput),
      kColumn.Input(kRepayment, "Rückzahlungsbetrag", 35, kAmountInput),
      {kCurrency, K::Static, "Währung", {95, 50, 80, 12}, kReadOnly | kRightAligned, {10, 52, 80, 10}},
  };
  // The year fields are generated, so the table is put together in three parts: the inputs above,
  // these, and the remaining controls below. Moving out of the elements is fine because the
  // returned list is a temporary used only by this loop.
  for (auto& c : YearFields(kDividendGroup, "Dividendenzahlungen ...", "nach %d. Jahr", 10, 70, kAmountInput))
    s.controls.push_back(std::move(c));
  const ControlSpec rest[] = {
      kColumn.Shown(kYield, K::Result, "Rendite:", 165, kReadOnly | kBorder | kRightAligned),
      kColumn.Shown(kVerdict, K::Result, "Typ", 180, kReadOnly | kBorder),
      {kPlausibility,
       K::Result,
       "Plausibilität:",
       {95, 197, 300, 45},
       kReadOnly | kBorder | kMultiLine | kVScroll,
       {10, 199, 80, 10}},
      {kNotes,
       K::Edit,
       "Anmerkungen:",
       {95, 247, 300, 75},
       kMultiLine | kVScroll | kWantReturn | kTextInput,
       {10, 249, 80, 10}},
      kButtons.Button(kCalculate, "Berechnung", 5, kDefaultButton),
      kButtons.Button(kPrintReport, "Kurzbericht drucken", 30),
      kButtons.Button(kSetDefaults, "Setze Ausgangswerte", 55),
      {kGrid, K::Grid, "", {420, 85, 130, 237}, 0, {}},
      {kHelpPane, K::Browser, "", {560, 5, 135, 317}, 0, {}},
      {kYieldChart, K::Chart, "", {10, 328, 685, 97}, 0, {}},
  };
  s.controls.insert(s.controls.end(), std::begin(rest), std::end(rest));
  return s;
}

// Price, repayment and term are checked and converted; the dividends keep
// their text.
constexpr std::array<FieldBinding, 23> kFields = {{
    {kPrice, "m_strPrice", "Kaufpreis", "1000,00"},
    {kTerm, "m_strTermYears", "Laufzeit", "7"},
    {kRepayment, "m_strRedemption", "RB", "800,00"},
    {1039, "m_strYear1", "d1", "60"},
    {1040, "m_strYear2", "d2", "70"},
    {1041, "m_strYear3", "d3", "80"},
    {1042, "m_strYear4", "d4", "90"},
    {1018, "m_strYear5", "d5", "0"},
    {1045, "m_strYear6", "d6", "0"},
    {1046, "m_strYear7", "d7", "0"},
    {1047, "m_strYear8", "d8", "0"},
    {1048, "m_strYear9", "d9", "0"},
    {1049, "m_strYear10", "d10", "0"},
    {1050, "m_strYear11", "d11", "0"},
    {1051, "m_strYear12", "d12", "0"},
    {1052, "m_strYear13", "d13", "0"},
    {1053, "m_strYear14", "d14", "0"},
    {1054, "m_strYear15", "d15", "0"},
    {1055, "m_strYear16", "d16", "0"},
    {1056, "m_strYear17", "d17", "0"},
    {1057, "m_strYear18", "d18", "0"},
    {1058, "m_strYear19", "d19", "0"},
    {1059, "m_strYear20", "d20", "0"},
}};
// Only these three are converted as a group. The dividends are checked and read through
// kYearFieldIds, because their text is stored as typed.
constexpr std::array<int, 3> kCheckOrder = {kPrice, kTerm, kRepayment};

const char* TestLine(StockTest test) {
  switch (test) {
    case StockTest::PriceNotPositive:
      return "Kaufpreis <= 0 [Währungseinheiten]";
    case StockTest::TermAbove20:
      return "Laufzeit > 20 Jahre";
    case StockTest::RepaymentNotPositive:
      return "Rückzahlungsbetrag <= 0 [Währungseinheiten]";
  }
  return "";
}

// Gives the field that Calculate marks with "?" when the test fails. The last return only serves a
// value outside the enumeration.
int FieldOf(StockTest test) {
  switch (test) {
    case StockTest::PriceNotPositive:
      return kPrice;
    case StockTest::TermAbove20:
      return kTerm;
    case StockTest::RepaymentNotPositive:
      return kRepayment;
  }
  return kPrice;
}

// The yields of the years that have one, as bars over the holding years; a
// loss below the axis, a year without a figure named under the chart.
void ShowYieldChart(Form& form, const std::vector<std::pair<double, double>>& yields, std::string note = {}) {
  // Callers pass no yields to empty the chart; the title and axes stay.
  Chart chart{ChartKind::Bars, "Rendite nach Haltedauer", "Haltedauer in Jahren", "Rendite in %", {}, std::move(note)};
  chart.series.push_back({"Rendite", yields});
  form.SetChart(kYieldChart, std::move(chart));
}

// "Jahr 3" or "Jahre 3, 5".
std::string YearList(const std::vector<int>& years) {
  std::string list;
  // The separator goes before every number but the first. The caller makes sure the list is not
  // empty, as an empty one would give "Jahre " with nothing after it.
  for (const int k : years) list += (list.empty() ? "" : ", ") + std::to_string(k);
  return (years.size() == 1 ? "Jahr " : "Jahre ") + list;
}

// A figure as the form shows it, to two places.
double Shown(double value) { return CellNumber(AmountText("%.2f", value)).value_or(0.0); }

constexpr const char* kLossBarsNote = "Unter der Achse: Verlust, die durchschnittliche jährliche Rendite auf den Kaufpreis";

// The year column of the grid: rows 1 .. years.
void ShowYears(Form& form, int years) {
  // One row more than there are years, for the heading, so that row i is year i. With 0 years only
  // the heading row remains. The second column is left to the caller.
  form.SetColumnWidth(kGrid, 1, kStockYieldColumnTwips);
  form.SetGridSize(kGrid, years + 1, 2);
  form.SetCell(kGrid, 0, 0, "Jahr");
  for (int i = 1; i <= years; ++i) form.SetCell(kGrid, i, 0, FormatResult("%d", i));
}

class StockYieldForm : public CalculatorForm {
 public:
  StockYieldForm()
      : CalculatorForm({.helpPage = "\\htmlframes\\e.htm",
                        .section = kStockSection,
                        .fields = kFields,
                        .menuPrint = MenuPrint::AlwaysCalculatesFirst}) {}

  const FormSpec& Table() const override { return StockYieldFormSpec(); }

  // A term beyond the form's twenty years still lists only those.
  void Opened(Form& form) override {
    // The clamp also turns a negative term into 0, which keeps the grid size at one row or more.
    ShowYears(form, std::clamp(LenientWhole(form.Text(kTerm)), 0, kMaxStockYears));
    ShowYieldChart(form, {});
  }

  void OnOtherCommand(Form& form, int id) override {
    if (id == kSetDefaults) {
      // These differ from the first-run values in kFields (1000,00, 7 and 800,00), and the
      // dividend fields keep what the user typed. With a term of 4 only the first four dividends
      // count: 60, 70, 80 and 90 add up to 300 if they are still the first-run ones.
      form.SetText(kPrice, "500");
      form.SetText(kTerm, "4");
      form.SetText(kRepayment, "650");
      Calculate(form);
    }
  }

 private:
  void Calculate(Form& form) override {
    // The second check runs only if the first one passes, so one call reports at most one of the
    // two groups. Either refusal leaves before Store.
    if (RefuseUnreadable(form, CheckKind::StatusLine, kCheckOrder) ||
        RefuseUnreadable(form, CheckKind::StatusLine, kYearFieldIds))
      return;
    std::vector<std::string> texts = ReadCheckedFields(form, CheckKind::StatusLine, kCheckOrder);
    StockInputs in;
    in.price = LenientDecimal(texts[0]);
    in.term = LenientWhole(texts[1]);
    in.repayment = LenientDecimal(texts[2]);
    // Stored in field order: price, term, repayment, then the dividends as
    // typed (unchecked, but read by the same rule as every amount).
    texts = {texts[0], texts[1], texts[2]};
    for (size_t k = 0; k < kYearFieldIds.size(); ++k) {
      // The typed text goes to storage and the converted one to the calculation. After the loop
      // there are 3 + 20 = 23 texts, one for each entry of kFields.
      texts.push_back(form.Text(kYearFieldIds[k]));
      in.dividends[k] = LenientDecimal(ReadField(form, kYearFieldIds[k]).converted);
    }

    // Changes its argument: a term of 25 becomes 20 here, and everything below works with 20. The
    // texts taken earlier still hold the 25, and those are what Store gets.
    const StockCheck check = CheckStockInputs(in);
    for (const StockTest test : check.failed) {
      form.SetText(kPlausibility, RefusalMessage(TestLine(test)));
      // The question mark shows that the figure used is not the one typed. A substitution alone
      // does not stop the calculation.
      form.SetText(FieldOf(test), "?");
    }
    if (check.Computable()) {
      Show(form, in, CalculateStockYield(in));
    } else {
      // A term below one year is named first when an amount is too large as well.
      RefuseYield(form, kYield,
                  check.termBelowOne ? "Laufzeit < 1 Jahr" : "Betrag > 1000000000000 [Währungseinheiten]");
      form.SetText(kVerdict, "");
      // The grid and chart are emptied so that figures of an earlier calculation do not stand
      // beside a refusal.
      ShowYears(form, 0);
      form.SetCell(kGrid, 0, 1, "Rendite");
      ShowYieldChart(form, {});
    }
    Store(form, texts);
  }

  // Expects the inputs as CheckStockInputs left them, with a term of 1 .. 20 that matches the
  // results.
  static void Show(Form& form, const StockInputs& in, const StockResults& res) {
    ShowYears(form, in.term);
    form.SetCell(kGrid, 0, 1, "Rendite");
    if (!res.profit) {
      form.SetText(kVerdict, "Verlust");
      form.SetText(kYield, AmountText("%.2f", res.lossYield));
      std::vector<std::pair<double, double>> bars;
      // The grid gives no yearly yield for an overall loss, but the chart still gets a bar per
      // year with the simple average return.
      for (int i = 1; i <= in.term; ++i) {
        form.SetCell(kGrid, i, 1, "nicht verfügbar");
        bars.emplace_back(i, Shown(StockLossYield(in, i)));
      }
      ShowYieldChart(form, bars, kLossBarsNote);
      return;
    }
    form.SetText(kVerdict, "Gewinn");
    // Kept twice on purpose: as text for the plausibility field and as numbers for YearList under
    // the chart.
    std::string missing;  // the holding years whose yield passed the limit
    std::vector<int> withoutFigure;
    std::vector<std::pair<double, double>> bars;
    bool lossBars = false;
    for (int k = 1; k <= in.term; ++k) {
      const StockYear& y = res.years[k - 1];
      if (!y.found) missing += (missing.empty() ? "" : ", ") + std::to_string(k);
      // The order of the tests matters. A year that was not found also has a yield of 0.0 by
      // default, so asking for zero first would call it a loss.
      const std::string text = !y.found ? kNotComputable : y.yield == 0.0 ? "Verlust" : AmountText("%.2f", y.yield);
      form.SetCell(kGrid, k, 1, text);
      // The bar shows the grid's figure, a loss year its loss below the axis.
      if (const std::optional<double> shown = CellNumber(text)) {
        bars.emplace_back(k, *shown);
      } else if (y.found) {
        // The text held no number although the year was found, so it is a loss year.
        bars.emplace_back(k, Shown(StockLossYield(in, k)));
        lossBars = true;
      } else {
        withoutFigure.push_back(k);
      }
    }
    // Both remarks can apply, and then a semicolon separates them.
    std::string note = lossBars ? kLossBarsNote : "";
    if (!withoutFigure.empty())
      note += (note.empty() ? "" : "; ") + YearList(withoutFigure) + " ohne Balken: " + kNotComputable;
    ShowYieldChart(form, bars, note);
    // Selling at the end of the term is the yield shown. The vector has an entry because a term
    // below one was refused before.
    const StockYear& last = res.years.back();
    form.SetText(kYield, last.found ? AmountText("%.2f", last.yield) : kNotComputable);
    // The verdict concerns the yield shown; earlier holding years are only named.
    if (!last.found)
      form.SetText(kPlausibility, RefusalMessage(kYieldLimitLine));
    else if (!missing.empty())
      form.SetText(kPlausibility,
                   (missing.find(',') == std::string::npos ? "Jahr " : "Jahre ") + missing + ": " + kYieldLimitLine);
  }

  ShortReport Report(Form& form) override {
    // The empty pairs are blank rows, and "Dividende:" is a heading for the year table added
    // below.
    ShortReport r = YieldReport(form, "Renditeberechnung Aktie",
                                {{"Kaufpreis:", form.Text(kPrice)},
                                 {"Laufzeit in Jahren:", form.Text(kTerm)},
                                 {"Rückzahlungsbetrag:", form.Text(kRepayment)},
                                 {"", ""},
                                 {"Dividende:", ""},
                                 {"", ""}},
                                kYield);
    r.yearTable = YearTable(form);
    return r;
  }
};

}  // namespace

const FormSpec& StockYieldFormSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeStockYieldForm() { return std::make_unique<StockYieldForm>(); }

}  // namespace fa3
