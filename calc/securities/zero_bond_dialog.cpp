/*
 * Computes the yield of a bond without coupons from purchase price, redemption price and term. The
 * form table supplies the controls, OnOpen fills in sample values, and OK leads to Calculate,
 * which checks the three fields, converts them and writes the yield or a refusal. No state is kept
 * between clicks: each calculation reads the form afresh.
 */
#include "calc/securities/zero_bond_dialog.h"

#include <array>

#include "calc/securities/bond_yield_engine.h"
#include "calc/securities/securities_texts.h"
#include "common/number_text.h"
#include "forms/input_check.h"

namespace fa3 {
namespace {

using namespace zero_bond_ids;
using K = ControlKind;

// y is the top of the field; the label starts 2 lower and is 2 less high, so both end at y + 12.
ControlSpec Input(int id, const char* label, int y, unsigned kind) {
  return {id, K::Edit, label, {110, y, 60, 12}, kRightAligned | kind, {10, y + 2, 95, 10}};
}

FormSpec MakeSpec() {
  FormSpec s{"zero_bond", "Null-Kupon Anleihe (Zero Bonds)", 0, 300, 170, {}};
  s.controls = {
      {kExplanation,
       K::Label,
       "Zero-Bond-Anleihen sind Anleihen ohne laufende Ausschüttungen. Die Rendite kann mathematisch aus der "
       "Differenz von Emission- (Kaufkurs) und Tilgungskurs (Rückzahlungskurs) berechnet werden. Die Tilgung "
       "beträgt oftmals 100 %.",
       {10, 5, 220, 40},
       kMultiLine,
       {}},
      Input(kPurchasePrice, "Kauf- Ausgabekurs in %", 50, kPercentInput),
      Input(kRedemptionPrice, "Tilgungskurs in %", 65, kPercentInput),
      Input(kTerm, "Laufzeit in Jahren", 80, kWholeInput),
      // Wide enough for "nicht berechenbar" as well as a yield.
      {kYield, K::Result, "Rendite in %", {110, 100, 90, 12}, kReadOnly | kBorder | kRightAligned, {10, 102, 95, 10}},
      {kMessage, K::Static, "", {10, 120, 280, 40}, kReadOnly | kMultiLine, {}},
      {kOk, K::Button, "OK", {240, 5, 50, 14}, kDefaultButton, {}},
      {kCancel, K::Button, "Abbrechen", {240, 22, 50, 14}, kClosesDialog, {}},
  };
  return s;
}

// Calculate picks the texts by position in this array (0 price, 1 redemption, 2 term), so a change
// of order here must be repeated there.
constexpr std::array<int, 3> kCheckOrder = {kPurchasePrice, kRedemptionPrice, kTerm};

class CZeroBondDlg : public FormLogic {
 public:
  const FormSpec& Table() const override { return ZeroBondDlgSpec(); }

  void OnOpen(Form& form) override {
    form.SetText(kPurchasePrice, "50,0");
    form.SetText(kRedemptionPrice, "100,0");
    form.SetText(kTerm, "10");
  }

  void OnCommand(Form& form, int id) override {
    if (id == kOk) Calculate(form);
  }

 private:
  static void Calculate(Form& form) {
    if (RefuseUnreadable(form, CheckKind::ResettingStatusLine, kCheckOrder, kMessage)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::ResettingStatusLine, kCheckOrder, kMessage);
    const double price = LenientDecimal(texts[0]);
    const double redemption = LenientDecimal(texts[1]);
    const int term = LenientWhole(texts[2]);
    // Written as a negation so that a NaN price is refused too. Past this point the price is above
    // 0 and the term at least 1; a term of 0 ends here with the message.
    if (!(price > 0.0) || term < 1) {
      form.SetText(kYield, kNotComputable);
      form.SetText(kMessage, "Kaufkurs <= 0 oder Laufzeit < 1 Jahr: keine Rendite berechenbar.");
      return;
    }
    form.SetText(kYield, AmountText("%.2f", ZeroBondYield(price, redemption, term)));
  }
};

}  // namespace

const FormSpec& ZeroBondDlgSpec() {
  // Built on the first call and then shared, so the returned reference stays valid.
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeZeroBondDlg() { return std::make_unique<CZeroBondDlg>(); }

}  // namespace fa3
