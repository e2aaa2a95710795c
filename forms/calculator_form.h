#pragma once
// What every calculator form does alike: the opening (help page, currency,
// payment mode, notes, lists, inputs), the notes, "Berechnung",
// "Kurzbericht drucken" and the menu's printing; the storing of a
// calculation. A calculator keeps only its table, calculation and report.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/report_frame.h"
#include "forms/form.h"
#include "forms/form_rules.h"

namespace fa3 {

inline constexpr int kCalculateButton = 1000;
inline constexpr int kHelpPaneField = 1002;

// When the menu's print commands run the calculation before the page does
// (the page runs it again for every page it draws).
enum class MenuPrint {
  CalculatesFirst,        // except for a direct print
  AlwaysCalculatesFirst,  // a direct print too
  PageCalculates,         // only the page
};

struct CalculatorSetup {
  const char* helpPage;  // "\\htmlframes\\a.htm"
  const char* section;   // settings section
  std::span<const FieldBinding> fields;
  std::span<const ListBinding> lists = {};
  std::vector<std::pair<int, std::vector<std::string>>> listEntries = {};
  int paymentMode = 0;     // the control that shows "monatlich"; 0 for none
  int printReport = 1021;  // "Kurzbericht drucken"
  MenuPrint menuPrint = MenuPrint::CalculatesFirst;
};

class CalculatorForm : public FormLogic {
 public:
  explicit CalculatorForm(CalculatorSetup setup) : setup_(std::move(setup)) {}

  void OnOpen(Form& form) override;
  void OnCommand(Form& form, int id) override;
  void OnTextChanged(Form& form, int id) override;
  bool OnPrint(Form& form, PrintMode mode) override;
  // Inputs typed since the last calculation go into the document as they
  // stand, without calculating: what is saved is what is seen.
  void BeforeSave(Form& form) override;

 protected:
  virtual void Calculate(Form& form) = 0;
  virtual ShortReport Report(Form& form) = 0;
  // After the inputs are filled.
  virtual void Opened(Form&) {}
  // A command other than "Berechnung" and "Kurzbericht drucken".
  virtual void OnOtherCommand(Form&, int /*id*/) {}

  // The converted texts and choices go to the settings and the document.
  void Store(Form& form, std::span<const std::string> texts);
  // The inputs show their first-run values again ("Setze Ausgangswerte",
  // "Beispielanalyse").
  void ShowFirstRunValues(Form& form) const;

 private:
  CalculatorSetup setup_;
  std::vector<int> typedSinceCalculation_;
};

}  // namespace fa3
