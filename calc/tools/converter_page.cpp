// The currency converter page: the euro converter with the program's own
// controls, its help page beside it and a button for the desktop's
// calculator. Every change of amount or currency converts at once.
#include "calc/tools/converter_page.h"

#include <charconv>

#include "calc/tools/converter_engine.h"
#include "common/float_chars.h"
#include "forms/help_pane.h"
#include "forms/input_check.h"

namespace fa3 {
namespace {

using namespace converter_ids;
using K = ControlKind;

// Shows a form that converts an amount between two currencies chosen from lists, beside a table of
// rates and a help pane. Opening fills the lists and the table, sets the starting choices and runs
// the first conversion; later edits of the amount or either selection lead back to Convert. The
// page object holds no data of its own: Convert reads amount and selections from the form's
// controls each time and writes result, route and notice back. List positions double as indexes
// into FixedRates(), so both must keep the same order.
constexpr const char* kRatesCaption = "Feste Umrechnungskurse (1 Euro =)";
constexpr int kEuro = 0;  // the first entry of both lists
// A position in FixedRates(), not a code: a currency inserted before Deutsche Mark would change
// the starting choice.
constexpr int kStartFrom = 1;  // Deutsche Mark
constexpr int kStartTo = kEuro;

FormSpec MakeSpec() {
  FormSpec s{"converter", "Währungsrechner", 155, 420, 300, {}};
  s.controls = {
      {0, K::Label, "Währungsrechner der Europäischen Union", {7, 7, 300, 10}, 0, {}},
      {kAmount, K::Edit, "Betrag", {50, 22, 80, 12}, kRightAligned | kAmountInput, {7, 24, 40, 10}},
      {kFrom, K::DropList, "von", {50, 38, 150, 160}, 0, {7, 40, 40, 10}},
      {kTo, K::DropList, "nach", {50, 54, 150, 160}, 0, {7, 56, 40, 10}},
      {kResult, K::Result, "Ergebnis", {50, 70, 150, 12}, kReadOnly | kBorder | kRightAligned, {7, 72, 40, 10}},
      {kRoute, K::Static, "Rechenweg", {50, 86, 150, 10}, kReadOnly | kRightAligned, {7, 86, 40, 10}},
      {kNotice, K::Static, "Hinweis", {7, 100, 200, 10}, kReadOnly, {}},
      {kRatesHeading, K::Label, kRatesCaption, {7, 116, 200, 10}, 0, {}},
      {kRates, K::Grid, kRatesCaption, {7, 128, 200, 142}, 0, {}},
      {kPane, K::Browser, "", {213, 20, 200, 250}, kBorder, {}},
      {kCalculator, K::Button, "Taschenrechner", {343, 276, 70, 16}, 0, {}},
  };
  return s;
}

// Gives a rate just the digits it needs, such as 1.95583, where a fixed number of places would pad
// or cut it. The string is bounded by r.ptr, so the buffer needs no terminating NUL.
std::string ShortestText(double value) {
  char buf[32];
  const auto r = ShortestChars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

class ConverterPage : public FormLogic {
 public:
  const FormSpec& Table() const override { return ConverterPageSpec(); }

  void OnOpen(Form& form) override {
    NavigateHelpPane(form, kPane, kConverterPage);
    std::vector<std::string> names;
    for (const FixedRate& r : FixedRates()) names.push_back(std::string(r.name) + " (" + r.code + ")");
    form.SetEntries(kFrom, names);
    form.SetEntries(kTo, names);
    form.SetSelection(kFrom, kStartFrom);
    form.SetSelection(kTo, kStartTo);
    // The lists are filled before a selection is set, and the amount is set before Convert reads
    // all three. The page thus opens with 100 DEM shown as 51,13 EUR and no route.
    ShowRates(form);
    form.SetText(kAmount, "100");
    Convert(form);
  }

  void OnCommand(Form& form, int id) override {
    // The program is started inside the condition, so the message appears only if the calculator
    // button was pressed and the start failed.
    if (id == kCalculator && !form.StartProgram(DesktopProgram::Calculator))
      form.Message(kCalculatorNotStarted, MessageButtons::Ok, MessageIcon::Exclamation);
  }
  void OnTextChanged(Form& form, int id) override {
    // Convert writes only the result, route and notice, ids that this test ignores, so its own
    // output cannot set off another conversion here.
    if (id == kAmount) Convert(form);
  }
  void OnSelectionChanged(Form& form, int id) override {
    if (id == kFrom || id == kTo) Convert(form);
  }

 private:
  // The euro has no row: every rate is one euro in the old currency.
  static void ShowRates(Form& form) {
    const auto rates = FixedRates();
    // The heading takes row 0, the place of the euro in the table, so rate k lands in row k and
    // the 21 entries need exactly 21 rows.
    form.SetGridSize(kRates, static_cast<int>(rates.size()), 2);
    form.SetColumnWidth(kRates, 0, 3150);
    form.SetColumnWidth(kRates, 1, 1650);
    form.SetCell(kRates, 0, 0, "Währung");
    form.SetCell(kRates, 0, 1, "Kurs");
    for (std::size_t k = 1; k < rates.size(); ++k) {
      form.SetCell(kRates, static_cast<int>(k), 0, rates[k].name);
      form.SetCell(kRates, static_cast<int>(k), 1, ShortestText(rates[k].perEuro));
    }
  }

  static void Convert(Form& form) {
    const auto rates = FixedRates();
    const int from = form.Selection(kFrom), to = form.Selection(kTo);
    const auto amount = ReadAmount(form.Text(kAmount));
    // Checks both selections before they are used as indexes; a negative one counts as no choice.
    // The sizes are cast to int so that the comparison stays signed.
    if (!amount || from < 0 || to < 0 || from >= static_cast<int>(rates.size()) ||
        to >= static_cast<int>(rates.size())) {
      // Clears the previous figures so that no old result stands beside an input it does not
      // belong to.
      form.SetText(kResult, "");
      form.SetText(kRoute, "");
      const bool malformed = ReadField(form, kAmount).malformed;
      // If the amount is fine and only a selection is missing, the notice stays empty. Otherwise a
      // malformed text is quoted back, and anything else gets the request for an amount.
      form.SetText(kNotice, amount ? "" : malformed ? NotANumberMessage("Betrag", form.Text(kAmount)) : kNoAmount);
      return;
    }
    const FixedRate& source = rates[from];
    const FixedRate& target = rates[to];
    const Conversion c = ConvertCurrency(*amount, source.perEuro, target.perEuro);
    form.SetText(kNotice, "");
    form.SetText(kResult, GermanAmount(c.target, 2) + " " + target.code);
    // The route is shown only between two old currencies: DEM to ATS with 100 gives "über 51,129
    // EUR", while a conversion from or to the euro leaves it empty.
    const bool throughEuro = from != kEuro && to != kEuro;
    form.SetText(kRoute, throughEuro ? "über " + GermanAmount(c.euro, 3) + " EUR" : "");
  }
};

}  // namespace

const FormSpec& ConverterPageSpec() {
  // Built on the first call and kept until the program ends, so the reference that Table hands out
  // stays valid.
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeConverterPage() { return std::make_unique<ConverterPage>(); }

}  // namespace fa3
