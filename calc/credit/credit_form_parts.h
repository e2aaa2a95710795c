#pragma once
// What the credit and leasing forms share: the layout of their rows, the
// verdicts of the credit limits and the printing of the short report.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/form_rules.h"

#include "common/form.h"
#include "common/report_frame.h"

namespace fa3 {

// Field columns of a form: labels at x 10, fields at `fieldX`, 110 wide.
struct CreditLayout {
  int fieldX = 105;
  int buttonX = 250;
  int buttonWidth = 80;

  ControlSpec Input(int id, const char* label, int y, unsigned extra = 0) const;
  ControlSpec Shown(int id, ControlKind kind, const char* label, int y, unsigned flags) const;
  ControlSpec Result(int id, const char* label, int y) const;
  // Plausibility and notes: 225 wide, label at x 10.
  ControlSpec Plausibility(int y, int height) const;
  ControlSpec Notes(int y) const;
  ControlSpec Button(int id, const char* caption, int y, int height = 20, unsigned flags = 0) const;
};

// Lines joined by CR LF, then an empty line and "Online Support: <address>".
std::string WithSupportLine(const std::vector<std::string>& lines);

// The limits the installment credits share.
std::string AmountLimitMessage();  // volume above 100000
std::string TermLimitMessage();    // term above 120 months

inline constexpr double kCreditVolumeLimit = 100000.0;
inline constexpr int kCreditTermLimit = 120;
inline constexpr const char* kLimitResult = "?";

inline constexpr const char* kBalloonText =
    "Ballon - Finanzierungen werden in dieser Release leider noch nicht unterstützt.";

// The controls every credit and leasing form has.
inline constexpr int kCreditCalculate = 1000;
inline constexpr int kCreditHelpPane = 1002;
inline constexpr int kCreditPrintReport = 1021;

// What every credit and leasing form does alike: the opening (help page,
// currency, "monatlich", notes, inputs), the notes, "Berechnung",
// "Kurzbericht drucken" and the menu's printing.
class CreditForm : public FormLogic {
 public:
  struct Setup {
    const char* helpPage;  // "\\htmlframes\\b.htm"
    const char* section;   // settings section
    std::span<const FieldBinding> fields;
    int paymentMode;  // the control that shows "monatlich"
  };
  explicit CreditForm(Setup setup) : setup_(setup) {}

  void OnOpen(Form& form) override;
  void OnCommand(Form& form, int id) override;
  void OnTextChanged(Form& form, int id) override;
  bool OnPrint(Form& form, PrintMode mode) override;

 protected:
  virtual void Calculate(Form& form) = 0;
  virtual ShortReport Report(Form& form) = 0;
  virtual void OnOtherCommand(Form&, int /*id*/) {}
  // "Kurzbericht drucken": by default the menu's print.
  virtual void PrintReport(Form& form) { OnPrint(form, PrintMode::Dialog); }

  const Setup& Fields() const { return setup_; }

 private:
  Setup setup_;
};

}  // namespace fa3
