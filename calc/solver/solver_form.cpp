// The effective-rate analysis of any monthly payment stream read from a workbook.
#include "calc/solver/solver_form.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/solver/effektiv_solver.h"
#include "workbook/named_range.h"
#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/number_text.h"
#include "common/product.h"
#include "common/user_folders.h"
#include "forms/page_dialogs.h"

namespace fa3 {
namespace {

using namespace solver_ids;
using K = ControlKind;

FormSpec MakeSpec() {
  FormSpec s{"solver", "Effektivzinsanalyse beliebiger Zahlungsströme ", 207, 535, 350, {}};
  // The log's lines are divided by tabs, for which its list box has kTabStops.
  s.controls = {
      {kPath, K::Result, "", {15, 5, 385, 14}, kReadOnly | kBorder, {}},
      {kLog, K::ListBox, "", {15, 20, 385, 215}, kTabStops | kVScroll, {}},
      {kProgress, K::Progress, "", {15, 235, 385, 9}, kBorder, {}},
      {kChooseFile, K::Button, "Bitte wählen Sie einen Analyse File", {410, 20, 115, 14}, kDefaultButton, {}},
      {kStart, K::Button, "Start", {410, 40, 115, 14}, 0, {}},
      {kGuide, K::Button, "Anleitung und Vorlagen", {410, 60, 115, 14}, 0, {}},
      // Read after the buttons above it, before the check boxes below.
      {kLogFile, K::Result, "Protokolldatei:", {410, 90, 115, 40}, kReadOnly | kBorder | kMultiLine, {410, 80, 115, 10}},
      {kDetailed, K::CheckBox, "Printe ausführliche Daten", {410, 180, 95, 10}, 0, {}},
      {kOpenViewer, K::CheckBox, "Öffne Notepad nach der Analyse mit allen Daten", {410, 196, 115, 25}, kMultiLine, {}},
      {kHelp, K::Button, "Hilfe", {410, 230, 115, 14}, 0, {}},
      {kPaymentsChart, K::Chart, "", {15, 250, 510, 95}, 0, {}},
  };
  return s;
}

// n must not be negative: the cast would turn it into a huge length.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// A cell's text as a log line quotes it: on one line, at most 40 characters.
std::string Quoted(const std::string& text) {
  std::string out;
  // count runs over code points while pos runs over bytes, so the limit of 40 never cuts a UTF-8
  // sequence in two.
  size_t pos = 0, count = 0;
  while (pos < text.size() && count < 40) {
    const char32_t c = NextCodePoint(text, pos);
    // Control characters (below 0x20, and 0x7F to 0x9F) become blanks; a tab or line break from
    // the cell would otherwise upset the log's columns or lines.
    AppendUtf8(out, c < 0x20 || (c >= 0x7F && c < 0xA0) ? U' ' : c);
    ++count;
  }
  // Bytes are left over only if the limit ended the loop, so a text of exactly 40 characters gets
  // no ellipsis.
  if (pos < text.size()) out += "…";
  return "\"" + out + "\"";
}

// A payment cell holding text counts as 0; the log names each such cell by
// its row in the range (the headings being row 1), its column's heading and
// its month, the first 20 of them, then how many more there are.
std::vector<std::string> TextCellLines(const CellTable& table, const FinaroColumns& columns) {
  constexpr size_t kNamed = 20;
  std::vector<std::string> lines;
  size_t more = 0;
  for (size_t r = 1; r < table.rows.size(); ++r)
    for (const size_t c : {columns.outlay, columns.inflow}) {
      const std::string& cell = table.rows[r][c];
      // Cells that are empty or hold just blanks and tabs are passed over without a line, as are
      // those with a readable number.
      if (HasLenientNumber(cell) || cell.find_first_not_of(" \t") == std::string::npos) continue;
      // From the 21st text cell on only the count grows: 23 such cells give 20 lines and a last
      // one saying 3 more.
      if (lines.size() == kNamed) {
        ++more;
        continue;
      }
      // Row 0 holds the headings and the first data row is month 0, so r = 1 is reported as Zeile
      // 2, Monat 0.
      lines.push_back("\t\tZeile " + std::to_string(r + 1) + ", Spalte \"" + table.rows[0][c] + "\" (Monat " +
                      std::to_string(r - 1) + "): Text " + Quoted(cell) + " als 0 gezählt");
    }
  if (more > 0) lines.push_back("\t\t… und " + std::to_string(more) + " weitere Textzellen, als 0 gezählt");
  return lines;
}

// The greeting that heads the start page and every analysis.
std::vector<std::string> Header() {
  return {"",
          Blanks(56) + "WILLKOMMEN bei FinaroEZ",
          "",
          Blanks(45) + "-Effektivzinssolver beliebiger Zahlungsströme-",
          "",
          Blanks(52) + product::kAuthors,
          Blanks(63) + product::kWebAddress,
          Blanks(56) + "Support: " + product::kSupportEmail};
}

const std::string kSeparator = [] {
  std::string s;
  for (int k = 0; k < 35; ++k) s += "x ";
  return s;
}();

// strftime copies everything outside its % conversions, so callers pass a whole log line as the
// format. The expanded line must fit into buf with its terminating zero, that is, at most 127
// bytes.
std::string Clock(const char* format, std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char buf[128];
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}

// The line break goes before each line once there is text, so none trails at the end. An empty
// string in the middle gives a blank line ("a", "", "b" becomes "a\n\nb"), but empty strings at
// the front leave nothing behind.
std::string Joined(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) {
    if (!out.empty()) out += '\n';
    out += l;
  }
  return out;
}

class SolverForm : public FormLogic {
 public:
  const FormSpec& Table() const override { return SolverFormSpec(); }

