// The small modal dialogs of the quick calculations: example values on
// opening, "OK" computes and keeps the dialog open. Inputs are read by the
// kind of their field; a text that is no number is named, not computed.
#include "calc/tools/quick_dialogs.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calc/tools/quick_formulas.h"
#include "common/number_text.h"
#include "forms/input_check.h"

namespace fa3 {
namespace {

using namespace quick_ids;
using K = ControlKind;

struct Input {
  int id;
  const char* label;
  const char* example;
  unsigned kind;  // kAmountInput, kPercentInput or kWholeInput
  const char* unit = "";
};

// One dialog as data. A resultId of 0 leaves out the result and problem fields, and an empty
// compute makes "OK" close the dialog. An entry with a compute function needs a resultId, because
// OnCommand writes to that field.
struct QuickDialogDef {
  int resource;
  const char* title;
  std::vector<Input> inputs;
  int resultId;
  const char* resultLabel;
  const char* format;
  const char* note = "";  // a line below the fields
  std::function<QuickResult(const Form&)> compute;
};

constexpr int kRowHeight = 16;
constexpr int kLabelX = 7, kFieldX = 120, kFieldWidth = 70, kUnitX = 195, kButtonX = 235;

double Value(const Form& form, int id) { return LenientDecimal(ReadField(form, id).converted); }

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // Text of blanks alone ends here, so the search from the back below is sure to find a character.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The entry chosen from a list, or the one its typed text names; -1 when none.
int ChosenEntry(const Form& form, int id) {
  // A selection wins over the text; the typed text is looked up only when nothing is selected.
  const int chosen = form.Selection(id);
  return chosen >= 0 ? chosen : EntryNamed(form.Entries(id), form.Text(id));
}

// Dialog 203: a typed text that names no entry of a list.
std::string ListProblem(const Form& form) {
  const std::string frequency = Trimmed(form.Text(kFrequency));
  // An empty payment field is passed over here. It later yields 0 payments a year, for which
  // PresentValueOfPayments returns its own text.
  if (ChosenEntry(form, kFrequency) < 0 && !frequency.empty())
    return "Die Zahlung „" + frequency + "“ gibt es nicht. Bitte wählen Sie monatlich, 1/4 jährlich, "
           "1/2 jährlich oder jährlich.";
  // The timing must be settled here, since the compute function only asks whether the entry is 0:
  // a -1 would count as payment in arrears.
  if (ChosenEntry(form, kTiming) >= 0) return {};
  const std::string timing = Trimmed(form.Text(kTiming));
  if (timing.empty()) return "Bitte wählen Sie die Zahlweise: vorschüssig oder nachschüssig.";
  return "Die Zahlweise „" + timing + "“ gibt es nicht. Bitte wählen Sie vorschüssig oder nachschüssig.";
}

// The positions match the entries OnOpen gives the frequency list: entry 1, "1/4 jährlich", means
// 4 payments. No entry (-1) gives 0, which the formula refuses.
int PaymentsPerYear(int entry) {
  constexpr int kPerYear[] = {12, 4, 2, 1};
  return entry >= 0 && entry < 4 ? kPerYear[entry] : 0;
}

const std::vector<QuickDialogDef>& Definitions() {
  static const std::vector<QuickDialogDef> defs = {
      {195,
       "Zinsumrechnung Jahr -> Monat",
       {{kField1, "Jahreszins:", "12", kPercentInput, "%"}},
       kField2,
       "Monatszins:",
       "%6.6f",
       "",
       [](const Form& f) { return MonthlyFromYearlyRate(Value(f, kField1)); }},
      {197,
       "Zinsumrechnung Jahr -> Tag",
       {{kField1, "Jahreszins:", "12", kPercentInput, "%"}},
       kField2,
       "Tageszins:",
       "%6.6f",
       "",
       [](const Form& f) { return DailyFromYearlyRate(Value(f, kField1)); }},
      {198,
       "Ewige Rente",
       {{kField1, "monatl. Rente:", "1000", kAmountInput}, {kField2, "Jahreszins:", "7", kPercentInput, "%"}},
       kField3,
       "Anlagekapital",
       "%0.2f",
       "Ohne Berücksichtigung anfallender Steuerlasten",
       [](const Form& f) { return PerpetualAnnuityCapital(Value(f, kField1), Value(f, kField2)); }},
      {199,
       "Rente mit Verzehr",
       {{kField1, "monatl. Rente:", "500", kAmountInput},
        {kField2, "Jahreszins:", "3", kPercentInput, "%"},
        {kField3, "Laufzeit:", "10", kWholeInput, "Jahre"}},
       kField4,
       "Anlagekapital:",
       "%0.2f",
       "",
       [](const Form& f) { return LimitedAnnuityCapital(Value(f, kField1), Value(f, kField2), Value(f, kField3)); }},
      {200,
       "Kosten Dipositionskredit",
       {{kField1, "Verfügungsrahmen:", "1000", kAmountInput},
        {kField2, "Tage \"im\" Verfügungsrahmen:", "14", kWholeInput},
        {kField3, "Kreditzins:", "11.75", kPercentInput, "% p.a."}},
       kField4,
       "Kosten:",
       "%0.2f",
       "",
       [](const Form& f) { return OverdraftCost(Value(f, kField1), Value(f, kField2), Value(f, kField3)); }},
      {201,
       "Mieterhöhung nach Investition",
       {{kField1, "Investsumme:", "3000", kAmountInput}, {kField2, "Umlage:", "11", kPercentInput, "%"}},
       kField3,
       "Mieterhöhung:",
       "%0.2f",
       "",
       [](const Form& f) { return RentIncrease(Value(f, kField1), Value(f, kField2)); }},
      {202, "Rendite aus Fonds", {}, 0, "", "", "Derzeit nicht verfügbar", nullptr},
      {203,
       "Barwert von regelmäßigen Forderungen",
       {{kField1, "Höhe der Zahlungen:", "5000", kAmountInput},
        {kField2, "Anzahl  Zahlungen:", "100", kWholeInput},
        {kField3, "Zinssatz:", "3", kPercentInput, "% p.a."}},
       kField4,
       "Barwert:",
       "%0.2f",
       "",
       [](const Form& f) {
         return PresentValueOfPayments(Value(f, kField1), Value(f, kField2), Value(f, kField3),
                                       PaymentsPerYear(ChosenEntry(f, kFrequency)), ChosenEntry(f, kTiming) == 0);
       }},
  };
  return defs;
}

const QuickDialogDef* Find(int dialog) {
  for (const auto& d : Definitions())
    if (d.resource == dialog) return &d;
  return nullptr;
}

FormSpec MakeSpec(const QuickDialogDef& d) {
  FormSpec s{"quick" + std::to_string(d.resource), d.title, d.resource, 290, 0, {}};
  int y = 7;
  auto row = [&](int id, K kind, const char* label, unsigned flags, const char* unit) {
    s.controls.push_back({id, kind, label, {kFieldX, y, kFieldWidth, 12}, flags, {kLabelX, y + 2, kFieldX - 12, 10}});
    if (*unit) s.controls.push_back({0, K::Label, unit, {kUnitX, y + 2, 35, 10}, 0, {}});
    y += kRowHeight;
  };
  for (const auto& in : d.inputs) row(in.id, K::Edit, in.label, kRightAligned | in.kind, in.unit);
  if (d.resource == 203) {
    s.controls.push_back(
        {kFrequency, K::DropList, "Zahlung:", {kFieldX, y, kFieldWidth, 60}, kTypedText, {kLabelX, y + 2, 100, 10}});
    y += kRowHeight;
    s.controls.push_back(
        {kTiming, K::DropList, "Zahlweise:", {kFieldX, y, kFieldWidth, 40}, kTypedText, {kLabelX, y + 2, 100, 10}});
    y += kRowHeight;
  }
  if (d.resultId) {
    row(d.resultId, K::Result, d.resultLabel, kReadOnly | kBorder | kRightAligned, "");
    // A result field holds a number; why there is none is told below it, over the dialog's width.
    s.controls.push_back({kProblem, K::Static, "", {kLabelX, y, 290 - 2 * kLabelX, 30}, kMultiLine, {}});
    y += 32;
  }
  if (*d.note) {
    s.controls.push_back({0, K::Label, d.note, {kLabelX, y + 2, 220, 10}, 0, {}});
    y += kRowHeight;
  }
  // The placeholder has nothing to compute: both buttons close it.
  const unsigned okFlags = kDefaultButton | (d.compute ? 0u : kClosesDialog);
  s.controls.push_back({kOk, K::Button, "OK", {kButtonX, 7, 50, 14}, okFlags, {}});
  s.controls.push_back({kCancel, K::Button, "Abbrechen", {kButtonX, 24, 50, 14}, kClosesDialog, {}});
  s.height = std::max(y + 7, 45);
  return s;
}

class QuickDialog : public FormLogic {
 public:
  // Keeps a reference to the definition instead of a copy, so def has to outlive the dialog; the
  // entries in Definitions do.
  explicit QuickDialog(const QuickDialogDef& def) : def_(def), table_(MakeSpec(def)) {}
  const FormSpec& Table() const override { return table_; }

