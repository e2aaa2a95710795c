/*
 * Runs forms without a screen: each form keeps its controls' state in a map by id, and the session
 * owns the stack of windows and the record they share. A user action (Type, Choose, Press) looks
 * the control up in the form's table, changes its state and, for most controls, then calls the
 * form's logic. The logic answers through the Form setters, which change the same map but never
 * call the logic back. Messages, file choices and printed pages go to the session, which also
 * supplies the answers.
 */
#include "forms/memory_form.h"

#include <algorithm>

#include "forms/figure_display.h"
#include "forms/input_check.h"
#include "forms/shared_settings.h"

namespace fa3 {

MemoryForm& HeadlessSession::Add(std::unique_ptr<FormLogic> logic) {
  // The vector holds pointers, so a form's reference stays valid when later windows make the
  // vector grow.
  windows_.push_back(std::make_unique<MemoryForm>(*this, std::move(logic)));
  return *windows_.back();
}

MemoryForm& HeadlessSession::Open(std::unique_ptr<FormLogic> logic) {
  MemoryForm& form = Add(std::move(logic));
  // The form is on the stack before its logic runs, so a modal window opened from OnOpen lies
  // above it.
  form.Logic().OnOpen(form);
  return form;
}

// Drops from the top only and keeps at least one window: open, closed, closed becomes open, while
// two closed windows leave one. A closed window below an open one stays.
void HeadlessSession::ForgetClosedWindows() {
  while (!windows_.empty() && !windows_.back()->IsOpen() && windows_.size() > 1) windows_.pop_back();
}

MemoryForm* HeadlessSession::Top() {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->IsOpen()) return it->get();
  return nullptr;
}

MemoryForm::MemoryForm(HeadlessSession& session, std::unique_ptr<FormLogic> logic)
    : session_(session), logic_(std::move(logic)) {
  for (const auto& c : logic_->Table().controls) {
    ControlState& s = controls_[c.id];
    s.readOnly = (c.flags & kReadOnly) != 0;
    // Only these kinds show their label as their own text. For the others the label is a separate
    // caption, so their text starts empty.
    if (c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox || c.kind == ControlKind::Label)
      s.text = c.label;
  }
}

// An id outside the table gets a default state on its first write and keeps what is written.
ControlState& MemoryForm::Mutable(int id) { return controls_[id]; }

const ControlState& MemoryForm::State(int id) const {
  // Reading an unknown id adds nothing to the map; it yields this shared default: enabled, no
  // text, selection -1.
  static const ControlState kNone;
  const auto it = controls_.find(id);
  return it == controls_.end() ? kNone : it->second;
}

std::optional<ExportTable> MemoryForm::GridTable() const {
  for (const auto& c : Table().controls)
    if (c.kind == ControlKind::Grid) return ExportTable{Table().title, State(c.id).cells};
  return std::nullopt;
}

std::vector<DrawOp> MemoryForm::PaintedOps(int id) const {
  const auto& painter = State(id).painter;
  if (!painter) return {};
  // A fresh canvas for each call, so the result holds one run of the painter.
  RecordingCanvas canvas;
  painter(canvas);
  return canvas.Ops();
}

bool MemoryForm::Type(int id, const std::string& text) {
  const ControlSpec* c = Table().Find(id);
  if (!c) return false;
  if (c->kind == ControlKind::DropList && (c->flags & kTypedText)) {
    // The typed text selects the entry that is the very same text, else none.
    ControlState& s = Mutable(id);
    // Cleared first, so text that matches no entry leaves -1. With equal entries the last one
    // wins, as the loop runs to the end.
    s.selection = -1;
    for (size_t k = 0; k < s.entries.size(); ++k)
      if (s.entries[k] == text) s.selection = static_cast<int>(k);
    s.text = text;
    logic_->OnTextChanged(*this, id);
    return true;
  }
  if (c->kind != ControlKind::Edit) return false;
  if (c->flags & kDigitsOnly) {
    // As the window's field does: the old text stays, the status bar says why.
    if (auto refusal = DigitsOnlyRefusal(*c, Text(id), text)) {
      session_.announcements.push_back(*refusal);
      // True because the control exists, although its text is unchanged; the logic is not told.
      return true;
    }
  }
  SetText(id, text);
  logic_->OnTextChanged(*this, id);
  return true;
}

