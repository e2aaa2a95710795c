// The dialog that chooses the active currency.
#include "app/currency_dialog.h"

#include <algorithm>

#include "app/shell_keys.h"
#include "common/cp1252.h"

namespace fa3 {
namespace {

using namespace currency_ids;

// Lower case with umlauts folded to their base letter, for comparing only.
std::u32string Fold(const std::string& utf8) {
  std::u32string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    // NextCodePoint moves pos forward, so the loop has no step of its own.
    char32_t c = NextCodePoint(utf8, pos);
    // Only A to Z and the three umlauts are folded; another accented letter keeps its code point
    // and sorts behind "z".
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    switch (c) {
      case U'Ä':
      case U'ä':
        c = U'a';
        break;
      case U'Ö':
      case U'ö':
        c = U'o';
        break;
      case U'Ü':
      case U'ü':
        c = U'u';
        break;
      default:
        break;
    }
    out.push_back(c);
    // "ß" becomes two letters, so the result can be longer than the text: the one just appended
    // turns into "s" and a second follows.
    if (c == U'ß') out.back() = U's', out.push_back(U's');
  }
  return out;
}

// Case only, so that "ö" matches "Ö" but not "o".
std::u32string Lower(const std::string& utf8) {
  std::u32string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = NextCodePoint(utf8, pos);
    // In this range a small letter lies 0x20 above its capital: "Ö" is 0xD6 and "ö" is 0xF6. 0xD7
    // is the multiplication sign, which has no small form.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
    out.push_back(c);
  }
  return out;
}

FormSpec MakeSpec() {
  FormSpec s{"currency", "Währung", 143, 186, 82, {}};
  s.controls = {
      {0, ControlKind::Label, "Bitte wählen Sie die Währung, in der Sie rechnen:", {7, 7, 172, 10}, 0, {}},
      {kList, ControlKind::DropList, "", {7, 20, 172, 80}, kSorted, {}},
      {kConfirm,
       ControlKind::Button,
       "Rechnungswährung festlegen",
       {7, 58, 100, 16},
       kDefaultButton | kClosesDialog,
       {}},
      {kCancel, ControlKind::Button, "Abbrechen", {125, 58, 54, 16}, kClosesDialog, {}},
  };
  return s;
}

// Keeps no state of its own: the list and its selection live in the form, the active currency in
// the form's settings. Cancelling is not handled, so the setting stays as OnOpen left it.
class CurrencyDialog : public FormLogic {
 public:
  const FormSpec& Table() const override { return CurrencyDialogSpec(); }

  void OnOpen(Form& form) override {
    form.SetEntries(kList, SortedCurrencyChoices());
    std::string active = ActiveCurrency(form.Settings());
    if (active.empty()) {
      form.Message(kNoCurrencyMessage);
      // Written before the user chooses, so that cancelling still leaves a currency set.
      form.Settings().WriteText(kCurrencySection, kCurrencyKey, kDefaultCurrency);
      // An empty prefix would choose the first entry; show the currency just set.
      active = kDefaultCurrency;
    }
    // Searches the form's entries and not CurrencyChoices, because a selection is an index into
    // the list as shown. A stored name that begins no entry gives -1.
    form.SetSelection(kList, FindByPrefix(form.Entries(kList), active));
  }

  void OnCommand(Form& form, int id) override {
    if (id != kConfirm) return;
    const int chosen = form.Selection(kList);
    const auto entries = form.Entries(kList);
    // An index outside the list, such as -1, leads to the default currency instead of reaching
    // outside the vector.
    const std::string name = chosen >= 0 && chosen < static_cast<int>(entries.size())
                                 ? entries[static_cast<size_t>(chosen)]
                                 : kDefaultCurrency;
    form.Settings().WriteText(kCurrencySection, kCurrencyKey, name);
  }
};

}  // namespace

const std::vector<std::string>& CurrencyChoices() {
  static const std::vector<std::string> choices = {"Deutsche Mark",          "Euro",
                                                   "Spanische Peseten",      "Französische Franken",
                                                   "Irische Pfund",          "Italienische Lire",
                                                   "Niederländische Gulden", "Österreichische Schilling",
                                                   "Portugiesische Escudos", "Finnmark",
                                                   "Griechische Drachmen",   "US Dollar"};
  return choices;
}

std::vector<std::string> SortedCurrencyChoices() {
  // Sorts a copy, so CurrencyChoices keeps its order. Folding puts "Österreichische Schilling"
  // before "Portugiesische Escudos"; a plain byte comparison would put it after "US Dollar".
  std::vector<std::string> sorted = CurrencyChoices();
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const std::string& a, const std::string& b) { return Fold(a) < Fold(b); });
  return sorted;
}

// In the sorted list "f" finds "Finnmark" at 2 and "fr" finds "Französische Franken" at 3. An
// empty prefix fits any entry and so gives 0, unless the list is empty.
int FindByPrefix(const std::vector<std::string>& entries, const std::string& prefix) {
  const std::u32string p = Lower(prefix);
  for (size_t i = 0; i < entries.size(); ++i)
    if (Lower(entries[i]).starts_with(p)) return static_cast<int>(i);
  return -1;
}

const FormSpec& CurrencyDialogSpec() {
  // Built on the first call and kept, so the reference that Table hands out stays valid.
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeCurrencyDialog() { return std::make_unique<CurrencyDialog>(); }

}  // namespace fa3
