/*
 * Carries out what calculators share and calls the derived form's Calculate and Report where their
 * own work is due. Typed inputs are tracked on the way: OnTextChanged notes the control's id and
 * marks the document modified, BeforeSave passes the noted ids to TakeShownInputs, and Store
 * clears them once a calculation is kept.
 */
#include "forms/calculator_form.h"

#include <algorithm>

#include "forms/accessible_name.h"
#include "forms/figure_display.h"
#include "forms/help_pane.h"
#include "forms/shared_settings.h"

namespace fa3 {

void CalculatorForm::OnOpen(Form& form) {
  NavigateHelpPane(form, kHelpPaneField, setup_.helpPage);
  CalcDocument& doc = *form.Document();
  ShowCurrency(form, doc, form.Settings());
  if (setup_.paymentMode) form.SetText(setup_.paymentMode, "monatlich");
  form.SetText(kNotesField, doc.Text("m_strNotes"));
  // The lists get their entries before LoadInputs handles the lists, so that a stored choice has
  // entries to refer to.
  for (const auto& [id, entries] : setup_.listEntries) form.SetEntries(id, entries);
  LoadInputs(form, doc, form.Settings(), setup_.section, setup_.fields, setup_.lists);
  Opened(form);
}

void CalculatorForm::OnCommand(Form& form, int id) {
  if (id == kCalculateButton) {
    Calculate(form);
    // The results change where the user is not: the status bar reads them out,
    // as the fields show them.
    const bool german = ShowsGermanFigures(form.Settings());
    // Calculate must have run by now, because the callback reads the fields' current texts.
    form.Announce(Announcement(form.Table(), [&form, german](int field) {
      const ControlSpec* c = form.Table().Find(field);
      return c ? ShownFieldText(*c, form.Text(field), german) : form.Text(field);
    }));
  } else if (id == setup_.printReport) {
    // The button calculates once, whatever the menu does.
    Calculate(form);
    PrintCalculatedReport(
        form, PrintMode::Dialog, [this](Form& f) { Calculate(f); }, [this](Form& f) { return Report(f); });
  } else {
    OnOtherCommand(form, id);
  }
}

void CalculatorForm::OnTextChanged(Form& form, int id) {
  if (id == kNotesField) {
    // Notes go to the document at once and are not noted as typed inputs.
    CopyNotes(form, *form.Document());
    return;
  }
  // A typed input is a change that closing must not drop silently.
  for (const auto& f : setup_.fields)
    if (f.control == id) {
      // Each id is noted once, however many keystrokes change the field.
      if (std::find(typedSinceCalculation_.begin(), typedSinceCalculation_.end(), id) == typedSinceCalculation_.end())
        typedSinceCalculation_.push_back(id);
      form.Document()->SetModified(true);
    }
}

void CalculatorForm::BeforeSave(Form& form) { TakeShownInputs(form, typedSinceCalculation_); }

bool CalculatorForm::OnPrint(Form& form, PrintMode mode) {
  // A direct print calculates first only under AlwaysCalculatesFirst; under PageCalculates no mode
  // does so here.
  if (setup_.menuPrint == MenuPrint::AlwaysCalculatesFirst ||
      (setup_.menuPrint == MenuPrint::CalculatesFirst && mode != PrintMode::Direct))
    Calculate(form);
  PrintCalculatedReport(
      form, mode, [this](Form& f) { Calculate(f); }, [this](Form& f) { return Report(f); });
  return true;
}

void CalculatorForm::Store(Form& form, std::span<const std::string> texts) {
  // The inputs now count as calculated, so a save before the next typing has no ids to take over.
  typedSinceCalculation_.clear();
  StoreCalculation(form, *form.Document(), form.Settings(), setup_.section, setup_.fields, texts, setup_.lists);
}

// Only the bound fields are reset; the choices in setup_.lists are not touched here.
void CalculatorForm::ShowFirstRunValues(Form& form) const {
  for (const auto& f : setup_.fields) form.SetText(f.control, f.firstRunDefault);
}

}  // namespace fa3
