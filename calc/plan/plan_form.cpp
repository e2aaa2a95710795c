// A home financed from up to four loans, each followed to the month it is
// repaid, with the monthly burden of every phase of the plan.
#include "calc/plan/plan_form.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/plan/plan_engine.h"
#include "common/duration_text.h"
#include "common/number_text.h"
#include "common/price_indication_rate.h"
#include "common/report_frame.h"
#include "forms/calculator_form.h"
#include "forms/chart.h"
#include "forms/column_names.h"
#include "forms/input_check.h"
#include "forms/layout.h"

namespace fa3 {
namespace {

using namespace plan_ids;
using K = ControlKind;

// A part is a "Baustein": "Darlehensbetrag, Baustein 2 (Förderkredit)".
constexpr const char* kPartWord = "Baustein";

// Dialog units: row labels left, then one column per part.
constexpr int kLabelX = 5;
// The labels take the left strip once for all parts: 5 + 122 + 5 puts the first part's column at x
// = 132.
constexpr int kLabelWidth = 122;  // room for "Bereitstellungszins in % pro Monat"
constexpr int kColumnX = kLabelX + kLabelWidth + 5;
constexpr int kColumnStep = 83;
constexpr int kColumnWidth = 80;  // room for "Annuitätendarlehen" in its list
// Right edge of the fourth column: 132 + 3 * 83 + 80 = 461. The buttons, the grid, the help pane
// and the form's width are placed from here, so widening a column moves them along.
constexpr int kPartsRight = kColumnX + 3 * kColumnStep + kColumnWidth;
constexpr int kButtonX = kPartsRight + 3;
constexpr int kHelpX = kButtonX + 206;
constexpr int kFormWidth = kHelpX + 138;

// The header in two columns: the purchase left, the follow-up rate and the need right.
constexpr int kRightLabelX = kColumnX + kColumnStep + 3;
// The header's right field sits exactly over the third part's column, at 132 + 2 * 83 = 298.
constexpr int kRightFieldX = kColumnX + 2 * kColumnStep;

// A part's inputs from the top, then its results; a field's row is its place in these lists.
constexpr int kInputRows[] = {kName,       kKind,         kAmount,     kPayoutRate,     kNominalRate,
                              kRepayment,  kTermYears,    kFreeYears,  kFixedYears,     kPayoutMonth,
                              kFreeMonths, kCommitmentRate, kSpecialRepayment, kFollowUpRepayment};
// A field belongs to one of the two row lists only. RowY searches the inputs first, so a field
// placed in both would be drawn in its input row.
constexpr int kResultRows[] = {kMonthlyRate,  kResidual,      kFixedInterest, kCommitmentInterest,
                               kPartDebtFree, kTotalInterest, kPartTotalCost};
constexpr int kInputsY = 52;
// Each block starts below the rows of the one before, 14 units a row: 14 inputs from 52 put the
// results at 52 + 196 + 6 = 254, and 7 results put the plan's figures at 254 + 98 + 6 = 358. A row
// added to a list pushes everything below it down, and the form grows with it.
constexpr int kResultsY = kInputsY + 14 * std::size(kInputRows) + 6;
constexpr int kPlanY = kResultsY + 14 * std::size(kResultRows) + 6;
constexpr int kPlausibilityY = kPlanY + 14 * 2 + 4;
constexpr int kNotesY = kPlausibilityY + 36;
constexpr int kFormHeight = kNotesY + 40;

// These texts go into the control of every part, although the label is drawn for the first part
// only. A field without a case gets an empty label.
const char* PartLabel(int field) {
  switch (field) {
    case kName: return "Bezeichnung";
    case kKind: return "Art";
    case kAmount: return "Darlehensbetrag";
    case kPayoutRate: return "Auszahlungskurs in %";
    case kNominalRate: return "Sollzins in % p.a.";
    case kRepayment: return "Tilgung anfänglich in %";
    case kTermYears: return "Laufzeit in Jahren";
    case kFreeYears: return "Tilgungsfreie Jahre";
    case kFixedYears: return "Zinsbindung in Jahren";
    case kPayoutMonth: return "Auszahlung im Monat";
    case kFreeMonths: return "Bereitstellungszinsfreie Monate";
    case kCommitmentRate: return "Bereitstellungszins in % pro Monat";
    case kSpecialRepayment: return "Sondertilgung pro Jahr";
    case kFollowUpRepayment: return "Tilgung nach Zinsbindung in %";
    case kMonthlyRate: return "Monatsrate";
    case kResidual: return "Restschuld nach Zinsbindung";
    case kFixedInterest: return "Zinsen in der Zinsbindung";
    case kCommitmentInterest: return "Bereitstellungszinsen";
    case kPartDebtFree: return "Schuldenfrei nach";
    case kTotalInterest: return "Zinsen bis schuldenfrei";
    case kPartTotalCost: return "Gesamtkosten";
  }
  return "";
}

// Looks the field up among the inputs, then among the results. A field in neither list lands at 0,
// the top of the form, so a new field needs its entry in one of them.
int RowY(int field) {
  return RowTop(kInputRows, kInputsY, field).value_or(RowTop(kResultRows, kResultsY, field).value_or(0));
}

// The row label is drawn once, beside the first part.
ControlSpec PartCell(int part, int field) {
  // The switch starts from a right-aligned edit field and changes only what differs. Anything not
  // listed as an input falls to the default and becomes a read-only result, so a new input field
  // needs its own case here.
  const int y = RowY(field);
  K kind = K::Edit;
  unsigned flags = kRightAligned;
  int height = 12;
  switch (field) {
    case kName:
      flags = kTextInput;
      break;
    case kKind:  // choice
      kind = K::DropList;
      flags = 0;
      // Taller than the 12 units of the other cells, because a drop list's height has to hold its
      // opened entries too.
      height = 40;
      break;
    case kTermYears:
    case kFreeYears:
    case kFixedYears:
    case kPayoutMonth:
    case kFreeMonths:
      flags |= kWholeInput;
      break;
    case kAmount:
    case kSpecialRepayment:
      flags |= kAmountInput;
      break;
    case kPayoutRate:
    case kNominalRate:
    case kRepayment:
    case kCommitmentRate:
    case kFollowUpRepayment:
      flags |= kPercentInput;
      break;
    default:  // results
      kind = K::Result;
      flags = kReadOnly | kBorder | kRightAligned;
  }
  // The later parts get an empty rectangle for the label, while the label text itself is still
  // passed on.
  const DialogRect label = part == 0 ? DialogRect{kLabelX, y + 2, kLabelWidth, 10} : DialogRect{};
  return {PartControl(part, field), kind, PartLabel(field), {kColumnX + kColumnStep * part, y, kColumnWidth, height},
          flags, label};
}

// Left and Right set a single field of the header or of the plan's figures, its label 2 units
// lower than the field so that the text lines up with the field's content.
ControlSpec Left(int id, K kind, const char* label, int y, unsigned flags) {
  return {id, kind, label, {kColumnX, y, kColumnWidth, 12}, flags, {kLabelX, y + 2, kLabelWidth, 10}};
}
ControlSpec Right(int id, K kind, const char* label, int y, unsigned flags) {
  return {id, kind, label, {kRightFieldX, y, kColumnWidth, 12}, flags, {kRightLabelX, y + 2, kColumnStep + 65, 10}};
}
constexpr unsigned kShown = kReadOnly | kBorder | kRightAligned;

// The order of s.controls is the order of the tab key, so the vector is filled in that order:
// header, inputs, part results, plan figures, buttons, charts, help.
FormSpec MakeSpec() {
  FormSpec s{"plan", "Finanzierungsplan", 161, kFormWidth, kFormHeight, {}};
  s.columnName = kPartWord;
  s.controls = {
      // inputs: amounts and percentages
      Left(kPrice, K::Edit, "Kaufpreis", 5, kRightAligned | kAmountInput),
      Left(kCostsPercent, K::Edit, "Kaufnebenkosten in %", 19, kRightAligned | kPercentInput),
      Left(kEquity, K::Edit, "Eigenkapital", 33, kRightAligned | kAmountInput),
      Right(kFollowUpRate, K::Edit, "Anschlusszins in % p.a.", 5, kRightAligned | kPercentInput),
      // results
      Right(kNeed, K::Result, "Finanzierungsbedarf", 19, kShown),
      Right(kCurrency, K::Static, "Währung", 33, kReadOnly | kRightAligned),
  };
  // Part by part, so that the tab key walks down one part's inputs.
  for (int k = 0; k < kPartCount; ++k)
    for (const int f : kInputRows) s.controls.push_back(PartCell(k, f));
  // The results run the other way round from the inputs: one figure across all four parts, then
  // the next figure.
  for (const int f : kResultRows)
    for (int k = 0; k < kPartCount; ++k) s.controls.push_back(PartCell(k, f));
  // Kept apart from the first list because these controls have to follow the cells of the parts,
  // which are produced by the loops above.
  const ControlSpec plan[] = {
      Left(kPayout, K::Result, "Auszahlung gesamt", kPlanY, kShown),
      Left(kTotalCost, K::Result, "Gesamtkosten", kPlanY + 14, kShown),
      Right(kEffectiveRate, K::Result, "Effektivzins des Plans", kPlanY, kShown | kAnnounced),
      Right(kDebtFree, K::Result, "Schuldenfrei nach", kPlanY + 14, kShown),
      {kPlausibility,
       K::Result,
       "Plausibilität:",
       {kColumnX, kPlausibilityY, kPartsRight - kColumnX, 32},
       kReadOnly | kBorder | kMultiLine | kVScroll,
       {kLabelX, kPlausibilityY + 2, kLabelWidth, 10}},
      {kNotes,
       K::Edit,
       "Anmerkungen:",
       {kColumnX, kNotesY, kPartsRight - kColumnX, 34},
       kMultiLine | kVScroll | kWantReturn | kTextInput,
       {kLabelX, kNotesY + 2, kLabelWidth, 10}},
      {kCalculate, K::Button, "Berechnung", {kButtonX, 5, 110, 20}, kDefaultButton, {}},
      {kPrintReport, K::Button, "Kurzbericht drucken", {kButtonX, 28, 110, 20}, 0, {}},
      {kSetDefaults, K::Button, "Setze Ausgangswerte", {kButtonX, 51, 110, 20}, 0, {}},
      {kPhases, K::Grid, "Monatliche Belastung", {kButtonX, 80, 200, 110}, 0, {}},
  };
  s.controls.insert(s.controls.end(), std::begin(plan), std::end(plan));
  // The burden by month above, the debt by month below.
  constexpr int chartY = 80 + 110 + 5;
  // The two charts share what is left under the grid, less 6 units at the bottom and a gap of 4:
  // (466 - 6 - 195 - 4) / 2 = 130. The upper one starts at 195, the lower one at 329.
  constexpr int chartHeight = (kFormHeight - 6 - chartY - 4) / 2;
  s.controls.push_back({kBurdenChart, K::Chart, "", {kButtonX, chartY, 200, chartHeight}, 0, {}});
  s.controls.push_back({kDebtChart, K::Chart, "", {kButtonX, chartY + chartHeight + 4, 200, chartHeight}, 0, {}});
  s.controls.push_back({kHelpPane, K::Browser, "", {kHelpX, 5, 130, kFormHeight - 11}, 0, {}});
  return s;
}

// Inputs in file order: the header's four, then each part's texts.
constexpr int kPartTexts[] = {kName,      kAmount,      kPayoutRate, kNominalRate,    kRepayment,
                              kTermYears, kFreeYears,   kFixedYears, kPayoutMonth,    kFreeMonths,
                              kCommitmentRate, kSpecialRepayment, kFollowUpRepayment};
// Four header fields and 13 texts for each of four parts make 56. kPartTexts is used for this
// count alone; the bindings themselves come from the macro below. One row too many there does not
// compile, but one too few leaves zeroed bindings with null names at the end of kBindings, so both
// lists must change together.
constexpr int kFieldCount = 4 + kPartCount * static_cast<int>(std::size(kPartTexts));

// The 13 bindings of part k. n is a string literal, the part's number counted from 1, and is
// joined to each name by literal concatenation: k = 1 with n = "2" gives "m_strAmount2" and
// "darlehensbetrag2". Index and number must be passed as a matching pair.
#define FA3_PART_FIELDS(k, n)                                                              \
  {PartControl(k, kName), "m_strName" n, "bezeichnung" n},                                 \
      {PartControl(k, kAmount), "m_strAmount" n, "darlehensbetrag" n},                     \
      {PartControl(k, kPayoutRate), "m_strPayoutRate" n, "auszahlungskurs" n},             \
      {PartControl(k, kNominalRate), "m_strNominalRate" n, "sollzins" n},                  \
      {PartControl(k, kRepayment), "m_strRepayment" n, "tilgung" n},                       \
      {PartControl(k, kTermYears), "m_strTermYears" n, "laufzeit" n},                      \
      {PartControl(k, kFreeYears), "m_strFreeYears" n, "tilgungsfrei" n},                  \
      {PartControl(k, kFixedYears), "m_strFixedYears" n, "zinsbindung" n},                 \
      {PartControl(k, kPayoutMonth), "m_strPayoutMonth" n, "auszahlungsmonat" n},          \
      {PartControl(k, kFreeMonths), "m_strFreeMonths" n, "bereitstellungsfrei" n},         \
      {PartControl(k, kCommitmentRate), "m_strCommitmentRate" n, "bereitstellungszins" n}, \
      {PartControl(k, kSpecialRepayment), "m_strSpecialRepayment" n, "sondertilgung" n},   \
      {PartControl(k, kFollowUpRepayment), "m_strFollowUpRepayment" n, "tilgungnachbindung" n}

// Ties the control of one text input to its member name and its key. The first-run value is kept
// apart in FirstRunValue and joined in by MakeFields.
struct Binding {
  int control;
  const char* member;
  const char* key;
};
// Calculate builds the texts to be stored by walking this table, and kFields is made from it index
// by index, so the order here is the order of both.
constexpr Binding kBindings[kFieldCount] = {
    {kPrice, "m_strPrice", "kaufpreis"},
    {kCostsPercent, "m_strCostsPercent", "nebenkosten"},
    {kEquity, "m_strEquity", "eigenkapital"},
    {kFollowUpRate, "m_strFollowUpRate", "anschlusszins"},
    FA3_PART_FIELDS(0, "1"),
    FA3_PART_FIELDS(1, "2"),
    FA3_PART_FIELDS(2, "3"),
    FA3_PART_FIELDS(3, "4"),
};
#undef FA3_PART_FIELDS

// The first-run values: a bank loan and a development loan paid out in month 7.
const char* FirstRunValue(int control) {
  // The values fit together: 400000 plus 10 % costs less 80000 equity is 360000, which the two
  // loans of 260000 and 100000 cover when paid out at 100 %. A control without a case starts
  // empty, which leaves parts 3 and 4 unused. Part 2 has a term and no repayment, in keeping with
  // its first-run kind in kLists.
  switch (control) {
    case kPrice: return "400000";
    case kCostsPercent: return "10";
    case kEquity: return "80000";
    case kFollowUpRate: return "5";
    case PartControl(0, kName): return "Bank";
    case PartControl(0, kAmount): return "260000";
    case PartControl(0, kPayoutRate): return "100";
    case PartControl(0, kNominalRate): return "3.6";
    case PartControl(0, kRepayment): return "2";
    case PartControl(0, kFixedYears): return "15";
    case PartControl(1, kName): return "Förderkredit";
    case PartControl(1, kAmount): return "100000";
    case PartControl(1, kPayoutRate): return "100";
    case PartControl(1, kNominalRate): return "2.5";
    case PartControl(1, kTermYears): return "25";
    case PartControl(1, kFreeYears): return "3";
    case PartControl(1, kFixedYears): return "10";
    case PartControl(1, kPayoutMonth): return "7";
    case PartControl(1, kFreeMonths): return "3";
    case PartControl(1, kCommitmentRate): return "0.25";
  }
  return "";
}

// Keeps the index of kBindings, so kFields[f] and kBindings[f] describe the same control.
std::array<FieldBinding, kFieldCount> MakeFields() {
  std::array<FieldBinding, kFieldCount> out{};
  for (int f = 0; f < kFieldCount; ++f)
    out[f] = {kBindings[f].control, kBindings[f].member, kBindings[f].key, FirstRunValue(kBindings[f].control)};
  return out;
}
const std::array<FieldBinding, kFieldCount> kFields = MakeFields();

// The last value is the first-run choice, an index into kKindNames: part 2 starts as a
// "Volltilgerdarlehen", the others as an "Annuitätendarlehen".
constexpr std::array<ListBinding, kPartCount> kLists = {{
    {PartControl(0, kKind), "m_nKind1", "art1", 0},
    {PartControl(1, kKind), "m_nKind2", "art2", 1},
    {PartControl(2, kKind), "m_nKind3", "art3", 0},
    {PartControl(3, kKind), "m_nKind4", "art4", 0},
}};
// The order carries meaning: Calculate and Report take selection 1 for the full-repayment loan,
// and the first-run choices in kLists count in the same order.
const std::vector<std::string> kKindNames = {"Annuitätendarlehen", "Volltilgerdarlehen"};

// True for an empty text as well, since nothing other than a space or tab is found in it. This is
// what decides whether a part is used and whether a field was left empty.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// How the plausibility lines name a part: "Baustein 2 (Förderkredit)", as a reader does.
std::string LongName(const Form& form, int part) {
  // The name is read from the form at the time of the call, so a caller gets what is in the field
  // now.
  return ColumnTitle(kPartWord, part, form.Text(PartControl(part, kName)));
}
std::string ShortName(const Form& form, int part) {
  return ColumnShortName(kPartWord, part, form.Text(PartControl(part, kName)));
}

std::string Amount(double value) { return AmountText("%.2f", value); }

// Fills all seven result cells of part k in every case, so nothing of an earlier calculation stays
// behind. An unused part is cleared, and an implausible one shows "?" throughout.
void ShowPart(Form& form, int k, const PartOutcome& r) {
  auto set = [&form, k](int field, const std::string& text) { form.SetText(PartControl(k, field), text); };
  if (!r.used || !r.plausible) {
    for (const int f : kResultRows) set(f, r.used ? "?" : "");
    return;
  }
  // The monthly payment and the figures of the fixed period are shown even for a part that is not
  // repaid. Interest to the end and total cost need an end, so without one they become "?".
  const bool repaid = r.end == PartEnd::Repaid;
  set(kMonthlyRate, Amount(r.monthlyRate));
  set(kResidual, Amount(r.debtAfterFixed));
  set(kFixedInterest, Amount(r.fixedInterest));
  set(kCommitmentInterest, Amount(r.commitmentInterest));
  set(kPartDebtFree, repaid                        ? YearsAndMonthsText(r.lastPlanMonth)
                     : r.end == PartEnd::Never     ? "nie"
                                                   : "nicht innerhalb von 100 Jahren");
  set(kTotalInterest, repaid ? Amount(r.totalInterest) : "?");
  set(kPartTotalCost, repaid ? Amount(r.totalCost) : "?");
}

// The plan month of the part's last payment, for a narrow column of the report.
std::string LastMonthText(const PartOutcome& r) {
  // Uses the same cases as ShowPart, but gives the bare month number, such as "306", where the
  // form shows years and months. An unused part gives an empty text.
  if (!r.used) return "";
  if (!r.plausible) return "?";
  switch (r.end) {
    case PartEnd::Repaid: return std::to_string(r.lastPlanMonth);
    case PartEnd::Never: return "nie";
    case PartEnd::NotWithinLimit: return "> 1200";
  }
  return "?";
}

// Sizes the grid to one heading row and one row per phase, so phase p stands in row p + 1; Report
// reads the cells back with the same offset. With no phases only the headings remain, which is how
// the form opens.
void ShowPhases(Form& form, const std::vector<BurdenPhase>& phases) {
  form.SetGridSize(kPhases, static_cast<int>(phases.size()) + 1, 3);
  form.SetCell(kPhases, 0, 0, "Von Monat");
  form.SetCell(kPhases, 0, 1, "Bis Monat");
  form.SetCell(kPhases, 0, 2, "Belastung");
  for (size_t p = 0; p < phases.size(); ++p) {
    const int row = static_cast<int>(p) + 1;
    form.SetCell(kPhases, row, 0, std::to_string(phases[p].from));
    form.SetCell(kPhases, row, 1, std::to_string(phases[p].to));
    form.SetCell(kPhases, row, 2, Amount(phases[p].burden));
  }
}

// What each part costs a month and what the plan costs together; the steps
// in the total are the phases of the grid.
Chart BurdenChart(const Form& form, const PlanResults& res) {
  Chart chart{ChartKind::Line, "Monatliche Belastung je Baustein", "Monat", "Belastung", {}};
  for (int k = 0; k < kPartCount; ++k) {
    const PartOutcome& r = res.parts[k];
    // An implausible part has no line of its own. The total is drawn separately below and only
    // when the engine supplied a burden.
    if (!r.used || !r.plausible) continue;
    ChartSeries series{ShortName(form, k), {}};
    series.points.reserve(r.months.size());
    // months[0] is plan month 1, hence m + 1 on the axis. Payment and commitment interest are
    // added up here; special repayments are left out of the part's line.
    for (size_t m = 0; m < r.months.size(); ++m)
      series.points.emplace_back(static_cast<double>(m + 1), r.months[m].payment + r.months[m].commitment);
    chart.series.push_back(std::move(series));
  }
  if (!res.burden.empty()) {
    ChartSeries total{"Gesamt", {}};
    total.points.reserve(res.burden.size());
    for (size_t m = 0; m < res.burden.size(); ++m) total.points.emplace_back(static_cast<double>(m + 1), res.burden[m]);
    chart.series.push_back(std::move(total));
  }
  return chart;
}

// Each part's debt from its payout to the month it is repaid.
Chart DebtChart(const Form& form, const PlanInputs& in, const PlanResults& res) {
  Chart chart{ChartKind::Line, "Restschuld je Baustein", "Monat", "Restschuld", {}};
  for (int k = 0; k < kPartCount; ++k) {
    const PartOutcome& r = res.parts[k];
    if (!r.used || !r.plausible) continue;
    ChartSeries series{ShortName(form, k), {}};
    // The debt begins at the start of the payout month, which on this axis is the end of the month
    // before. A part paid out in month 7 gives payoutAt = 6: its first point is the full amount at
    // 6, and the next is months[6], the debt after month 7. The month must be at least 1, because
    // 0 would wrap round in the unsigned subtraction; the skip above keeps implausible parts away
    // from here.
    const auto payoutAt = static_cast<size_t>(in.parts[k]->payoutMonth) - 1;
    series.points.emplace_back(static_cast<double>(payoutAt), in.parts[k]->amount);
    for (size_t m = payoutAt; m < r.months.size(); ++m)
      series.points.emplace_back(static_cast<double>(m + 1), r.months[m].debt);
    chart.series.push_back(std::move(series));
  }
  return chart;
}

// Holds almost no state: inputs and results live in the form's controls, and only what Report
// cannot read back from them is kept in members.
class PlanForm : public CalculatorForm {
 public:
  PlanForm()
      : CalculatorForm({.helpPage = "\\htmlframes\\finanzierungsplan.htm",
                        .section = kPlanSection,
                        .fields = kFields,
                        .lists = kLists,
                        .listEntries = {{PartControl(0, kKind), kKindNames},
                                        {PartControl(1, kKind), kKindNames},
                                        {PartControl(2, kKind), kKindNames},
                                        {PartControl(3, kKind), kKindNames}},
                        .printReport = kPrintReport}) {}
  const FormSpec& Table() const override { return PlanFormSpec(); }

