#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLineEdit;

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "forms/form.h"

class QDialog;
class QLabel;
class QMessageBox;
class QPrinter;

namespace fa3 {

// Where the program's own data (pages, tips) lies besides the program folder.
QStringList DataFolders();
// A help location as the pane loads it: the file when it exists, else the
// program's own copy of the page (on disk, else built in), else an address as given.
QUrl ResolvePage(const std::string& location);
// Renders a print job onto a printer (or a PDF printer); false when it cannot paint.
bool RenderJob(QPrinter& printer, const PrintJob& job);
// The printer settings of this run (the printer set-up dialog changes them).
QPrinter& SharedPrinter();
// German captions on the standard buttons of a message box.
void GermanButtons(QMessageBox& box);
// Gives every label under `root` whose caption holds "&" its buddy, the next
// control in tab order, so Alt with the underlined letter moves there ("&&"
// shows one "&"). A caption with nothing to move to underlines its letter only.
void BindAccessKeys(QWidget* root);
// Shows a form as a modal window and returns the id of the button that closed it (0 otherwise).
int RunModalForm(std::unique_ptr<FormLogic> logic, CalcDocument* doc, SettingsStore& store, QWidget* parent);

// One form (a calculator or a dialog) over real widgets, built from its
// FormSpec by dialog units; every reaction goes to the FormLogic.
class FormView : public QWidget, public Form {
  Q_OBJECT
 public:
  // `dialog` is set when the view is the content of a modal window.
  FormView(std::unique_ptr<FormLogic> logic, CalcDocument* doc, SettingsStore& store, QWidget* parent = nullptr,
           QDialog* dialog = nullptr);
  ~FormView() override;

  // Runs the logic's opening (after the view has its place).
  void Open();
  // Before its document is saved (see FormLogic::BeforeSave).
  void BeforeSave();
  FormLogic& Logic() { return *logic_; }
  QWidget* Control(int id) const;
  QSize BaseSize() const { return base_; }
  // The form's own size: a window shows it whole at this size.
  QSize sizeHint() const override { return base_; }
  // Pixels of a rectangle given in dialog units.
  QRect ToPixels(const DialogRect& r) const;
  // Puts the keyboard focus on the first input in tab order (else the first control that takes it).
  void FocusFirstInput();

  // Form
  const FormSpec& Table() const override;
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
  void RepaintNow(int id) override;
  Answer Message(const std::string& text, MessageButtons buttons, MessageIcon icon) override;
  void Announce(const std::string& text) override;
  void SetWaitCursor(bool on) override;
  std::optional<std::string> ChooseFile(const FileChoice& choice) override;
  bool Print(const PrintJob& job, PrintMode mode) override;
  void OpenWithDesktop(const std::string& target) override;
  bool StartProgram(DesktopProgram program) override;
  int RunModal(std::unique_ptr<FormLogic> logic) override;
  void EndDialog(int result) override;
  CalcDocument* Document() override { return doc_; }
  SettingsStore& Settings() override { return store_; }

 signals:
  // After every reaction of the logic (the document may have changed).
  void documentTouched();
  // EndDialog on a view that is not a modal window.
  void endRequested(int result);
  // A line for the status bar that a screen reader reads out.
  void announced(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Enter that no control used presses the focused button, else the default button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Placed {
    const ControlSpec* control;
    QWidget* widget;
    QLabel* label;
  };
  void Build();
  void Layout();
  void Press(int id);
  void TextEdited(int id);
  // A digits-only field takes a typed or pasted number by the reading rule,
  // or keeps its text and says why in the status bar.
  void DigitsEdited(const ControlSpec& control, QLineEdit* field, const QString& now);
  void Selected(int id);
  void AfterReaction();
  // Names that carry a field's text (a column's offer) follow that text.
  void RefreshNames();
  int DefaultButton() const;

  std::unique_ptr<FormLogic> logic_;
  CalcDocument* doc_;
  SettingsStore& store_;
  QPointer<QDialog> dialog_;
  std::vector<Placed> placed_;
  std::map<int, QWidget*> byId_;
  QSize base_;
  double baseX_ = 6, baseY_ = 13;  // dialog base units of the font, in pixels
  int waitDepth_ = 0;
  QElapsedTimer lastRepaint_;  // long analyses repaint at most every few frames
  bool settingText_ = false;
};

}  // namespace fa3
