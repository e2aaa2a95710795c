/*
 * Shows an offer with two buttons and, on "Ja", hands the product's web address to the desktop.
 * The table supplies an empty text control, which OnOpen fills before the user answers in
 * OnCommand.
 */
#include "calc/credit/variable_rate_dialog.h"

#include <string>

#include "common/product.h"

namespace fa3 {
namespace {

using namespace variable_rate_ids;
using K = ControlKind;

FormSpec MakeSpec() {
  FormSpec s{"variable_rate", "Ratenkredit Typ 1 mit variablem Zins und Tilgung", 0, 260, 110, {}};
  s.controls = {
      {kOffer, K::Static, "", {10, 10, 240, 60}, kMultiLine | kReadOnly, {}},
      {kYes, K::Button, "Ja", {70, 85, 50, 14}, kDefaultButton, {}},
      {kNo, K::Button, "Nein", {140, 85, 50, 14}, kClosesDialog, {}},
  };
  return s;
}

// Takes the address from the same constant that OnCommand opens, so the text and the target cannot
// differ.
std::string OfferText() {
  return std::string(
             "Eine Analyse von Ratenkrediten mit variablen Zinssätzen und unterschiedlichen Raten innerhalb der "
             "Laufzeit bieten wir auf unserer Homepage ") +
         product::kWebAddress + " an.\n\nMöchten Sie nun eine Online Berechnung durchführen?";
}

}  // namespace

const FormSpec& CVariableRateDlg::Table() const { return VariableRateDlgSpec(); }

void CVariableRateDlg::OnOpen(Form& form) { form.SetText(kOffer, OfferText()); }

// "Nein" needs no branch because its table entry carries kClosesDialog.
void CVariableRateDlg::OnCommand(Form& form, int id) {
  if (id == kYes) form.OpenWithDesktop(product::kWebAddress);
}

const FormSpec& VariableRateDlgSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeVariableRateDlg() { return std::make_unique<CVariableRateDlg>(); }

}  // namespace fa3