  void OnOpen(Form& form) override {
    // Analyse compares the field with this same constant to notice that no file was chosen.
    form.SetText(kPath, kNoFileChosen);
    form.SetText(kLogFile, AnalysisLogPath());
    std::vector<std::string> lines = Header();
    lines.insert(lines.end(), 10, "");
    lines.push_back(Blanks(45) + "1.) Bitte wählen Sie zunächst einen Analyse File aus.");
    lines.push_back(Blanks(45) + "2.) Starten Sie dann die Analyse.");
    form.SetEntries(kLog, lines);
  }

  void OnCommand(Form& form, int id) override {
    // Clicks on the two check boxes need no branch: their state is read when an analysis reaches
    // the point that depends on it.
    if (id == kChooseFile)
      ChooseFile(form);
    else if (id == kHelp)
      form.Message(HelpText());
    else if (id == kGuide)
      form.RunModal(MakeGuideDialog("Anleitung: Berechnungsgrundlagen für FinaroEZ", kSolverGuidePage));
    else if (id == kStart)
      Analyse(form);
  }

 private:
  static void ChooseFile(Form& form) {
    FileChoice choice;
    choice.initialName = "*.xls";
    // The template's own name first, then every workbook kind the reader takes.
    choice.filter =
        "FinaroEZ Vorlage *.xls (*.xls *.xlsx *.ods);;Excel 97-2003 (*.xls);;Excel (*.xlsx);;"
        "OpenDocument Tabelle (*.ods)";
    // If no file comes back, the field is set to the pattern "*.xls"; a path chosen earlier is not
    // kept.
    form.SetText(kPath, form.ChooseFile(choice).value_or(choice.initialName));
  }

  static std::string HelpText() {
    return Joined({"Zur Durchführung einer Effektivzinsanalyse verwenden Sie bitte",
                   "speziell für FinaroEZ formatierte Microsoft Excel Files.", "",
                   "Zur Erstellung neuer Berechnungsvorlagen verweden Sie bitte die Datei:", "",
                   "'FinaroEZ Berechnungsgrundlage erstellen.xls'", "",
                   "Darüber hinaus stellen wir eine Sammlung typischer Berechnungsaufgaben",
                   std::string("auf der Finaro Homepage (") + product::kWebAddress + ") zur Verfügung", "",
                   std::string("Fragen beantworten wir gerne unter ") + product::kSupportEmail + "."});
  }

  static std::string Question() {
    return Joined({"FinaroEZ erlaubt grundsätzlich die Berechnung", "'beliebig' großer Effektivzinsen. Die von Ihnen",
                   "bereitgestellten Daten liefern ein Ergebnis > 100 %!", "",
                   "Wir können in diesem Moment nicht abschätzen, welche", "Berechnungszeit benötigt wird.", "",
                   "Weiterrechnen?"}) +
           "\n\n";
  }

  // Writes to the form's log list. Shown also repaints it at once, because the whole analysis runs
  // inside one button command and its progress should be visible meanwhile. Add is enough for
  // lines that a later Shown brings to the screen. The form must outlive this object, which holds
  // only a reference.
  struct Log {
    Form& form;
    void Add(const std::string& line) { form.AddEntry(kLog, line); }
    void Shown(const std::string& line) {
      Add(line);
      form.RepaintNow(kLog);
    }
  };

