// fa3calc: runs the calculator forms without a window.
#include <QGuiApplication>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/calc_file.h"
#include "app/catalogue.h"
#include "app/shell_keys.h"
#include "desktop/settings_qt.h"
#include "forms/memory_form.h"
#include "forms/settings_store.h"
#include "forms/table_export.h"
#include "tools/headless_output.h"
#include "tools/pdf_printer.h"

namespace {

using namespace fa3;

constexpr const char* kUsage =
    "fa3calc forms                          one line per form: key and title\n"
    "fa3calc run FORM [OPTION ...] [STEP ...]\n"
    "  steps:   ID=TEXT   ID#N   press:ID\n"
    "  options: --settings FILE  --open FILE  --save FILE  --answer yes|no  --choose PATH\n"
    "           --page WxH  --pdf FILE  --json  --export FILE.xlsx|FILE.csv\n";

// Bad usage: exit status 2 with the message.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parse fills this and Run reads it. An empty optional means the option was not given. A repeated
// option keeps its last value, while steps are collected in command-line order.
struct Options {
  std::string form;
  std::optional<std::string> settingsFile, openFile, saveFile, chooseFile, pdfFile, exportFile;
  std::optional<std::pair<int, int>> page;
  Answer answer = Answer::Yes;
  bool json = false;
  std::vector<std::string> steps;
};

// The whole string must be the number: for "12a" from_chars stops at the 'a', so end falls short
// and the call throws. A value too large for int sets ec and is refused as well. A minus sign is
// accepted, a plus sign or a leading blank is not.
int ParseNumber(const std::string& s, const std::string& what) {
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    throw UsageError("keine ganze Zahl in " + what + ": \"" + s + "\"");
  return value;
}

// Reads argv[2] unchecked, so the caller must make sure that argc is at least 3, as main does.
// Options and steps may be mixed freely after the form key.
Options Parse(int argc, char** argv) {
  Options o;
  o.form = argv[2];
  for (int k = 3; k < argc; ++k) {
    const std::string a = argv[k];
    // Moves k on to the value, so the loop's own ++k then passes it. The next argument is taken
    // whatever it looks like: "--save --json" saves to a file named --json.
    auto value = [&]() -> std::string {
      if (k + 1 >= argc) throw UsageError("Option " + a + " braucht einen Wert");
      return argv[++k];
    };
    if (a == "--settings")
      o.settingsFile = value();
    else if (a == "--open")
      o.openFile = value();
    else if (a == "--save")
      o.saveFile = value();
    else if (a == "--choose")
      o.chooseFile = value();
    else if (a == "--pdf")
      o.pdfFile = value();
    else if (a == "--export") {
      o.exportFile = value();
      if (!ExportFormatOf(*o.exportFile))
        throw UsageError("--export erwartet eine Datei .xlsx oder .csv: " + *o.exportFile);
    } else if (a == "--json")
      o.json = true;
    else if (a == "--answer") {
      const std::string v = value();
      if (v != "yes" && v != "no") throw UsageError("--answer erwartet yes oder no");
      o.answer = v == "yes" ? Answer::Yes : Answer::No;
    } else if (a == "--page") {
      const std::string v = value();
      // Splits at the first 'x': 4800x6600 gives 4800 and 6600. A second 'x' or an empty side ends
      // up in a part handed to ParseNumber, which throws.
      const auto x = v.find('x');
      if (x == std::string::npos) throw UsageError("--page erwartet BxH, z.B. 4800x6600");
      o.page = {ParseNumber(v.substr(0, x), "--page"), ParseNumber(v.substr(x + 1), "--page")};
      if (o.page->first <= 0 || o.page->second <= 0) throw UsageError("--page braucht positive Maße");
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("unbekannte Option: " + a);
    } else {
      // Steps are only stored here. RunStep checks their form when their turn comes, so a bad
      // third step fails after the first two have taken effect.
      o.steps.push_back(a);
    }
  }
  return o;
}

// One step on the window on top.
void RunStep(HeadlessSession& session, const std::string& step) {
  MemoryForm* top = session.Top();
  if (!top) throw UsageError("kein Fenster offen für den Schritt " + step);
  if (step.rfind("press:", 0) == 0) {
    const int id = ParseNumber(step.substr(6), step);
    if (!top->Table().Find(id)) throw UsageError("unbekanntes Steuerelement " + std::to_string(id) + " in " + step);
    if (!top->Press(id)) throw UsageError("Steuerelement " + std::to_string(id) + " kann nicht gedrückt werden");
    return;
  }
  const auto eq = step.find('=');
  const auto hash = step.find('#');
  // Whichever of '=' and '#' comes first decides. "12=a#3" types "a#3" into control 12, "12="
  // types empty text, and "12#3" chooses index 3. "12#3=4" lands in the '#' branch and throws,
  // since "3=4" is no number.
  if (eq != std::string::npos && (hash == std::string::npos || eq < hash)) {
    const int id = ParseNumber(step.substr(0, eq), step);
    if (!top->Type(id, step.substr(eq + 1)))
      throw UsageError("Steuerelement " + std::to_string(id) + " ist kein Eingabefeld (" + step + ")");
    return;
  }
  if (hash != std::string::npos) {
    const int id = ParseNumber(step.substr(0, hash), step);
    const int index = ParseNumber(step.substr(hash + 1), step);
    if (!top->Choose(id, index))
      throw UsageError("Steuerelement " + std::to_string(id) + " hat keinen Eintrag " + std::to_string(index));
    return;
  }
  throw UsageError("unbekannter Schritt: " + step);
}

// Returns 0 on success and 1 when a file could not be read or written; a UsageError passes through
// to main. Before the session starts, a failure returns at once. Afterwards it only sets status,
// so the output is still written.
int Run(const Options& o) {
  const CatalogueEntry* entry = FindByKey(o.form);
  if (!entry || !entry->IsBuilt()) throw UsageError("unbekanntes Formular: " + o.form);

  std::unique_ptr<SettingsStore> base;
  if (o.settingsFile) {
    auto file = std::make_unique<QtSettingsStore>(*o.settingsFile);
    // A damaged file was put aside and the run goes on with fresh settings.
    if (auto notice = file->Notice()) std::cerr << *notice << "\n";
    base = std::move(file);
  } else {
    base = std::make_unique<MemorySettingsStore>();
  }
  if (auto err = base->Failure()) {
    std::cerr << *err << "\n";
    return 1;
  }
  // The output lists what Written() returns, so the start-up steps and the session get this store
  // and not base.
  RecordingSettingsStore store(*base);
  // The program's own start-up steps on the store.
  RepairActiveCurrency(store);
  RecordFirstStart(store, std::filesystem::current_path().string());
  store.Flush();

  auto doc = NewDocument(*entry);
  if (o.openFile) {
    if (auto err = LoadDocumentFile(*o.openFile, *doc)) {
      std::cerr << *err << "\n";
      return 1;
    }
  }

  HeadlessSession session(store, *doc);
  session.yesNoAnswer = o.answer;
  session.chosenFile = o.chooseFile;
  session.pageSize = o.page;
  std::optional<std::string> pdfError;
  if (o.pdfFile)
    session.pdfPrinter = [&](const PrintJob& job) {
      // The callback returns nothing, so an error waits in pdfError until the steps are done. A
      // later job that succeeds does not clear it.
      if (auto err = PrintToPdf(job, *o.pdfFile)) pdfError = err;
    };
  size_t next = 0;
  // Each step is a command: what it stored reaches the file when it is done.
  session.runNextStep = [&]() {
    if (next >= o.steps.size()) return false;
    // next moves on before the step runs, so a call of runNextStep made while this step is still
    // at work takes the following one and no step runs twice.
    RunStep(session, o.steps[next++]);
    store.Flush();
    return true;
  };

  session.Open(entry->makeForm());
  store.Flush();
  while (session.runNextStep()) {
  }

  int status = 0;
  if (o.saveFile) {
    if (auto err = SaveDocumentFile(*o.saveFile, *doc, &session.Windows().front()->Table())) {
      std::cerr << *err << "\n";
      status = 1;
    } else {
      doc->SetModified(false);
    }
  }
  // The grid of the window on top, taken away.
  if (o.exportFile) {
    MemoryForm* top = session.Top();
    const std::optional<ExportTable> table = top ? top->GridTable() : std::nullopt;
    if (!table) {
      std::cerr << "Das Fenster " << (top ? "\"" + top->Table().title + "\" " : std::string())
                << "hat keine Tabelle.\n";
      status = 1;
    } else if (auto err = ExportTableFile(*table, *o.exportFile)) {
      std::cerr << *err << "\n";
      status = 1;
    }
  }
  if (pdfError) {
    std::cerr << *pdfError << "\n";
    status = 1;
  }
  // Files the forms could not write (their messages are in the output too).
  for (const auto& problem : session.fileProblems) {
    std::cerr << problem << "\n";
    status = 1;
  }
  store.Flush();
  // Asked after the last Flush, so that an error in that write still changes the status.
  if (auto err = store.Failure()) {
    std::cerr << *err << "\n";
    status = 1;
  }
  if (o.json)
    WriteRunJson(std::cout, session, store.Written());
  else
    WriteRunText(std::cout, session, store.Written());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Like the desktop program, take the locale from the environment: no figure may depend on it.
  std::setlocale(LC_ALL, "");
  try {
    if (argc >= 2 && std::string(argv[1]) == "forms") {
      for (const auto& e : Catalogue())
        if (e.IsBuilt()) std::cout << e.key << "\t" << e.DocumentName() << "\n";
      return 0;
    }
    if (argc < 3 || std::string(argv[1]) != "run") {
      std::cerr << kUsage;
      return 2;
    }
    const Options options = Parse(argc, argv);
    // Fonts and the PDF writer need a GUI application, never a display.
    std::unique_ptr<QGuiApplication> app;
    if (options.pdfFile) {
      // Has to happen before the application object is built. A platform already set in the
      // environment is kept.
      if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      // QGuiApplication keeps a reference to its argc, so the variable must live as long as app.
      // With 1, Qt sees just the program name and leaves the options alone.
      static int qtArgc = 1;
      app = std::make_unique<QGuiApplication>(qtArgc, argv);
    }
    return Run(options);
  } catch (const UsageError& e) {
    // Caught ahead of its base std::exception, which would give status 1 and no usage text.
    std::cerr << "fa3calc: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    // Whatever else goes wrong is reported, never an abort.
    std::cerr << "fa3calc: " << e.what() << "\n";
    return 1;
  }
}