bool MemoryForm::Choose(int id, int index) {
  const ControlSpec* c = Table().Find(id);
  if (!c) return false;
  if (c->kind == ControlKind::CheckBox) {
    // Ticking a box changes only its state; the logic gets no call, here or in Press.
    SetChecked(id, index != 0);
    return true;
  }
  if (c->kind != ControlKind::DropList && c->kind != ControlKind::ListBox) return false;
  const int count = static_cast<int>(State(id).entries.size());
  // With three entries, -1 to 2 is accepted; -1 means no choice.
  if (index < -1 || index >= count) return false;
  SetSelection(id, index);
  if (index < 0) Mutable(id).text.clear();  // a list with no choice shows no text
  logic_->OnSelectionChanged(*this, id);
  return true;
}

bool MemoryForm::Press(int id) {
  const ControlSpec* c = Table().Find(id);
  if (!c || (c->kind != ControlKind::Button && c->kind != ControlKind::CheckBox)) return false;
  if (!IsEnabled(id)) return false;
  if (c->kind == ControlKind::CheckBox) {
    SetChecked(id, !IsChecked(id));
    return true;
  }
  // The command runs before the dialog closes, so the logic can still read the fields. If it has
  // already called EndDialog, the open_ test below keeps its result; otherwise the button's id
  // becomes the result.
  logic_->OnCommand(*this, id);
  if ((c->flags & kClosesDialog) && open_) EndDialog(id);
  return true;
}

std::string MemoryForm::Text(int id) const { return State(id).text; }
void MemoryForm::SetText(int id, const std::string& text) { Mutable(id).text = text; }
bool MemoryForm::IsEnabled(int id) const { return State(id).enabled; }
void MemoryForm::SetEnabled(int id, bool enabled) { Mutable(id).enabled = enabled; }
bool MemoryForm::IsReadOnly(int id) const { return State(id).readOnly; }
void MemoryForm::SetReadOnly(int id, bool readOnly) { Mutable(id).readOnly = readOnly; }
std::vector<std::string> MemoryForm::Entries(int id) const { return State(id).entries; }

void MemoryForm::SetEntries(int id, std::vector<std::string> entries) {
  ControlState& s = Mutable(id);
  s.entries = std::move(entries);
  // The old index would point into the new list, so it is dropped; the text stays.
  s.selection = -1;
}

void MemoryForm::AddEntry(int id, const std::string& entry) { Mutable(id).entries.push_back(entry); }
int MemoryForm::Selection(int id) const { return State(id).selection; }

void MemoryForm::SetSelection(int id, int index) {
  ControlState& s = Mutable(id);
  // An index outside the list becomes -1 and leaves the text alone; Choose clears it itself.
  s.selection = index >= 0 && index < static_cast<int>(s.entries.size()) ? index : -1;
  if (s.selection >= 0) s.text = s.entries[static_cast<size_t>(s.selection)];
}

bool MemoryForm::IsChecked(int id) const { return State(id).checked; }
void MemoryForm::SetChecked(int id, bool checked) { Mutable(id).checked = checked; }

void MemoryForm::SetGridSize(int id, int rows, int columns) {
  auto& cells = Mutable(id).cells;
  // Cells inside both the old and new size keep their text, new ones are blank, and a negative
  // size counts as 0.
  cells.resize(static_cast<size_t>(std::max(rows, 0)));
  for (auto& row : cells) row.resize(static_cast<size_t>(std::max(columns, 0)));
}

void MemoryForm::SetCell(int id, int row, int column, const std::string& text) {
  auto& cells = Mutable(id).cells;
  if (row < 0 || column < 0 || row >= static_cast<int>(cells.size())) return;
  auto& r = cells[static_cast<size_t>(row)];
  if (column >= static_cast<int>(r.size())) return;
  r[static_cast<size_t>(column)] = text;
}