 protected:
  // A part left empty on purpose stays empty: a file shows its own parts,
  // and a key stored empty wins over the first-run value.
  void Opened(Form& form) override {
    // Ends with an empty grid and no calculation, so the results wait for Calculate and
    // phaseCount_ stays 0 until then.
    LoadInputsAsOneSet(form, *form.Document(), form.Settings(), kPlanSection, kFields, kLists);
    ShowPhases(form, {});
  }

  void OnOtherCommand(Form& form, int id) override {
    if (id != kSetDefaults) return;
    ShowFirstRunValues(form);
    // The list choices are set here one by one, from the same defaults that kLists gives for the
    // first run.
    for (const ListBinding& l : kLists) form.SetSelection(l.control, l.firstRunDefault);
  }

 private:
  // Checks the numbers, turns the texts into PlanInputs, has the engine calculate, shows every
  // result and stores the inputs last. Unreadable input leaves at the check, before any result is
  // changed here or anything is stored.
  void Calculate(Form& form) override {
    // The numbers are checked; a name is free text.
    std::vector<int> ids;
    // The names are left out because they would fail a check for numbers. The order of ids matters
    // below, where checked[f] is the text of ids[f].
    for (const Binding& b : kBindings)
      if (!IsName(b.control)) ids.push_back(b.control);
    // A fraction in a whole-number field makes its part implausible, named
    // with the part, rather than stop the whole plan.
    if (RefuseUnreadable(form, CheckKind::MessageBox, ids, kPlausibilityField, FractionRule::Allow)) return;
    const auto checked = ReadCheckedFields(form, CheckKind::MessageBox, ids);
    // Gives the checked text for a number and the form's own text for any other control, here the
    // names. The search is linear, which is enough for some fifty fields.
    auto text = [&](int id) {
      for (size_t f = 0; f < ids.size(); ++f)
        if (ids[f] == id) return checked[f];
      return form.Text(id);
    };
    // What is stored: the checked text, a name as typed.
    std::vector<std::string> texts;
    // One text per binding, names included, so each text has the same index as its field in
    // kFields when Store receives the list.
    for (const Binding& b : kBindings) texts.push_back(text(b.control));

    PlanInputs in;
    in.price = LenientDecimal(text(kPrice));
    in.costsPercent = LenientDecimal(text(kCostsPercent));
    in.equity = LenientDecimal(text(kEquity));
    in.followUpRate = LenientDecimal(text(kFollowUpRate));
    for (int k = 0; k < kPartCount; ++k) {
      // The amount alone decides whether a part is used. With an empty amount the part stays
      // nullopt, even if its other fields are filled in; an amount of "0" still counts as a part
      // and goes to the engine.
      if (Blank(text(PartControl(k, kAmount)))) continue;
      auto given = [&](int field, double empty) {
        // The lambda returns a copy, and binding it to a const reference keeps that copy alive to
        // the end of the block.
        const std::string& t = text(PartControl(k, field));
        return Blank(t) ? empty : LenientDecimal(t);
      };
      PlanPart p;
      // Any selection other than 1, including none, counts as an annuity loan.
      p.kind = form.Selection(PartControl(k, kKind)) == 1 ? PartKind::FullRepayment : PartKind::Annuity;
      p.amount = given(kAmount, 0.0);
      // Fields the plan cannot do without fall back to kNotGiven, so that the engine can tell an
      // empty field from a typed 0. Fields with a natural default, such as 0 free years or payout
      // in month 1, take that default. The values are passed on whatever the kind of the part.
      p.payoutRate = given(kPayoutRate, kNotGiven);
      p.nominalRate = given(kNominalRate, kNotGiven);
      p.repayment = given(kRepayment, kNotGiven);
      p.termYears = given(kTermYears, kNotGiven);
      p.freeYears = given(kFreeYears, 0.0);
      p.fixedYears = given(kFixedYears, kNotGiven);
      p.payoutMonth = given(kPayoutMonth, 1.0);
      p.freeMonths = given(kFreeMonths, 0.0);
      p.commitmentRate = given(kCommitmentRate, 0.0);
      p.specialRepayment = given(kSpecialRepayment, 0.0);
      // Set only when something was typed, because an empty field and a repayment of 0 mean
      // different things: empty leaves the payment to the rule of the part's kind, while 0 is a
      // value of its own.
      if (!Blank(text(PartControl(k, kFollowUpRepayment)))) p.followUpRepayment = given(kFollowUpRepayment, 0.0);
      in.parts[k] = p;
    }

    const PlanResults res = CalculatePlan(in);
    std::array<std::string, kPartCount> names;
    for (int k = 0; k < kPartCount; ++k) names[k] = LongName(form, k);
    form.SetText(kPlausibility, PlanPlausibilityText(res, names));
    // Each figure of the plan is optional, and a missing one is shown as "?", so an old figure
    // does not stay beside new inputs.
    form.SetText(kNeed, res.need ? Amount(*res.need) : "?");
    // Without a usable follow-up rate no figure is shown.
    form.SetText(kPayout, res.payout && res.followUpPlausible ? Amount(*res.payout) : "?");
    for (int k = 0; k < kPartCount; ++k) ShowPart(form, k, res.parts[k]);
    form.SetText(kTotalCost, res.totalCost ? Amount(*res.totalCost) : "?");
    form.SetText(kEffectiveRate, res.effectiveRate ? PercentHalfUp(*res.effectiveRate) : "?");
    form.SetText(kDebtFree, res.debtFreeMonth ? YearsAndMonthsText(*res.debtFreeMonth) : "?");
    ShowPhases(form, res.phases);
    // Kept for Report, which cannot get these from the controls: the number of phases, and the
    // last month as a number, as the form shows it only in years and months.
    phaseCount_ = static_cast<int>(res.phases.size());
    for (int k = 0; k < kPartCount; ++k) lastMonth_[k] = LastMonthText(res.parts[k]);
    form.SetChart(kBurdenChart, BurdenChart(form, res));
    form.SetChart(kDebtChart, DebtChart(form, in, res));
    // Comes last, so only inputs that passed the check and went through the calculation are
    // stored.
    Store(form, texts);
  }

