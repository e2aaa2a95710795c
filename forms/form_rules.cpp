/*
 * Carries a calculator's inputs between its form, its document and the settings store, guided by
 * tables of bindings. Opening a form fills the controls from those sources; a finished calculation
 * writes the converted texts and list choices to the store and the document, while the step before
 * a save touches the document alone. Notes and currency have their own paths, since they belong to
 * the document and not to a binding. The report recalculates through the form whenever its page is
 * drawn.
 */
#include "forms/form_rules.h"

#include <algorithm>

#include "forms/input_check.h"
#include "forms/shared_settings.h"

namespace fa3 {

void LoadInputs(Form& form, const CalcDocument& doc, const SettingsStore& store, const std::string& section,
                std::span<const FieldBinding> fields, std::span<const ListBinding> lists) {
  for (const auto& f : fields) {
    std::string text = doc.Text(f.member);
    // An empty text counts as absent at each step, so a field the document holds empty is filled
    // from the store or the default.
    if (text.empty()) text = store.ReadText(section, f.key);
    if (text.empty()) text = f.firstRunDefault;
    form.SetText(f.control, text);
  }
  for (const auto& l : lists) {
    // The list needs its entries before this runs, since their count bounds the choice. With 3
    // entries, a document choice of 5 gives way to the stored one; if that is 5 too, nothing is
    // chosen (-1).
    const int count = static_cast<int>(form.Entries(l.control).size());
    int choice = doc.Selection(l.member);
    if (choice < 0 || choice >= count) choice = store.ReadWhole(section, l.key, l.firstRunDefault);
    form.SetSelection(l.control, choice >= 0 && choice < count ? choice : -1);
  }
}

void LoadInputsAsOneSet(Form& form, const CalcDocument& doc, const SettingsStore& store, const std::string& section,
                        std::span<const FieldBinding> fields, std::span<const ListBinding> lists) {
  bool fromDocument = false;
  // One filled field makes the document the source for everything; a list choice alone does not.
  for (const auto& f : fields) fromDocument = fromDocument || !doc.Text(f.member).empty();
  // What a store gives for a key it does not hold.
  const std::string missing = "\x1f";
  for (const auto& f : fields) {
    std::string text = fromDocument ? doc.Text(f.member) : store.ReadText(section, f.key, missing);
    // The marker tells an absent key from one stored empty: only the absent one takes the default.
    if (text == missing) text = f.firstRunDefault;
    form.SetText(f.control, text);
  }
  for (const auto& l : lists) {
    const int count = static_cast<int>(form.Entries(l.control).size());
    int choice = fromDocument ? doc.Selection(l.member) : store.ReadWhole(section, l.key, l.firstRunDefault);
    if (choice < 0 || choice >= count) choice = l.firstRunDefault;
    form.SetSelection(l.control, choice >= 0 && choice < count ? choice : -1);
  }
}

int StoredChoice(Form& form, const std::string& section, const ListBinding& list) {
  return form.Settings().ReadWhole(section, list.key, list.firstRunDefault);
}

void ShowCurrency(Form& form, const CalcDocument& doc, const SettingsStore& store) {
  const std::string& own = doc.Text("m_strCurrency");
  form.SetText(kCurrencyField, own.empty() ? ActiveCurrency(store) : own);
}

void StoreCalculation(Form& form, CalcDocument& doc, SettingsStore& store, const std::string& section,
                      std::span<const FieldBinding> fields, std::span<const std::string> convertedTexts,
                      std::span<const ListBinding> lists) {
  // Texts are matched to fields by position and not checked, so convertedTexts needs an entry for
  // each field, in the same order.
  for (size_t i = 0; i < fields.size(); ++i) store.WriteText(section, fields[i].key, convertedTexts[i]);
  for (const auto& l : lists) store.WriteWhole(section, l.key, form.Selection(l.control));
  for (size_t i = 0; i < fields.size(); ++i) doc.SetText(fields[i].member, convertedTexts[i]);
  for (const auto& l : lists) doc.SetSelection(l.member, form.Selection(l.control));
  doc.SetText("m_strCurrency", form.Text(kCurrencyField));
  doc.SetText("m_strNotes", form.Text(kNotesField));
  doc.SetModified(true);
}

void TakeShownInputs(Form& form, std::span<const int> controls) {
  CalcDocument* doc = form.Document();
  if (!doc) return;
  for (const MemberSpec& m : doc->Members()) {
    const ControlSpec* c = form.Table().Find(m.control);
    if (!c || m.kind != MemberKind::Text || c->kind != ControlKind::Edit) continue;
    if (std::find(controls.begin(), controls.end(), c->id) == controls.end()) continue;
    std::string text = (c->flags & kTextInput) ? form.Text(c->id) : ReadField(form, c->id).converted;
    // Skipping equal texts keeps a save without edits from marking the document as modified.
    if (doc->Text(m.name) == text) continue;
    doc->SetText(m.name, std::move(text));
    doc->SetModified(true);
  }
}

std::string ChosenEntry(const Form& form, int list) {
  const auto entries = form.Entries(list);
  const int k = form.Selection(list);
  return k >= 0 && k < static_cast<int>(entries.size()) ? entries[k] : std::string();
}

void CopyNotes(Form& form, CalcDocument& doc) {
  doc.SetText("m_strNotes", form.Text(kNotesField));
  doc.SetModified(true);
}

void ShowNotes(Form& form, const CalcDocument& doc) {
  // Going through the members first means a document without notes is never asked for them.
  for (const auto& m : doc.Members()) {
    if (m.name != "m_strNotes" || !form.Table().Find(kNotesField)) continue;
    // Only a real change: setting the text moves the caret.
    if (form.Text(kNotesField) != doc.Text(m.name)) form.SetText(kNotesField, doc.Text(m.name));
  }
}

void PrintCalculatedReport(Form& form, PrintMode mode, const std::function<void(Form&)>& calculate,
                           const std::function<ShortReport(Form&)>& report) {
  PrintJob job;
  job.title = form.Table().title;
  // The form is held by reference and must outlive the drawing; both functions are copied.
  // Calculating comes first so that the report is built from fresh results.
  job.drawPage = [&form, calculate, report](Canvas& canvas, int, int width, int height) {
    calculate(form);
    DrawShortReport(canvas, width, height, report(form), ShortDateToday());
  };
  form.Print(job, mode);
}

}  // namespace fa3
