#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/canvas.h"
#include "forms/chart.h"
#include "forms/form_table.h"

namespace fa3 {

class CalcDocument;
class SettingsStore;
class FormLogic;

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { Exclamation, Information, Question, Stop };
enum class Answer { Ok, Yes, No };

enum class PrintMode { Dialog, Preview, Direct };

// Programs of the desktop that the program starts for the user.
enum class DesktopProgram { Calculator, TextEditor };

// A print job: the pages are drawn on demand, for the printer, the preview,
// a PDF or the headless recorder alike. W and H are the right and bottom
// edges of the printable rectangle in device units.
struct PrintJob {
  std::string title;
  std::function<int(int width, int height)> pageCount = [](int, int) { return 1; };
  std::function<void(Canvas&, int page, int width, int height)> drawPage;
};

// A file dialog. One that saves does not ask before replacing a file: the
// caller asks, so that the question is the same with and without a window.
struct FileChoice {
  bool save = false;
  std::string initialName;  // "*.xls"
  std::string filter;       // "FinaroEZ Vorlage *.xls"
};

// What a calculator may ask of its window, by control id. The Qt view
// implements it over widgets, the headless driver in memory.
class Form {
 public:
  virtual ~Form() = default;

  virtual const FormSpec& Table() const = 0;

  // Texts of edit fields, results, labels and buttons.
  virtual std::string Text(int id) const = 0;
  virtual void SetText(int id, const std::string& text) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void SetEnabled(int id, bool enabled) = 0;
  virtual bool IsReadOnly(int id) const = 0;
  virtual void SetReadOnly(int id, bool readOnly) = 0;

  // Drop-down lists and list boxes.
  virtual std::vector<std::string> Entries(int id) const = 0;
  virtual void SetEntries(int id, std::vector<std::string> entries) = 0;
  virtual void AddEntry(int id, const std::string& entry) = 0;
  virtual int Selection(int id) const = 0;  // -1 when none is chosen
  virtual void SetSelection(int id, int index) = 0;

  virtual bool IsChecked(int id) const = 0;
  virtual void SetChecked(int id, bool checked) = 0;

  // Grids.
  virtual void SetGridSize(int id, int rows, int columns) = 0;
  virtual void SetCell(int id, int row, int column, const std::string& text) = 0;
  virtual std::string Cell(int id, int row, int column) const = 0;
  virtual void SetColumnWidth(int id, int column, int twips) = 0;

  virtual void SetProgressRange(int id, int low, int high) = 0;
  virtual void SetProgress(int id, int position) = 0;

  // A chart control shows the chart (it replaces the one shown before).
  virtual void SetChart(int id, Chart chart) = 0;

  // A control that paints itself (a chart) through the painter.
  virtual void SetPainter(int id, std::function<void(Canvas&)> painter) = 0;

  // The help or web pane shows a local file or an address.
  virtual void ShowPage(int id, const std::string& location) = 0;

  // Redraws the control at once (long analyses repaint their log by hand).
  virtual void RepaintNow(int id) = 0;

  virtual Answer Message(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                         MessageIcon icon = MessageIcon::Exclamation) = 0;
  // A file the user asked for could not be read or written; the text says
  // which and why. A window shows it; a headless run also ends as failed.
  virtual void FileProblem(const std::string& text) { Message(text); }
  // A short line a screen reader reads out without the user moving there
  // (the status bar); a window without one ignores it.
  virtual void Announce(const std::string& /*text*/) {}
  virtual void SetWaitCursor(bool on) = 0;
  virtual std::optional<std::string> ChooseFile(const FileChoice& choice) = 0;
  virtual bool Print(const PrintJob& job, PrintMode mode) = 0;
  // Asks the desktop to open a file or an address with its own handler.
  virtual void OpenWithDesktop(const std::string& target) = 0;
  // Starts one of the desktop's programs; false when none could be started.
  virtual bool StartProgram(DesktopProgram program) = 0;

  // Opens a secondary window modally; returns the id of the button that
  // closed it (0 when it was closed otherwise).
  virtual int RunModal(std::unique_ptr<FormLogic> logic) = 0;
  // Ends this window when it is a modal one.
  virtual void EndDialog(int result) = 0;

  // The document behind the window (a dialog shares its owner's), and the store.
  virtual CalcDocument* Document() = 0;
  virtual SettingsStore& Settings() = 0;
};

// A calculator or dialog as the user sees it: its controls as data and its
// reactions. It reaches its window only through Form.
class FormLogic {
 public:
  virtual ~FormLogic() = default;
  virtual const FormSpec& Table() const = 0;
  virtual void OnOpen(Form&) {}
  virtual void OnCommand(Form&, int /*id*/) {}
  virtual void OnTextChanged(Form&, int /*id*/) {}
  virtual void OnSelectionChanged(Form&, int /*id*/) {}
  // The menu's print, preview and direct print; false when the form has no report.
  virtual bool OnPrint(Form&, PrintMode) { return false; }
  // Before the document is saved: brings it up to what the form shows.
  virtual void BeforeSave(Form&) {}
};

}  // namespace fa3
