// Four mortgage offers side by side, followed to the day the debt is paid.
#include "calc/compare/compare_form.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "calc/compare/compare_engine.h"
#include "common/number_text.h"
#include "common/report_frame.h"
#include "forms/calculator_form.h"
#include "forms/chart.h"
#include "forms/input_check.h"

namespace fa3 {
namespace {

using namespace compare_ids;
using K = ControlKind;

// Dialog units: row labels left, then one column per offer.
constexpr int kLabelX = 5;
constexpr int kLabelWidth = 95;
constexpr int kColumnX = 105;
constexpr int kColumnStep = 73;
constexpr int kColumnWidth = 70;  // room for "günstigstes Angebot"
constexpr int kButtonX = 400;

int RowY(int field) { return field < kMonthlyRate ? 52 + 14 * field : 128 + 14 * (field - kMonthlyRate); }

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
};

ControlSpec Shared(int id, K kind, const char* label, int y, unsigned flags) {
  return {id, kind, label, {kColumnX, y, kColumnWidth, 12}, flags, {kLabelX, y + 2, kLabelWidth, 10}};
}

// The row label is drawn once, beside the first offer.
ControlSpec OfferCell(int offer, int field) {
  const int y = RowY(field);
  unsigned flags = kRightAligned;
  K kind = K::Edit;
  if (field == kName) flags = 0;
  if (field == kFixedYears) flags |= kDigitsOnly;
  if (field >= kMonthlyRate) {
    kind = K::Result;
    flags = kReadOnly | kBorder | kRightAligned;
  }
  if (field == kMark) {
    kind = K::Static;
    flags = kReadOnly | kAnnounced;  // the cheapest offer is read out
  }
  const DialogRect label = offer == 0 ? DialogRect{kLabelX, y + 2, kLabelWidth, 10} : DialogRect{};
  return {OfferControl(offer, field), kind, kOfferLabels[field], {kColumnX + kColumnStep * offer, y, kColumnWidth, 12},
          flags, label};
}

FormSpec MakeSpec() {
  FormSpec s{"compare", "Angebotsvergleich", 160, 744, 314, {}};
  s.columnName = "Angebot";
  s.controls = {
      Shared(kVolume, K::Edit, "Kreditvolumen", 5, kRightAligned),
      Shared(kFollowUpRate, K::Edit, "Anschlusszins in % p.a.", 19, kRightAligned),
      Shared(kCurrency, K::Static, "Währung", 33, kReadOnly | kRightAligned),
  };
  // Offer by offer, so that the tab key walks down one offer's inputs.
  for (int k = 0; k < kOfferCount; ++k)
    for (int f = kName; f <= kFixedYears; ++f) s.controls.push_back(OfferCell(k, f));
  for (int f = kMonthlyRate; f < kOfferFieldCount; ++f)
    for (int k = 0; k < kOfferCount; ++k) s.controls.push_back(OfferCell(k, f));
  s.controls.push_back({kPlausibility,
                        K::Result,
                        "Plausibilität:",
                        {kColumnX, 244, 289, 26},
                        kReadOnly | kBorder | kMultiLine | kVScroll,
                        {kLabelX, 246, kLabelWidth, 10}});
  s.controls.push_back({kNotes,
                        K::Edit,
                        "Anmerkungen:",
                        {kColumnX, 274, 289, 34},
                        kMultiLine | kVScroll | kWantReturn,
                        {kLabelX, 276, kLabelWidth, 10}});
  s.controls.push_back({kCalculate, K::Button, "Berechnung", {kButtonX, 5, 110, 20}, kDefaultButton, {}});
  s.controls.push_back({kPrintReport, K::Button, "Kurzbericht drucken", {kButtonX, 28, 110, 20}, 0, {}});
  s.controls.push_back({kSetDefaults, K::Button, "Setze Ausgangswerte", {kButtonX, 51, 110, 20}, 0, {}});
  s.controls.push_back({kChart, K::Chart, "", {kButtonX, 80, 200, 228}, 0, {}});
  s.controls.push_back({kHelpPane, K::Browser, "", {606, 5, 130, 303}, 0, {}});
  return s;
}

// Inputs in file order: volume, follow-up rate, then each offer's five.
constexpr int kFieldCount = 2 + 5 * kOfferCount;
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
}};

// What a store gives for a key it does not hold.
constexpr const char* kMissing = "\x1f";

bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The offer's own name, else "Angebot 1" to "Angebot 4".
std::string ShortName(const Form& form, int offer) {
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
  for (const char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters <= room ? name : "Angebot " + std::to_string(offer + 1);
}

std::string Amount(double value) { return AmountText("%.2f", value); }

void ShowOffer(Form& form, int k, const OfferOutcome& r, bool cheapest) {
  auto set = [&form, k](int field, const std::string& text) { form.SetText(OfferControl(k, field), text); };
  if (!r.used || !r.plausible) {
    const char* shown = r.used ? "?" : "";
    for (int f = kMonthlyRate; f < kMark; ++f) set(f, shown);
    set(kMark, "");
    return;
  }
  set(kMonthlyRate, Amount(r.monthlyRate));
  set(kResidual, Amount(r.residualDebt > 0.0 ? r.residualDebt : 0.0));
  set(kEffective, r.effectiveRate ? Amount(*r.effectiveRate) : "?");
  set(kFixedInterest, Amount(r.run.fixedInterest));
  const bool repaid = r.run.debtFree == DebtFree::Repaid;
  switch (r.run.debtFree) {
    case DebtFree::Repaid:
      set(kDebtFree, DebtFreeText(r.run.months));
      break;
    case DebtFree::Never:
      set(kDebtFree, "nie");
      break;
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
}

// The debt of every offer shown month by month, from the volume to the
// month it is repaid; the bend in a line is the end of its fixed period.
Chart CourseChart(const Form& form, const CompareResults& res) {
  Chart chart{ChartKind::Line, "Restschuld je Angebot", "Monat", "Restschuld", {}};
  for (int k = 0; k < kOfferCount; ++k) {
    const OfferOutcome& r = res.offers[k];
    if (!r.used || !r.plausible) continue;
    ChartSeries series{ShortName(form, k), {}};
    series.points.reserve(r.run.course.size());
    for (size_t m = 0; m < r.run.course.size(); ++m) series.points.emplace_back(static_cast<double>(m), r.run.course[m]);
    chart.series.push_back(std::move(series));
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
    const CalcDocument& doc = *form.Document();
    bool fromDocument = false;
    for (const auto& f : kFields) fromDocument = fromDocument || !doc.Text(f.member).empty();
    for (const auto& f : kFields) {
      std::string text = fromDocument ? doc.Text(f.member) : form.Settings().ReadText(kCompareSection, f.key, kMissing);
      if (text == kMissing) text = f.firstRunDefault;
      form.SetText(f.control, text);
    }
  }

  void OnOtherCommand(Form& form, int id) override {
    if (id == kSetDefaults) ShowFirstRunValues(form);
  }

 private:
  void Calculate(Form& form) override {
    // An offer without a nominal rate is not used; its fields are not checked.
    std::array<bool, kOfferCount> used{};
    std::vector<int> checkedIds = {kVolume, kFollowUpRate};
    for (int k = 0; k < kOfferCount; ++k) {
      used[k] = !Blank(form.Text(OfferControl(k, kNominalRate)));
      if (used[k])
        for (int f = kPayoutRate; f <= kFixedYears; ++f) checkedIds.push_back(OfferControl(k, f));
    }
    const auto checked = ReadCheckedFields(form, CheckKind::MessageBox, checkedIds);

    CompareInputs in;
    in.volume = LenientDecimal(checked[0]);
    in.followUpRate = LenientDecimal(checked[1]);
    std::vector<std::string> texts = {checked[0], checked[1]};
    size_t at = 2;
    for (int k = 0; k < kOfferCount; ++k) {
      texts.push_back(form.Text(OfferControl(k, kName)));
      if (used[k]) {
        in.offers[k] = Offer{LenientDecimal(checked[at]), LenientDecimal(checked[at + 1]),
                             LenientDecimal(checked[at + 2]), LenientWhole(checked[at + 3])};
        texts.insert(texts.end(), checked.begin() + static_cast<long>(at), checked.begin() + static_cast<long>(at + 4));
        at += 4;
      } else {
        for (int f = kPayoutRate; f <= kFixedYears; ++f) texts.push_back(CommaToPoint(form.Text(OfferControl(k, f))));
      }
    }

    const CompareResults res = CompareOffers(in);
    std::array<std::string, kOfferCount> names;
    for (int k = 0; k < kOfferCount; ++k) names[k] = LongName(form, k);
    form.SetText(kPlausibility, PlausibilityText(res.findings, names));
    for (int k = 0; k < kOfferCount; ++k) ShowOffer(form, k, res.offers[k], k == res.cheapest);
    form.SetChart(kChart, CourseChart(form, res));
    Store(form, texts);
  }

  ShortReport Report(Form& form) override {
    ShortReport r;
    r.title = "Vergleich von Hypothekenangeboten";
    r.dashLine = std::string(33, '-');
    r.firstBlock = {{"Kreditvolumen:", form.Text(kVolume)},
                    {"Anschlusszins in % p.a.:", form.Text(kFollowUpRate)}};
    // The used offers, one column each.
    std::vector<int> shown;
    for (int k = 0; k < kOfferCount; ++k)
      if (!Blank(form.Text(OfferControl(k, kNominalRate)))) shown.push_back(k);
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
                     {"", {}},
                     row("Monatsrate:", kMonthlyRate),
                     row("Restschuld nach Bindung:", kResidual),
                     row("Effektivzins in %:", kEffective),
                     row("Zinsen in der Bindung:", kFixedInterest),
                     row("Zinsen bis schuldenfrei:", kTotalInterest),
                     row("Gesamtkosten:", kTotalCost)};
    // The time to the end does not fit a column.
    std::string cheapest = "-";
    for (const int k : shown) {
      r.secondBlock.emplace_back(NameWithin(form, k, 12) + " schuldenfrei nach:",
                                 form.Text(OfferControl(k, kDebtFree)));
      if (form.Text(OfferControl(k, kMark)) == kCheapestMark) cheapest = ShortName(form, k);
    }
    r.secondBlock.emplace_back("Günstigstes Angebot:", cheapest);
    r.currency = form.Text(kCurrency);
    r.secondAt = ShortReport::SecondAt::Half;
    r.basisAt = ShortReport::BasisAt::ThreeFifths;
    r.basis = {"Grundlage des Angebotsvergleichs:",
               "",
               "Nach der Zinsbindung gilt der angenommene Anschlusszins",
               "von " + form.Text(kFollowUpRate) + " % p.a.; die Monatsrate bleibt gleich.",
               "",
               "Zins und Tilgung werden monatlich nachschüssig verrechnet,",
               "ohne Sondertilgungen.",
               "",
               "Gesamtkosten: Zinsen bis schuldenfrei plus Disagio;",
               "weitere Gebühren sind nicht berücksichtigt.",
               "",
               "Effektivzinsberechnung nach deutscher Preisangabenverordnung.",
               ""};
    return r;
  }
};

}  // namespace

const FormSpec& CompareFormSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeCompareForm() { return std::make_unique<CompareForm>(); }

}  // namespace fa3
