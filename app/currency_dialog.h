#pragma once
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"

namespace fa3 {

namespace currency_ids {
inline constexpr int kConfirm = 1;  // "Rechnungswährung festlegen"
inline constexpr int kCancel = 2;
inline constexpr int kList = 1019;
}  // namespace currency_ids

// The choices of the currency dialog in their original order.
const std::vector<std::string>& CurrencyChoices();
// The same, as the list shows them: alphabetically, umlauts beside their base letter.
std::vector<std::string> SortedCurrencyChoices();

// First entry that begins with `prefix`, ignoring case (umlauts too); -1 when none.
int FindByPrefix(const std::vector<std::string>& entries, const std::string& prefix);

inline constexpr const char* kNoCurrencyMessage =
    "Sie haben noch keine Währung definiert.\n\n"
    "Natürlich können Sie jederzeit die\n"
    "'aktuelle' Währung ändern.\n"
    "\n"
    "Sollten Sie den folgenden Dialog abbrechen,\n"
    "setzen Finaro auf 'Euro'.\n";

const FormSpec& CurrencyDialogSpec();
std::unique_ptr<FormLogic> MakeCurrencyDialog();

}  // namespace fa3
