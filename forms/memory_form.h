#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/recording_canvas.h"
#include "forms/document.h"
#include "forms/form.h"
#include "forms/settings_store.h"
#include "forms/table_export.h"

namespace fa3 {

class MemoryForm;

struct ShownMessage {
  std::string text;
  MessageIcon icon;
  MessageButtons buttons;
  Answer answer;
};

// What the headless windows share: the answers the "user" gives, what was
// shown and printed, and the steps still to run (a modal window takes
// the steps until one of its closing buttons is pressed).
class HeadlessSession {
 public:
  HeadlessSession(SettingsStore& store, CalcDocument& doc) : store_(store), doc_(doc) {}

  // Answers.
  Answer yesNoAnswer = Answer::Yes;
  // When set, asked for each yes/no question instead of yesNoAnswer (a face that lets its user answer).
  std::function<Answer(const std::string& text, MessageIcon icon)> askYesNo;
  std::optional<std::string> chosenFile;
  std::optional<std::pair<int, int>> pageSize;      // printing renders onto W x H pages
  std::function<void(const PrintJob&)> pdfPrinter;  // set when pages go to a PDF file
  std::function<bool()> runNextStep;                // false when no step is left
  // Called as a progress bar moves, for a face that shows it while the step still runs.
  std::function<void(int id, int position)> progressed;

  // Records.
  std::vector<ShownMessage> messages;
  std::vector<std::vector<DrawOp>> pages;
  // Files and addresses handed to the desktop; programs started, by their shell names ("calc.exe").
  std::vector<std::string> openedWithDesktop;
  bool programsStart = true;              // whether StartProgram succeeds
  std::vector<std::string> fileProblems;  // also shown as messages
  std::vector<FileChoice> fileChoices;    // what the file dialogs offered
  std::vector<std::string> announcements;  // what the status bar would read out

  MemoryForm& Open(std::unique_ptr<FormLogic> logic);  // top-level window, runs its opening
  MemoryForm* Top();                                   // the window on top, null when none is open
  const std::vector<std::unique_ptr<MemoryForm>>& Windows() const { return windows_; }
  // Drops the closed windows above the last open one. Only between steps:
  // a modal window's caller still reads its result while it closes.
  void ForgetClosedWindows();

  SettingsStore& Store() { return store_; }
  CalcDocument& Doc() { return doc_; }

 private:
  friend class MemoryForm;
  MemoryForm& Add(std::unique_ptr<FormLogic> logic);
  SettingsStore& store_;
  CalcDocument& doc_;
  std::vector<std::unique_ptr<MemoryForm>> windows_;
};

struct ControlState {
  std::string text;
  bool enabled = true;
  bool readOnly = false;
  std::vector<std::string> entries;
  int selection = -1;
  bool checked = false;
  std::vector<std::vector<std::string>> cells;
  std::map<int, int> columnWidths;
  int progressLow = 0, progressHigh = 100, progress = 0;
  std::function<void(Canvas&)> painter;
  Chart chart;
};

class MemoryForm : public Form {
 public:
  MemoryForm(HeadlessSession& session, std::unique_ptr<FormLogic> logic);

  FormLogic& Logic() { return *logic_; }
  bool IsOpen() const { return open_; }
  const ControlState& State(int id) const;
  // The window's first grid as a table to take away (nullopt without a grid).
  std::optional<ExportTable> GridTable() const;
  // What a painted control draws.
  std::vector<DrawOp> PaintedOps(int id) const;

  // The user's actions (the headless driver's steps). They return false for
  // a control the form does not have.
  bool Type(int id, const std::string& text);
  bool Choose(int id, int index);
  bool Press(int id);

  // Form
  const FormSpec& Table() const override { return logic_->Table(); }
  std::string Text(int id) const override;
  void SetText(int id, const std::string& text) override;
  bool IsEnabled(int id) const override;
  void SetEnabled(int id, bool enabled) override;
  bool IsReadOnly(int id) const override;
  void SetReadOnly(int id, bool readOnly) override;
  std::vector<std::string> Entries(int id) const override;
  void SetEntries(int id, std::vector<std::string> entries) override;
  void AddEntry(int id, const std::string& entry) override;
  int Selection(int id) const override;
  void SetSelection(int id, int index) override;
  bool IsChecked(int id) const override;
  void SetChecked(int id, bool checked) override;
  void SetGridSize(int id, int rows, int columns) override;
  void SetCell(int id, int row, int column, const std::string& text) override;
  std::string Cell(int id, int row, int column) const override;
  void SetColumnWidth(int id, int column, int twips) override;
  void SetProgressRange(int id, int low, int high) override;
  void SetProgress(int id, int position) override;
  void SetChart(int id, Chart chart) override;
  void SetPainter(int id, std::function<void(Canvas&)> painter) override;
  void ShowPage(int id, const std::string& location) override;
  void RepaintNow(int) override {}
  Answer Message(const std::string& text, MessageButtons buttons, MessageIcon icon) override;
  void Announce(const std::string& text) override;
  void FileProblem(const std::string& text) override;
  void SetWaitCursor(bool) override {}
  std::optional<std::string> ChooseFile(const FileChoice& choice) override;
  bool Print(const PrintJob& job, PrintMode mode) override;
  void OpenWithDesktop(const std::string& target) override;
  bool StartProgram(DesktopProgram program) override;
  int RunModal(std::unique_ptr<FormLogic> logic) override;
  void EndDialog(int result) override;
  CalcDocument* Document() override { return &session_.Doc(); }
  SettingsStore& Settings() override { return session_.Store(); }

 private:
  ControlState& Mutable(int id);
  HeadlessSession& session_;
  std::unique_ptr<FormLogic> logic_;
  std::map<int, ControlState> controls_;
  bool open_ = true;
  int result_ = 0;
};

}  // namespace fa3