  static void Analyse(Form& form) {
    std::string path = form.Text(kPath);
    // Without a chosen file the run is not broken off: after the message it goes on with the
    // substitute name, and the outcome is handled like that of any other path.
    if (path == kNoFileChosen) {
      path = "dummy.xls";
      form.SetText(kPath, path);
      form.Message("Es wurde keine Analysedatei selektiert!");
    }
    // Log and chart are cleared first, so that a run ending early on a read error does not leave
    // the previous file's figures on display.
    form.SetEntries(kLog, {});
    form.SetChart(kPaymentsChart, {});
    Log log{form};
    for (const auto& line : Header()) log.Add(line);
    log.Add("");
    // Taken before the workbook is read, so the time between START and END in the log includes the
    // reading.
    const std::time_t start = std::time(nullptr);
    log.Shown(" ");

    // The workbook is read by the program itself, so there is always a reader.
    if (auto error = RunAnalysis(form, log, path, start)) form.Message("Database error: " + *error);
    // Runs after a read error as well; the file then holds the lines logged up to that point.
    WriteLogFile(form);
  }

  // Returns the reader's error text, which ends the analysis.
  static std::optional<std::string> RunAnalysis(Form& form, Log& log, const std::string& path, std::time_t start) {
    // Both lookups return either their result or an error text. The error ends the run before any
    // figure is logged, and Analyse shows it.
    auto read = ReadNamedRange(path, kRangeName);
    if (auto* error = std::get_if<std::string>(&read)) return *error;
    // Refers into read, which therefore has to stay alive and unchanged until the end of the
    // method.
    const CellTable& table = std::get<CellTable>(read);
    auto found = FindFinaroColumns(table, kRangeName);
    if (auto* error = std::get_if<std::string>(&found)) return *error;
    const FinaroColumns columns = std::get<FinaroColumns>(found);

    // The heading row does not count. The test for an empty table keeps the unsigned subtraction
    // from wrapping around.
    const size_t n = table.rows.empty() ? 0 : table.rows.size() - 1;
    log.Add(" ");
    // The number of months is one less than that of the rows, since the first payment falls in
    // month 0: 13 rows are 12 months. The signed cast keeps n = 0 from showing as a huge number.
    log.Shown("INPUT:\t\t" + path);
    log.Add(" ");
    log.Shown("PLAUSIBILITÄT:\tGelesene Zeilen\t\t\t\t\t" + std::to_string(n) + " (" +
              std::to_string(static_cast<long long>(n) - 1) + " Monate)");

    // A full stop is the decimal separator here; a comma ends the number.
    std::vector<double> outlays(n), returns(n);
    // Data row i + 1 goes to index i, which is also the month by which the solver discounts the
    // payment.
    for (size_t i = 0; i < n; ++i) {
      const auto& row = table.rows[i + 1];
      outlays[i] = LenientDecimal(row[columns.outlay]);
      returns[i] = LenientDecimal(row[columns.inflow]);
    }
    for (const auto& line : TextCellLines(table, columns)) log.Add(line);
    form.SetChart(kPaymentsChart, PaymentsChart(outlays, returns));

    if (form.IsChecked(kDetailed)) {
      log.Add(" ");
      log.Add("INPUT:");
      log.Add(" ");
      for (size_t i = 0; i < n; ++i) {
        const auto& row = table.rows[i + 1];
        // Quotes the cells as read, not the converted numbers, so the list can be compared with
        // the workbook.
        log.Shown(std::to_string(i) + "\t\t" + row[columns.outlay] + "\t\t\t" + row[columns.inflow]);
      }
    }

    const SolverCheck check = CEffektivSolver::CheckInput(outlays.data(), returns.data(), n);
    log.Shown("\t\tSumme der Zahlungen hin:\t\t\t\t" + FormatResult("%0.3f", check.sumOutlays));
    log.Shown("\t\tSumme der Zahlungen zurück:\t\t\t" + FormatResult("%0.3f", check.sumReturns));
    const std::string failed = "\t\t\t\t\t\t\t\tFEHLER!";
    // A failed check is only logged here and does not end the method. Solve gets the same check,
    // makes no pass and returns an aborted result, so the log still closes with 0 Loops and a rate
    // of 0.00. The two checks are logged independently of each other.
    if (check.tooFewRows) {
      for (const auto& line :
           {failed, kSeparator, std::string("Zu wenige Daten für FinaroEZ, fehlerhafter INPUT File?"),
            std::string("ABBRUCH!"), kSeparator})
        log.Add(line);
    }
    if (!check.sumsWrong) {
      log.Shown("\t\t\t\t\t\t\t\tOK!");
    } else {
      for (const auto& line :
           {failed, kSeparator, std::string("SUMME DER ZAHLUNGEN HIN GRÖßER ALS SUMME DER ZAHLUNGEN ZURÜCK"),
            std::string("ABBRUCH!"), kSeparator})
        log.Add(line);
    }
    log.Shown("LÖSUNG:\t\tIn Arbeit...");

    // No return lies between here and the matching call that takes the wait cursor away; an early
    // exit added in between would have to reset it.
    form.SetWaitCursor(true);
    form.SetProgressRange(kProgress, 0, 100);
    form.SetProgress(kProgress, 0);
    // Solve calls both hooks while it runs: the first moves the progress bar, the second asks at
    // most once, when the search has to go on past 100 %. Any answer but Yes ends it without a
    // rate.
    const SolverResult result = CEffektivSolver::Solve(
        outlays.data(), returns.data(), n, check, [&form](int value) { form.SetProgress(kProgress, value); },
        [&form] { return form.Message(Question(), MessageButtons::YesNo) == Answer::Yes; });
    outlays = {};
    returns = {};
    if (result.limitReached) log.Shown(std::string(kLimitReachedText));

    log.Add(" ");
    log.Shown("AUFWAND:\t\t\t\t\t\t\t" + std::to_string(result.passes) + " Loops");
    log.Add(" ");
    log.Add(Clock("START:\t\t\t\t\t\t\t\t%H:%M:%S (local cpu time)", start));
    log.Add(" ");
    log.Shown(Clock("END:\t\t\t\t\t\t\t\t%H:%M:%S (local cpu time)", std::time(nullptr)));
    log.Add(" ");
    // The rate is a fraction, so 0.0512 is printed as 5.12. An aborted search, including one that
    // reached the limit, prints 0.00.
    log.Add("Effektivzins:\t\t\t\t\t\t\t" + FormatResult("%0.2f", result.aborted ? 0.0 : result.rate * 100) +
            " % (p.a.)");
    form.SetWaitCursor(false);
    return std::nullopt;
  }

