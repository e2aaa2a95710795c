#pragma once
// What the four securities forms share: opening from the document, the
// settings and the first-run defaults; the notes; the one-page report whose
// page runs the calculation before it draws.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/form_rules.h"
#include "common/form.h"
#include "common/report_frame.h"

namespace fa3 {

inline constexpr int kSecuritiesHelpPane = 1002;

struct SecuritiesFormSetup {
  const char* helpPage;  // below the program folder
  const char* section;   // settings section
  std::span<const FieldBinding> fields;
  std::span<const ListBinding> lists = {};
  std::vector<std::pair<int, std::vector<std::string>>> listEntries = {};
  // Whether the menu's print commands calculate before printing (the
  // report button always does).
  bool menuPrintCalculates = true;
};

class SecuritiesForm : public FormLogic {
 public:
  explicit SecuritiesForm(SecuritiesFormSetup setup) : setup_(std::move(setup)) {}

  void OnOpen(Form& form) override;
  void OnTextChanged(Form& form, int id) override;
  bool OnPrint(Form& form, PrintMode mode) override;

 protected:
  virtual void Calculate(Form& form) = 0;
  virtual ShortReport Report(Form& form) = 0;
  // After the inputs are filled.
  virtual void Opened(Form&) {}

  // "Kurzbericht drucken": calculate, then print with the dialog.
  void PrintReport(Form& form);
  // The converted texts and choices go to the settings and the document.
  void Store(Form& form, std::span<const std::string> texts);

 private:
  SecuritiesFormSetup setup_;
};

// The yield field shows that it cannot be computed, the plausibility field why.
void RefuseYield(Form& form, int yieldField, const std::string& reason);

}  // namespace fa3
