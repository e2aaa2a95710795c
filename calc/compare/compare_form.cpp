// Four mortgage offers side by side, followed to the day the debt is paid.
#include "calc/compare/compare_form.h"

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/compare/compare_engine.h"
#include "common/duration_text.h"
#include "common/number_text.h"
#include "common/price_indication_rate.h"
#include "common/report_frame.h"
#include "forms/calculator_form.h"
#include "forms/chart.h"
#include "forms/input_check.h"
#include "forms/layout.h"

namespace fa3 {
namespace {

using namespace compare_ids;
using K = ControlKind;

// Dialog units: row labels left, then one column per offer.
constexpr int kLabelX = 5;
constexpr int kLabelWidth = 105;  // room for "Tilgung nach Zinsbindung in %"
// The first offer's column starts at 5 + 105 + 5 = 115; the three fields shared by the offers and
// the two wide text fields below line up with it.
constexpr int kColumnX = kLabelX + kLabelWidth + 5;
constexpr int kColumnStep = 73;
constexpr int kColumnWidth = 70;  // room for "günstigstes Angebot"
// The buttons and charts start 3 units right of the fourth column: 115 + 3 · 73 + 70 + 3 = 407.
// The help pane and the form width follow from this, so a wider column moves them along.
constexpr int kButtonX = kColumnX + 3 * kColumnStep + kColumnWidth + 3;
constexpr int kHelpX = kButtonX + 206;
constexpr int kFormWidth = kHelpX + 138;

// The offer's inputs from the top, then its results; a field's row is its
// place in these lists.
constexpr int kInputRows[] = {kName,       kPayoutRate,       kNominalRate,      kRepayment,
                              kFixedYears, kSpecialRepayment, kFollowUpRepayment};
// kCheapestAt has to stay the last row. It is taller than the others, and kResultsEnd adds its
// height once after the nine rows of 14 units; placed higher up, it would cover the rows below it.
constexpr int kResultRows[] = {kMonthlyRate,   kResidual,      kEffective,  kFixedInterest, kFollowUpPayment,
                               kDebtFree,      kTotalInterest, kTotalCost,  kMark,          kCheapestAt};
constexpr int kInputsY = 52;
// Seven input rows of 14 units and a gap of 6 give 52 + 98 + 6 = 156. A row added to kInputRows
// pushes down the results and everything below them.
constexpr int kResultsY = kInputsY + 14 * std::size(kInputRows) + 6;
constexpr int kCheapestAtHeight = 32;  // three lines: runs such as "0.01 – 4.37 %, 6.00 – 15.00 %" wrap
// 156 + 14 · 9 + 32 = 314, the lower edge of the tall last row. Plausibility then starts at 320,
// the notes at 350, and the form is 390 high.
constexpr int kResultsEnd = kResultsY + 14 * (std::size(kResultRows) - 1) + kCheapestAtHeight;
constexpr int kPlausibilityY = kResultsEnd + 6;
constexpr int kNotesY = kPlausibilityY + 30;
constexpr int kFormHeight = kNotesY + 40;

// Membership in kInputRows alone decides whether OfferCell makes an editable field or a read-only
// result.
bool IsInput(int field) {
  for (const int f : kInputRows)
    if (f == field) return true;
  return false;
}

// Looks among the inputs first, then among the results. A field missing from both lists would land
// at 0, the top edge of the form, so a new field needs a place in one of them.
int RowY(int field) {
  return RowTop(kInputRows, kInputsY, field).value_or(RowTop(kResultRows, kResultsY, field).value_or(0));
}

// Indexed by the field's number, not by its row: special repayment stands after the results here
// although it is shown among the inputs. A label in the wrong place would name another field
// without any compile error.
const char* const kOfferLabels[kOfferFieldCount] = {
    "Bezeichnung",
    "Auszahlungskurs in %",
    "Jahresnominalzins in %",
    "Tilgung anfänglich in %",
    "Zinsbindung in Jahren",
    "Monatsrate",
    "Restschuld nach Zinsbindung",
    "Effektivzins",
    "Zinsen in der Zinsbindung",
    "Schuldenfrei nach",
    "Zinsen bis schuldenfrei",
    "Gesamtkosten",
    "",
    "Sondertilgung pro Jahr",
    "Tilgung nach Zinsbindung in %",
    "Monatsrate nach Zinsbindung",
    "günstigstes bei Anschlusszins",
};

// One of the fields that hold for all offers, placed in the first offer's column. The label sits 2
// units lower than the field's top, as in OfferCell.
ControlSpec Shared(int id, K kind, const char* label, int y, unsigned flags) {
  return {id, kind, label, {kColumnX, y, kColumnWidth, 12}, flags, {kLabelX, y + 2, kLabelWidth, 10}};
}

// The row label is drawn once, beside the first offer.
ControlSpec OfferCell(int offer, int field) {
  // The offer sets only the x position; y comes from the field, so the four cells of a row stand
  // level.
  const int y = RowY(field);
  unsigned flags = kRightAligned;
  K kind = K::Edit;
  int height = 12;
  if (field == kName) flags = kTextInput;
  if (field == kFixedYears) flags |= kDigitsOnly | kWholeInput;
  if (field == kSpecialRepayment) flags |= kAmountInput;
  if (field == kPayoutRate || field == kNominalRate || field == kRepayment || field == kFollowUpRepayment)
    flags |= kPercentInput;
  // This replaces the input flags instead of adding to them. The two special results below replace
  // them once more, so their tests have to come after this one.
  if (!IsInput(field)) {
    kind = K::Result;
    flags = kReadOnly | kBorder | kRightAligned;
  }
  if (field == kMark) {
    kind = K::Static;
    flags = kReadOnly | kAnnounced;  // the cheapest offer is read out
  }
  // Runs take more than one line.
  if (field == kCheapestAt) {
    flags = kReadOnly | kBorder | kMultiLine;
    height = kCheapestAtHeight;
  }
  // Offers two to four get an empty label rectangle, though they still carry the label text in
  // their spec.
  const DialogRect label = offer == 0 ? DialogRect{kLabelX, y + 2, kLabelWidth, 10} : DialogRect{};
  return {OfferControl(offer, field), kind, kOfferLabels[field],
          {kColumnX + kColumnStep * offer, y, kColumnWidth, height}, flags, label};
}

FormSpec MakeSpec() {
  FormSpec s{"compare", "Angebotsvergleich", 160, kFormWidth, kFormHeight, {}};
  s.columnName = "Angebot";
  s.controls = {
      Shared(kVolume, K::Edit, "Kreditvolumen", 5, kRightAligned | kAmountInput),
      Shared(kFollowUpRate, K::Edit, "Anschlusszins in % p.a.", 19, kRightAligned | kPercentInput),
      Shared(kCurrency, K::Static, "Währung", 33, kReadOnly | kRightAligned),
  };
  // Offer by offer, so that the tab key walks down one offer's inputs.
  for (int k = 0; k < kOfferCount; ++k)
    for (const int f : kInputRows) s.controls.push_back(OfferCell(k, f));
  // The results go in row by row across the offers, unlike the inputs above, which go in offer by
  // offer.
  for (const int f : kResultRows)
    for (int k = 0; k < kOfferCount; ++k) s.controls.push_back(OfferCell(k, f));
  // The width 289 spans all four offer columns: 3 · 73 + 70. The notes field below uses the same
  // width and has to change with it.
  s.controls.push_back({kPlausibility,
                        K::Result,
                        "Plausibilität:",
                        {kColumnX, kPlausibilityY, 289, 26},
                        kReadOnly | kBorder | kMultiLine | kVScroll,
                        {kLabelX, kPlausibilityY + 2, kLabelWidth, 10}});
  s.controls.push_back({kNotes,
                        K::Edit,
                        "Anmerkungen:",
                        {kColumnX, kNotesY, 289, 34},
                        kMultiLine | kVScroll | kWantReturn | kTextInput,
                        {kLabelX, kNotesY + 2, kLabelWidth, 10}});
  s.controls.push_back({kCalculate, K::Button, "Berechnung", {kButtonX, 5, 110, 20}, kDefaultButton, {}});
  s.controls.push_back({kPrintReport, K::Button, "Kurzbericht drucken", {kButtonX, 28, 110, 20}, 0, {}});
  s.controls.push_back({kSetDefaults, K::Button, "Setze Ausgangswerte", {kButtonX, 51, 110, 20}, 0, {}});
  // The debt by month above, the total cost by follow-up rate below.
  constexpr int chartHeight = (kFormHeight - 6 - 80 - 4) / 2;
  // With a form height of 390 each chart is (390 - 6 - 80 - 4) / 2 = 150 high. The second starts
  // at 234 and ends at 384, 6 units above the form's lower edge.
  s.controls.push_back({kChart, K::Chart, "", {kButtonX, 80, 200, chartHeight}, 0, {}});
  s.controls.push_back({kCostChart, K::Chart, "", {kButtonX, 80 + chartHeight + 4, 200, chartHeight}, 0, {}});
  s.controls.push_back({kHelpPane, K::Browser, "", {kHelpX, 5, 130, kFormHeight - 11}, 0, {}});
  return s;
}

// Inputs in file order: volume, follow-up rate, then each offer's five;
// after currency and notes, each offer's special repayment and follow-up repayment.
constexpr int kFieldCount = 2 + 7 * kOfferCount;
// Each row ties a control to its document member, its settings key and its first-run value.
// Calculate builds the texts to store in this same order. The fourth offer's first-run values are
// all empty, so with its nominal rate blank it starts out unused.
constexpr std::array<FieldBinding, kFieldCount> kFields = {{
    {kVolume, "m_strVolume", "kreditbetrag", "250000"},
    {kFollowUpRate, "m_strFollowUpRate", "anschlusszins", "6.0"},
    {OfferControl(0, kName), "m_strName1", "bezeichnung1", "Bank A"},
    {OfferControl(0, kPayoutRate), "m_strPayoutRate1", "auszahlungskurs1", "100"},
    {OfferControl(0, kNominalRate), "m_strNominalRate1", "jnominal1", "3.5"},
    {OfferControl(0, kRepayment), "m_strRepayment1", "atilgung1", "2.0"},
    {OfferControl(0, kFixedYears), "m_strFixedYears1", "zinsbindung1", "10"},
    {OfferControl(1, kName), "m_strName2", "bezeichnung2", "Bank B"},
    {OfferControl(1, kPayoutRate), "m_strPayoutRate2", "auszahlungskurs2", "98"},
    {OfferControl(1, kNominalRate), "m_strNominalRate2", "jnominal2", "3.3"},
    {OfferControl(1, kRepayment), "m_strRepayment2", "atilgung2", "2.0"},
    {OfferControl(1, kFixedYears), "m_strFixedYears2", "zinsbindung2", "10"},
    {OfferControl(2, kName), "m_strName3", "bezeichnung3", "Bank C"},
    {OfferControl(2, kPayoutRate), "m_strPayoutRate3", "auszahlungskurs3", "100"},
    {OfferControl(2, kNominalRate), "m_strNominalRate3", "jnominal3", "3.9"},
    {OfferControl(2, kRepayment), "m_strRepayment3", "atilgung3", "2.0"},
    {OfferControl(2, kFixedYears), "m_strFixedYears3", "zinsbindung3", "15"},
    {OfferControl(3, kName), "m_strName4", "bezeichnung4", ""},
    {OfferControl(3, kPayoutRate), "m_strPayoutRate4", "auszahlungskurs4", ""},
    {OfferControl(3, kNominalRate), "m_strNominalRate4", "jnominal4", ""},
    {OfferControl(3, kRepayment), "m_strRepayment4", "atilgung4", ""},
    {OfferControl(3, kFixedYears), "m_strFixedYears4", "zinsbindung4", ""},
    {OfferControl(0, kSpecialRepayment), "m_strSpecialRepayment1", "sondertilgung1", ""},
    {OfferControl(0, kFollowUpRepayment), "m_strFollowUpRepayment1", "tilgungnachbindung1", ""},
    {OfferControl(1, kSpecialRepayment), "m_strSpecialRepayment2", "sondertilgung2", ""},
    {OfferControl(1, kFollowUpRepayment), "m_strFollowUpRepayment2", "tilgungnachbindung2", ""},
    {OfferControl(2, kSpecialRepayment), "m_strSpecialRepayment3", "sondertilgung3", ""},
    {OfferControl(2, kFollowUpRepayment), "m_strFollowUpRepayment3", "tilgungnachbindung3", ""},
    {OfferControl(3, kSpecialRepayment), "m_strSpecialRepayment4", "sondertilgung4", ""},
    {OfferControl(3, kFollowUpRepayment), "m_strFollowUpRepayment4", "tilgungnachbindung4", ""},
}};
// The offer's inputs in the order of kFields.
constexpr int kFirstInputs[] = {kName, kPayoutRate, kNominalRate, kRepayment, kFixedYears};
constexpr int kLaterInputs[] = {kSpecialRepayment, kFollowUpRepayment};

// What a store gives for a key it does not hold.
constexpr const char* kMissing = "\x1f";

// True for empty text as well as for spaces and tabs. A blank nominal rate marks an offer as
// unused, and a blank follow-up repayment means that none was agreed.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The offer's own name, else "Angebot 1" to "Angebot 4".
std::string ShortName(const Form& form, int offer) {
  // A name that is not blank is returned as typed, with any spaces around it. Offers count from 0
  // in the code and from 1 on the screen, hence the + 1.
  const std::string name = form.Text(OfferControl(offer, kName));
  return Blank(name) ? "Angebot " + std::to_string(offer + 1) : name;
}
// How the plausibility lines name an offer: "Angebot 2 (Bank B)".
std::string LongName(const Form& form, int offer) {
  const std::string name = form.Text(OfferControl(offer, kName));
  const std::string number = "Angebot " + std::to_string(offer + 1);
  return Blank(name) ? number : number + " (" + name + ")";
}

// The name when it has at most `room` characters, else "Angebot 2": the
// report prints no name cut short.
std::string NameWithin(const Form& form, int offer, size_t room) {
  const std::string name = ShortName(form, offer);
  size_t characters = 0;
  // Counts characters of UTF-8 text by skipping continuation bytes, those of the form 10xxxxxx.
  // "Größe" has 7 bytes but counts as 5, so umlauts do not use up the room twice.
  for (const char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  // The replacement has 9 characters and so fits both rooms the report asks for, 10 and 12.
  return characters <= room ? name : "Angebot " + std::to_string(offer + 1);
}

std::string Amount(double value) { return AmountText("%.2f", value); }

// "0.01 – 4.37 %, 6.00 – 15.00 %"; a run of one rate "7.50 %".
std::string CheapestAtText(const std::vector<RateRun>& runs) {
  // The 15 % in this text is the end of the scanned rates, kFollowUpSteps / 100, and has to change
  // with it.
  if (runs.empty()) return "bei keinem Anschlusszins bis 15 %";
  // Runs count in hundredths of a percent: step 437 becomes "4.37". The division by 100.0 keeps
  // the decimals that an integer division would drop.
  auto rate = [](int step) { return FormatResult("%.2f", step / 100.0); };
  std::string text;
  for (const RateRun& r : runs) {
    if (!text.empty()) text += ", ";
    text += r.from == r.to ? rate(r.from) + " %" : rate(r.from) + " – " + rate(r.to) + " %";
  }
  return text;
}

// The results that show "?" for an offer left out by plausibility.
constexpr int kFigures[] = {kMonthlyRate, kResidual,      kEffective,  kFixedInterest,
                            kDebtFree,    kTotalInterest, kTotalCost, kFollowUpPayment};

// Writes every result field of the offer on each path, so nothing from an earlier calculation
// stays on the screen.
void ShowOffer(Form& form, int k, const OfferOutcome& r, bool cheapest) {
  auto set = [&form, k](int field, const std::string& text) { form.SetText(OfferControl(k, field), text); };
  if (!r.used || !r.plausible) {
    // An unused offer gets empty fields, a used one with inputs out of range gets "?". The mark
    // and the cheapest rates are emptied in both cases.
    const char* shown = r.used ? "?" : "";
    for (const int f : kFigures) set(f, shown);
    set(kMark, "");
    set(kCheapestAt, "");
    return;
  }
  set(kMonthlyRate, Amount(r.monthlyRate));
  set(kResidual, Amount(r.residualDebt > 0.0 ? r.residualDebt : 0.0));
  set(kEffective, r.effectiveRate ? PercentHalfUp(*r.effectiveRate) : "?");
  set(kFixedInterest, Amount(r.run.fixedInterest));
  // Unless the loan is repaid, the engine's total interest covers only the months it followed.
  // Total interest and total cost then show "?" so that a partial sum is not read as a final one.
  const bool repaid = r.run.debtFree == DebtFree::Repaid;
  switch (r.run.debtFree) {
    case DebtFree::Repaid:
      set(kDebtFree, YearsAndMonthsText(r.run.months));
      break;
    case DebtFree::Never:
      set(kDebtFree, "nie");
      break;
    // The 100 years are kLongestFollowedMonths / 12; the text has to follow if that limit changes.
    case DebtFree::NotWithinLimit:
      set(kDebtFree, "nicht innerhalb von 100 Jahren");
      break;
    case DebtFree::Unknown:
      set(kDebtFree, "?");
      break;
  }
  set(kTotalInterest, repaid ? Amount(r.run.totalInterest) : "?");
  set(kTotalCost, repaid ? Amount(r.totalCost) : "?");
  set(kMark, cheapest ? kCheapestMark : "");
  // Empty for a loan repaid within the fixed period; "?" where it depends on a follow-up rate not given.
  set(kFollowUpPayment, r.run.followUpPayment ? Amount(*r.run.followUpPayment) : repaid ? "" : "?");
  set(kCheapestAt, CheapestAtText(r.cheapestAt));
}

// The debt of every offer shown month by month, from the volume to the
// month it is repaid; the bend in a line is the end of its fixed period.
Chart CourseChart(const Form& form, const CompareResults& res) {
  // An offer without a follow-up rate to go on with, or whose payment never covers the interest,
  // has a line that ends with its fixed period.
  Chart chart{ChartKind::Line, "Restschuld je Angebot", "Monat", "Restschuld", {}};
  for (int k = 0; k < kOfferCount; ++k) {
    const OfferOutcome& r = res.offers[k];
    if (!r.used || !r.plausible) continue;
    ChartSeries series{ShortName(form, k), {}};
    series.points.reserve(r.run.course.size());
    // The index is the month because the course starts with the volume at month 0 and gains one
    // value per month. A loan repaid in month 240 has 241 points, the last of them 0.
    for (size_t m = 0; m < r.run.course.size(); ++m) series.points.emplace_back(static_cast<double>(m), r.run.course[m]);
    chart.series.push_back(std::move(series));
  }
  return chart;
}

// Where the lines cross, the cheapest offer changes.
Chart CostChart(const Form& form, const CompareResults& res) {
  Chart chart{ChartKind::Line, "Gesamtkosten je Anschlusszins", "Anschlusszins in %", "Gesamtkosten", {}};
  for (int k = 0; k < kOfferCount; ++k) {
    const OfferOutcome& r = res.offers[k];
    if (!r.used || !r.plausible) continue;
    // At most 60 points, from 0.25 % to 15.00 %. Rates at which the loan is not repaid have no
    // point, so a line can be shorter than the others or empty.
    chart.series.push_back({ShortName(form, k), r.costByFollowUp});
  }
  return chart;
}

class CompareForm : public CalculatorForm {
 public:
  CompareForm() : CalculatorForm({.helpPage = "\\htmlframes\\vergleich.htm", .section = kCompareSection, .fields = kFields}) {}
  const FormSpec& Table() const override { return CompareFormSpec(); }

 protected:
  // An offer left empty on purpose stays empty: a file shows its own
  // offers, and a key stored empty wins over the first-run value.
  void Opened(Form& form) override {
    // The document is used without a test, so the form needs one before it is opened.
    const CalcDocument& doc = *form.Document();
    bool fromDocument = false;
    // One bound member with text is enough to take all fields from the document, its empty ones
    // included. Stored settings and first-run values are then not mixed into the file's offers.
    for (const auto& f : kFields) fromDocument = fromDocument || !doc.Text(f.member).empty();
    for (const auto& f : kFields) {
      std::string text = fromDocument ? doc.Text(f.member) : form.Settings().ReadText(kCompareSection, f.key, kMissing);
      // Only a missing key falls back to the first-run value. If "bezeichnung1" was stored empty
      // the field stays empty; if the key is absent it shows "Bank A".
      if (text == kMissing) text = f.firstRunDefault;
      form.SetText(f.control, text);
    }
  }

  void OnOtherCommand(Form& form, int id) override {
    if (id == kSetDefaults) ShowFirstRunValues(form);
  }

 private:
  // Checks and reads the inputs, runs the comparison, shows its results and passes the input texts
  // to Store. Values that are readable but out of range do not stop it: they become lines in the
  // plausibility field, and the texts still go to Store.
  void Calculate(Form& form) override {
    // An offer without a nominal rate is not used; its fields are not checked.
    constexpr int kNumbers[] = {kPayoutRate, kNominalRate, kRepayment, kFixedYears, kSpecialRepayment,
                                kFollowUpRepayment};
    std::array<bool, kOfferCount> used{};
    // Volume and follow-up rate have to stay first: their checked texts are read below as
    // checked[0] and checked[1].
    std::vector<int> checkedIds = {kVolume, kFollowUpRate};
    for (int k = 0; k < kOfferCount; ++k) {
      used[k] = !Blank(form.Text(OfferControl(k, kNominalRate)));
      if (used[k])
        for (const int f : kNumbers) checkedIds.push_back(OfferControl(k, f));
    }
    // Returns before any result is written, so the figures of the last calculation remain and
    // nothing is stored.
    if (RefuseUnreadable(form, CheckKind::MessageBox, checkedIds)) return;
    const auto checked = ReadCheckedFields(form, CheckKind::MessageBox, checkedIds);
    // What is stored: the checked text, a name as typed, the rest with its comma turned.
    auto converted = [&](int id) {
      // The checked texts run parallel to checkedIds, so the position of the id finds its text.
      // The fields of an unused offer are not in that list and fall through to the plain reading
      // at the end.
      for (size_t i = 0; i < checkedIds.size(); ++i)
        if (checkedIds[i] == id) return checked[i];
      for (int k = 0; k < kOfferCount; ++k)
        if (id == OfferControl(k, kName)) return form.Text(id);
      return ReadField(form, id).converted;
    };

    CompareInputs in;
    in.volume = LenientDecimal(checked[0]);
    in.followUpRate = LenientDecimal(checked[1]);
    for (int k = 0; k < kOfferCount; ++k) {
      // An unused offer stays nullopt. If all four do, the engine reports that there is no offer.
      if (!used[k]) continue;
      auto number = [&](int field) { return LenientDecimal(converted(OfferControl(k, field))); };
      // Blank and 0 differ here. Blank keeps the monthly rate after the fixed period. A number
      // sets a new payment from the debt left: 100000 at 6 % with 2 % repayment gives 100000 · 8 /
      // 1200 = 666.67, while 0 would leave the bare interest of 500.
      const std::string followUpRepayment = converted(OfferControl(k, kFollowUpRepayment));
      in.offers[k] = Offer{.payoutRate = number(kPayoutRate),
                           .nominalRate = number(kNominalRate),
                           .repayment = number(kRepayment),
                           .fixedYears = LenientWhole(converted(OfferControl(k, kFixedYears))),
                           .specialRepayment = number(kSpecialRepayment),
                           .followUpRepayment = Blank(followUpRepayment)
                                                    ? std::nullopt
                                                    : std::optional<double>(LenientDecimal(followUpRepayment))};
    }
    std::vector<std::string> texts;
    // One text for each binding, unused offers included, so that positions here match those in
    // kFields.
    for (const FieldBinding& f : kFields) texts.push_back(converted(f.control));

    const CompareResults res = CompareOffers(in);
    std::array<std::string, kOfferCount> names;
    for (int k = 0; k < kOfferCount; ++k) names[k] = LongName(form, k);
    form.SetText(kPlausibility, PlausibilityText(res.findings, names));
    // When no offer is the cheapest, res.cheapest is -1, which equals no k, and no column gets the
    // mark.
    for (int k = 0; k < kOfferCount; ++k) ShowOffer(form, k, res.offers[k], k == res.cheapest);
    form.SetChart(kChart, CourseChart(form, res));
    form.SetChart(kCostChart, CostChart(form, res));
    Store(form, texts);
  }

  // Takes names, inputs and results as texts from the form's controls and calculates nothing
  // itself, so the printout agrees with what the screen shows at that moment.
  ShortReport Report(Form& form) override {
    ShortReport r;
    r.title = "Vergleich von Hypothekenangeboten";
    // 33 is the length of the title above; a new title needs a new count.
    r.dashLine = std::string(33, '-');
    r.firstBlock = {{"Kreditvolumen:", form.Text(kVolume)},
                    {"Anschlusszins in % p.a.:", form.Text(kFollowUpRate)}};
    // The used offers, one column each.
    std::vector<int> shown;
    // The same test as in Calculate: an offer counts as used when its nominal rate is not blank.
    // Unused offers leave no gap, so with offers 1 and 3 filled in the table has two columns.
    for (int k = 0; k < kOfferCount; ++k)
      if (!Blank(form.Text(OfferControl(k, kNominalRate)))) shown.push_back(k);
    // Each row walks the same list of shown offers, which keeps the values of one offer in one
    // column. Only names are limited in length, to 10 characters.
    auto row = [&form, &shown](const char* label, int field) {
      std::vector<std::string> values;
      for (const int k : shown)
        values.push_back(field == kName ? NameWithin(form, k, 10) : form.Text(OfferControl(k, field)));
      return std::make_pair(std::string(label), values);
    };
    r.columnTable = {{"", {}},
                     row("Bezeichnung:", kName),
                     row("Auszahlungskurs in %:", kPayoutRate),
                     row("Jahresnominalzins in %:", kNominalRate),
                     row("Tilgung anfänglich in %:", kRepayment),
                     row("Zinsbindung in Jahren:", kFixedYears),
                     row("Sondertilgung pro Jahr:", kSpecialRepayment),
                     row("Tilgung n. Bindung in %:", kFollowUpRepayment),
                     {"", {}},
                     row("Monatsrate:", kMonthlyRate),
                     row("Restschuld nach Bindung:", kResidual),
                     row("Effektivzins in %:", kEffective),
                     row("Zinsen in der Bindung:", kFixedInterest),
                     row("Zinsen bis schuldenfrei:", kTotalInterest),
                     row("Gesamtkosten:", kTotalCost),
                     row("Rate nach Bindung:", kFollowUpPayment)};
    // The time to the end does not fit a column.
    std::string cheapest = "-";
    for (const int k : shown) {
      r.secondBlock.emplace_back(NameWithin(form, k, 12) + " schuldenfrei nach:",
                                 form.Text(OfferControl(k, kDebtFree)));
      const std::string runs = form.Text(OfferControl(k, kCheapestAt));
      // The text is empty only where ShowOffer cleared it, as for an offer with inputs out of
      // range; that offer then gets no such line. An offer that is never the cheapest still has
      // its own sentence here.
      if (!runs.empty()) r.secondBlock.emplace_back(NameWithin(form, k, 12) + " günstigst bei:", runs);
      // The cheapest offer is recognised by the mark ShowOffer wrote, so both have to use the same
      // constant. Without a mark the report prints "-".
      if (form.Text(OfferControl(k, kMark)) == kCheapestMark) cheapest = ShortName(form, k);
    }
    r.secondBlock.emplace_back("Günstigstes Angebot:", cheapest);
    r.currency = form.Text(kCurrency);
    r.secondAt = ShortReport::SecondAt::Half;
    // Up to ten lines above: the basis starts lower and says it in fewer lines.
    r.basisAt = ShortReport::BasisAt::TwoThirds;
    // The step and the range of rates named here are fixed text and have to agree with
    // kFollowUpSteps and FollowUpRateOfStep in the engine.
    r.basis = {"Grundlage des Angebotsvergleichs:",
               "Nach der Zinsbindung gilt der angenommene Anschlusszins von",
               form.Text(kFollowUpRate) + " % p.a.; die Monatsrate bleibt gleich, außer bei einer",
               "Tilgung nach Zinsbindung. Sondertilgungen am Ende jedes",
               "Jahres der Zinsbindung; monatlich nachschüssige Verrechnung.",
               "Gesamtkosten: Zinsen bis schuldenfrei plus Disagio, ohne",
               "Gebühren. Günstigstes Angebot je Anschlusszins von 0.01 bis",
               "15 % in Schritten von 0.01 %. Effektivzins nach PAngV, ohne",
               "Sondertilgungen und ohne Tilgung nach Zinsbindung."};
    return r;
  }
};

}  // namespace

const FormSpec& CompareFormSpec() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and all forms of this kind share one table.
  static const FormSpec table = MakeSpec();
  return table;
}

// Each call makes a new logic object that belongs to the caller.
std::unique_ptr<FormLogic> MakeCompareForm() { return std::make_unique<CompareForm>(); }

}  // namespace fa3