  static bool IsName(int id) {
    for (int k = 0; k < kPartCount; ++k)
      if (id == PartControl(k, kName)) return true;
    return false;
  }

  ShortReport Report(Form& form) override;

  // Of the last calculation, for the report.
  int phaseCount_ = 0;
  // Empty texts before the first calculation and for unused parts.
  std::array<std::string, kPartCount> lastMonth_;
};

// The report's table: the used parts side by side, then the phases four to a
// row pair, so that the page holds a plan of many phases.
ShortReport PlanForm::Report(Form& form) {
  ShortReport r;
  r.title = "Finanzierungsplan";
  // 17 dashes, the length of "Finanzierungsplan", to underline the title.
  r.dashLine = std::string(17, '-');
  r.firstBlock = {{"Finanzierungsbedarf:", form.Text(kNeed)},
                  {"Auszahlung gesamt:", form.Text(kPayout)},
                  {"Anschlusszins in % p.a.:", form.Text(kFollowUpRate)}};
  // The indices of the used parts, by the same test of the amount as in Calculate. With parts 1
  // and 3 filled in it holds 0 and 2, and the table has two columns without a gap.
  std::vector<int> shown;
  for (int k = 0; k < kPartCount; ++k)
    if (!Blank(form.Text(PartControl(k, kAmount)))) shown.push_back(k);
  // Builds one table row by calling cell(k) for each used part, which keeps the columns of all
  // part rows in the same order.
  auto values = [&](auto&& cell) {
    std::vector<std::string> v;
    for (const int k : shown) v.push_back(cell(k));
    return v;
  };
  // A function that returns a function: field(f) gives the cell reader for one field. f is copied
  // into it, as the outer parameter is gone by the time the reader runs.
  auto field = [&form](int f) { return [&form, f](int k) { return form.Text(PartControl(k, f)); }; };
  auto anyGiven = [&](int f) {
    for (const int k : shown)
      if (!Blank(form.Text(PartControl(k, f)))) return true;
    return false;
  };
  auto row = [&](const char* label, int f) { r.columnTable.emplace_back(label, values(field(f))); };
  // Fewer parts leave wider columns.
  const size_t room = 36 / std::max<size_t>(shown.size(), 1);
  r.columnTable.emplace_back("", std::vector<std::string>{});
  r.columnTable.emplace_back("Baustein:", values([&form, room](int k) {
                               return ColumnNameWithin(kPartWord, k, form.Text(PartControl(k, kName)), room, "Bst.");
                             }));
  r.columnTable.emplace_back("Art:", values([&form](int k) {
                               return form.Selection(PartControl(k, kKind)) == 1 ? "Volltilg." : "Annuität";
                             }));
  row("Darlehensbetrag:", kAmount);
  row("Auszahlungskurs in %:", kPayoutRate);
  row("Sollzins in % p.a.:", kNominalRate);
  // A condition no part has is left out.
  auto rowIfAny = [&](const char* label, int f) {
    // One part with the value is enough to print the row; the others then show an empty cell. This
    // also shortens the table and so leaves more lines for the phases further down.
    if (anyGiven(f)) row(label, f);
  };
  rowIfAny("Tilgung anfänglich in %:", kRepayment);
  rowIfAny("Laufzeit in Jahren:", kTermYears);
  rowIfAny("Tilgungsfreie Jahre:", kFreeYears);
  row("Zinsbindung in Jahren:", kFixedYears);
  rowIfAny("Auszahlung im Monat:", kPayoutMonth);
  rowIfAny("Bereitst.-freie Monate:", kFreeMonths);
  rowIfAny("Bereitst.-zins % p.M.:", kCommitmentRate);
  rowIfAny("Sondertilgung pro Jahr:", kSpecialRepayment);
  rowIfAny("Tilgung n. Bindung in %:", kFollowUpRepayment);
  r.columnTable.emplace_back("", std::vector<std::string>{});
  row("Monatsrate:", kMonthlyRate);
  row("Restschuld nach Bindung:", kResidual);
  row("Zinsen in der Bindung:", kFixedInterest);
  row("Bereitstellungszinsen:", kCommitmentInterest);
  row("Zinsen bis schuldenfrei:", kTotalInterest);
  row("Gesamtkosten:", kPartTotalCost);
  // The month of the last payment fits a column where "25 Jahre 6 Monate" does not.
  r.columnTable.emplace_back("Letzte Rate in Monat:", values([this](int k) { return lastMonth_[k]; }));

  // The phases, four to a pair of rows; as many as the page holds.
  const int phases = phaseCount_;
  r.columnTable.emplace_back("", std::vector<std::string>{});
  constexpr int kBodyLines = 40;  // from the first block to the footer, one to spare
  // below them: an empty line, the plan's three figures and the currency, an
  // empty line, the basis of up to three lines and the disclaimer's two
  const int fixed = static_cast<int>(r.firstBlock.size() + r.columnTable.size()) + 1 + 4 + 1 + 3 + 2;
  // What is left is divided into pairs of rows: (40 - 36) / 2 = 2 pairs, or 8 phases, for the
  // first-run plan. With every optional row printed 38 lines are taken and one pair remains. At
  // least one pair is printed in any case.
  const int pairs = std::max(1, (kBodyLines - fixed) / 2);
  const int printed = std::min(phases, 4 * pairs);
  // Each pass adds a row of months and a row of burdens. The columns here are phases and no longer
  // parts. Six phases give a full pair and a second one with two cells.
  for (int p = 0; p < printed; p += 4) {
    std::vector<std::string> months, burdens;
    for (int q = p; q < std::min(printed, p + 4); ++q) {
      // The phases are read back from the grid, so the report shows the same texts as the window.
      // q + 1 skips the heading row.
      const std::string from = form.Cell(kPhases, q + 1, 0), to = form.Cell(kPhases, q + 1, 1);
      // A phase of a single month is written "7" instead of "7-7".
      months.push_back(from == to ? from : from + "-" + to);
      burdens.push_back(form.Cell(kPhases, q + 1, 2));
    }
    r.columnTable.emplace_back(p == 0 ? "Monate:" : "", std::move(months));
    r.columnTable.emplace_back(p == 0 ? "Monatliche Belastung:" : "", std::move(burdens));
  }
  // Without phases the loop adds nothing, so this row keeps the burden in the report, marked as
  // unknown.
  if (phases == 0) r.columnTable.emplace_back("Monatliche Belastung:", std::vector<std::string>{"?"});

  r.secondBlock = {{"Gesamtkosten:", form.Text(kTotalCost)},
                   {"Effektivzins des Plans in %:", form.Text(kEffectiveRate)},
                   {"Schuldenfrei nach:", form.Text(kDebtFree)}};
  r.currency = form.Text(kCurrency);
  r.secondAt = ShortReport::SecondAt::BelowTable;
  r.basisAt = ShortReport::BasisAt::BelowSecond;
  r.basis = {"Grundlage: Raten am Monatsende; nach der Zinsbindung gilt der",
             "Anschlusszins. Effektivzins nach PAngV über alle Zahlungen."};
  // The third line of the basis, already counted in the fixed lines above. With 11 phases and 8
  // printed it names the 3 left out.
  if (printed < phases)
    r.basis.push_back("Weitere " + std::to_string(phases - printed) + " Phasen in der Tabelle im Fenster.");
  return r;
}

}  // namespace

// The table is built on the first call and then shared; the reference stays valid until the
// program ends.
const FormSpec& PlanFormSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakePlanForm() { return std::make_unique<PlanForm>(); }

}  // namespace fa3