  void OnOpen(Form& form) override {
    for (const auto& in : def_.inputs) form.SetText(in.id, in.example);
    if (def_.resource == 203) {
      form.SetEntries(kFrequency, {"monatlich", "1/4 jährlich", "1/2 jährlich", "jährlich"});
      form.SetEntries(kTiming, {"vorschüssig", "nachschüssig"});
      // Both lists start with an entry chosen, so "OK" can compute from the examples straight
      // away.
      form.SetSelection(kFrequency, 0);
      form.SetSelection(kTiming, 0);
    }
  }

  void OnCommand(Form& form, int id) override {
    if (id != kOk || !def_.compute) return;
    std::vector<int> ids;
    for (const auto& in : def_.inputs) ids.push_back(in.id);
    if (RefuseUnreadable(form, CheckKind::StatusLine, ids, kProblem)) {
      form.SetText(def_.resultId, "");
      return;
    }
    std::string problem = def_.resource == 203 ? ListProblem(form) : std::string();
    const QuickResult r = problem.empty() ? def_.compute(form) : QuickResult{};
    if (problem.empty() && r.problem) problem = r.problem;
    form.SetText(def_.resultId, problem.empty() ? FormatResult(def_.format, r.value) : std::string());
    form.SetText(kProblem, problem);
  }