std::string MemoryForm::Cell(int id, int row, int column) const {
  const auto& cells = State(id).cells;
  if (row < 0 || column < 0 || row >= static_cast<int>(cells.size())) return {};
  const auto& r = cells[static_cast<size_t>(row)];
  return column < static_cast<int>(r.size()) ? r[static_cast<size_t>(column)] : std::string();
}

void MemoryForm::SetColumnWidth(int id, int column, int twips) { Mutable(id).columnWidths[column] = twips; }

void MemoryForm::SetProgressRange(int id, int low, int high) {
  ControlState& s = Mutable(id);
  s.progressLow = low;
  s.progressHigh = high;
}

// The bar's text is its position, so the driver's output shows it.
void MemoryForm::SetProgress(int id, int position) {
  ControlState& s = Mutable(id);
  s.progress = position;
  s.text = std::to_string(position);
  // Called after the state is updated, so a callback that reads the form sees the new position.
  if (session_.progressed) session_.progressed(id, position);
}
void MemoryForm::SetChart(int id, Chart chart) { Mutable(id).chart = std::move(chart); }
void MemoryForm::SetPainter(int id, std::function<void(Canvas&)> painter) { Mutable(id).painter = std::move(painter); }
void MemoryForm::ShowPage(int id, const std::string& location) { Mutable(id).text = location; }

void MemoryForm::Announce(const std::string& text) { session_.announcements.push_back(text); }

Answer MemoryForm::Message(const std::string& text, MessageButtons buttons, MessageIcon icon) {
  Answer answer = Answer::Ok;
  if (buttons == MessageButtons::YesNo) answer = session_.askYesNo ? session_.askYesNo(text, icon) : session_.yesNoAnswer;
  // Recorded after the answer is known, so while askYesNo runs the question is not yet in the
  // list.
  session_.messages.push_back({text, icon, buttons, answer});
  return answer;
}

void MemoryForm::FileProblem(const std::string& text) {
  Message(text, MessageButtons::Ok, MessageIcon::Exclamation);
  session_.fileProblems.push_back(text);
}

std::optional<std::string> MemoryForm::ChooseFile(const FileChoice& choice) {
  session_.fileChoices.push_back(choice);
  return session_.chosenFile;
}

bool MemoryForm::Print(const PrintJob& asked, PrintMode) {
  // Pages show figures as the settings say, as the window's printer does.
  const PrintJob job = ShowsGermanFigures(Settings()) ? WithGermanFigures(asked) : asked;
  if (session_.pdfPrinter) session_.pdfPrinter(job);
  // Independent of the PDF printer: with both set, the job is drawn for each.
  if (session_.pageSize) {
    const auto [w, h] = *session_.pageSize;
    const int count = job.pageCount(w, h);
    for (int page = 0; page < count; ++page) {
      RecordingCanvas canvas;
      job.drawPage(canvas, page, w, h);
      session_.pages.push_back(canvas.Ops());
    }
  }
  return true;
}

void MemoryForm::OpenWithDesktop(const std::string& target) { session_.openedWithDesktop.push_back(target); }

bool MemoryForm::StartProgram(DesktopProgram program) {
  // Recorded even when programsStart makes the start fail.
  session_.openedWithDesktop.push_back(program == DesktopProgram::Calculator ? "calc.exe" : "notepad.exe");
  return session_.programsStart;
}

int MemoryForm::RunModal(std::unique_ptr<FormLogic> logic) {
  MemoryForm& child = session_.Add(std::move(logic));
  child.Logic().OnOpen(child);
  // IsOpen is tested first, so no further step is taken once the child has closed, even during
  // OnOpen. A step may itself open a modal window, which nests this loop. If the steps run out,
  // the child stays open and the result is still 0.
  while (child.IsOpen() && session_.runNextStep && session_.runNextStep()) {
  }
  return child.result_;
}

void MemoryForm::EndDialog(int result) {
  // The window is only marked closed and stays on the stack, so RunModal can still read its
  // result.
  open_ = false;
  result_ = result;
}

}  // namespace fa3
