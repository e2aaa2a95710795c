/*
 * Carries a securities form from opening to printing, while derived classes supply Calculate and
 * Report. Opening loads the help page, currency, notes, list entries and inputs, then calls
 * Opened. Printing calculates within the page itself, so Report reads current results from the
 * form.
 */
#include "calc/securities/securities_form.h"

#include "app/help_pane.h"
#include "calc/securities/securities_texts.h"
#include "common/input_check.h"
#include "common/number_text.h"

namespace fa3 {

void SecuritiesForm::OnOpen(Form& form) {
  NavigateHelpPane(form, kSecuritiesHelpPane, std::string("\\htmlframes\\") + setup_.helpPage);
  CalcDocument& doc = *form.Document();
  ShowCurrency(form, doc, form.Settings());
  form.SetText(kNotesField, doc.Text("m_strNotes"));
  // The lists get their entries before LoadInputs, which is also given the list bindings and needs
  // entries to select from.
  for (const auto& [id, entries] : setup_.listEntries) form.SetEntries(id, entries);
  LoadInputs(form, doc, form.Settings(), setup_.section, setup_.fields, setup_.lists);
  Opened(form);
}

void SecuritiesForm::OnTextChanged(Form& form, int id) {
  if (id == kNotesField) CopyNotes(form, *form.Document());
}

bool SecuritiesForm::OnPrint(Form& form, PrintMode mode) {
  if (setup_.menuPrintCalculates) Calculate(form);
  PrintJob job;
  job.title = form.Table().title;
  // The callback refers to the form and to this object, so both have to exist for as long as the
  // job can draw.
  job.drawPage = [this, &form](Canvas& canvas, int, int width, int height) {
    Calculate(form);
    DrawShortReport(canvas, width, height, Report(form), ShortDateToday());
  };
  form.Print(job, mode);
  return true;
}

void SecuritiesForm::PrintReport(Form& form) {
  // OnPrint calculates by itself when the setting is on; testing it here avoids running the same
  // calculation twice before the print.
  if (!setup_.menuPrintCalculates) Calculate(form);
  OnPrint(form, PrintMode::Dialog);
}

void SecuritiesForm::Store(Form& form, std::span<const std::string> texts) {
  StoreCalculation(form, *form.Document(), form.Settings(), setup_.section, setup_.fields, texts, setup_.lists);
}

void RefuseYield(Form& form, int yieldField, const std::string& reason) {
  form.SetText(yieldField, kNotComputable);
  form.SetText(kPlausibilityField, RefusalMessage(reason));
}

}  // namespace fa3
