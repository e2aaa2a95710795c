#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/report_frame.h"
#include "forms/document.h"
#include "forms/form.h"
#include "forms/settings_store.h"

namespace fa3 {

inline constexpr int kCurrencyField = 1010;
inline constexpr int kNotesField = 1015;

// An input field of a calculator: its control, document member, key in the
// calculator's settings section and first-run default.
struct FieldBinding {
  int control;
  const char* member;
  const char* key;
  const char* firstRunDefault;
};

// A drop-down list: its control, selection member, whole-number key and default.
struct ListBinding {
  int control;
  const char* member;
  const char* key;
  int firstRunDefault;
};

// Opening a form: document text, else the stored key, else the default;
// lists apply a document choice only when it names one of their entries.
void LoadInputs(Form& form, const CalcDocument& doc, const SettingsStore& store, const std::string& section,
                std::span<const FieldBinding> fields, std::span<const ListBinding> lists = {});

// Opening a form of columns that may be left empty on purpose: the inputs
// come all from the document where it holds any, else all from the store (a
// key stored empty stays empty), else from the first-run values; so a file
// shows its own columns and nothing of the last calculation.
void LoadInputsAsOneSet(Form& form, const CalcDocument& doc, const SettingsStore& store, const std::string& section,
                        std::span<const FieldBinding> fields, std::span<const ListBinding> lists = {});

// The choice of a list that the last calculation stored, else its default.
int StoredChoice(Form& form, const std::string& section, const ListBinding& list);

// The currency field shows the document's currency, else the active one.
void ShowCurrency(Form& form, const CalcDocument& doc, const SettingsStore& store);

// End of a calculation: the converted texts and choices go to the settings
// and, with currency and notes, into the document, which becomes modified.
void StoreCalculation(Form& form, CalcDocument& doc, SettingsStore& store, const std::string& section,
                      std::span<const FieldBinding> fields, std::span<const std::string> convertedTexts,
                      std::span<const ListBinding> lists = {});

// Before a save: the document takes the given input fields as they stand in
// the form, calculated or not (a number field read by its kind, as a
// calculation stores it; a text field as typed). Results and settings stay
// as the last "Berechnung" left them.
void TakeShownInputs(Form& form, std::span<const int> controls);

// The text of a list's chosen entry; empty when none is chosen.
std::string ChosenEntry(const Form& form, int list);

// An edit of the notes field goes straight into the document.
void CopyNotes(Form& form, CalcDocument& doc);

// Another window on the same document shows the notes typed in one.
void ShowNotes(Form& form, const CalcDocument& doc);

// The one-page short report: the calculation runs again for every page
// drawn, so the page shows the fields as they are then.
void PrintCalculatedReport(Form& form, PrintMode mode, const std::function<void(Form&)>& calculate,
                           const std::function<ShortReport(Form&)>& report);

}  // namespace fa3