  // The log goes to the program's own folder, never over a user's file of that name elsewhere.
  static void WriteLogFile(Form& form) {
    // The file is made from the entries of the list box, so it holds what the user sees, converted
    // to code page 1252 with Windows line ends.
    std::string bytes;
    for (const auto& line : form.Entries(kLog)) {
      bytes += Utf8ToCp1252Lossy(line);
      bytes += "\r\n";
    }
    const std::string path = AnalysisLogPath();
    form.SetText(kLogFile, path);
    auto err = MakeFolder(ProgramDataFolder());
    // Written only if the folder is there; otherwise err keeps the folder's error for the message
    // below. After either failure the viewer is not opened.
    if (!err) err = WriteFileAtomically(path, bytes);
    if (err) {
      form.FileProblem("Sorry, kann den File nicht öffnen!\n\n" + *err);
      return;
    }
    if (form.IsChecked(kOpenViewer)) form.OpenWithDesktop(path);
  }
};

}  // namespace

// Used both for the path shown in the form and for the writing, so the two agree.
std::string AnalysisLogPath() { return (std::filesystem::path(ProgramDataFolder()) / kAnalysisLogFile).string(); }

Chart PaymentsChart(const std::vector<double>& outlays, const std::vector<double>& returns) {
  // Only months present in both vectors are drawn, so lengths that differ cause no read past the
  // end.
  const size_t n = std::min(outlays.size(), returns.size());
  // Months per bar, rounded up so that a series has no more than kMaxPaymentBars bars. Were that
  // 60, 130 months would give blocks of 3 and 44 bars. The lower bound of 1 covers empty input.
  const size_t block = std::max<size_t>((n + kMaxPaymentBars - 1) / kMaxPaymentBars, 1);
  Chart chart{ChartKind::Bars, "Gelesene Zahlungen", "Monat", "Betrag", {{"Zahlung HIN", {}}, {"Zahlung ZURÜCK", {}}}};
  if (block > 1) {
    chart.title = "Gelesene Zahlungen, je " + std::to_string(block) + " Monate summiert";
    chart.xTitle = "Monat (Beginn des Abschnitts)";
  }
  for (size_t first = 0; first < n; first += block) {
    double out = 0, back = 0;
    // The last block may be shorter: with 130 months in blocks of 3 it starts at month 129 and
    // holds that month alone.
    for (size_t k = first; k < std::min(first + block, n); ++k) {
      out += outlays[k];
      back += returns[k];
    }
    chart.series[0].points.emplace_back(static_cast<double>(first), out);
    chart.series[1].points.emplace_back(static_cast<double>(first), back);
  }
  return chart;
}

const FormSpec& SolverFormSpec() {
  // Built once, on first use; Table() hands out this same object for every form.
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeSolverForm() { return std::make_unique<SolverForm>(); }

}  // namespace fa3