 private:
  const QuickDialogDef& def_;
  FormSpec table_;
};

}  // namespace

std::unique_ptr<FormLogic> MakeQuickDialog(int dialog) {
  // An unknown number, such as 196, gives a null pointer instead of a dialog.
  const QuickDialogDef* def = Find(dialog);
  return def ? std::make_unique<QuickDialog>(*def) : nullptr;
}

int EntryNamed(const std::vector<std::string>& entries, const std::string& typed) {
  // Lower case for ASCII letters and for the capitals of Latin-1 ("Ü" is C3 9C, "ü" C3 BC).
  auto lower = [](std::string text) {
    for (size_t k = 0; k < text.size(); ++k) {
      const auto c = static_cast<unsigned char>(text[k]);
      if (c >= 'A' && c <= 'Z') text[k] = static_cast<char>(c - 'A' + 'a');
      if (c == 0xC3 && k + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[k + 1]);
        // The second byte of a capital lies 0x20 below that of its small letter. 0x97 is left out
        // because C3 97 is the multiplication sign, and 0x9F, the "ß", is already small.
        if (next >= 0x80 && next <= 0x9E && next != 0x97) text[k + 1] = static_cast<char>(next + 0x20);
        ++k;
      }
    }
    return text;
  };
  const std::string wanted = lower(Trimmed(typed));
  // Without this an empty text would match an empty entry.
  if (wanted.empty()) return -1;
  for (size_t k = 0; k < entries.size(); ++k)
    if (lower(entries[k]) == wanted) return static_cast<int>(k);
  return -1;
}

// Returns 0 for an unknown dialog and also for 202, which has no result field.
int QuickDialogResultField(int dialog) {
  const QuickDialogDef* def = Find(dialog);
  return def ? def->resultId : 0;
}

}  // namespace fa3
