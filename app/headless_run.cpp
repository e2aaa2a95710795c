/*
 * Runs a calculator from command-line arguments: opens its form in memory, plays steps that type,
 * choose and press, and prints the outcome as text or JSON. RunHeadlessCommand parses the options
 * and hands them to Run, which prepares settings and document, opens the session, feeds it the
 * steps and then saves and exports. The face supplies what the caller can provide, such as opening
 * a settings file or printing a PDF. Misuse is thrown as UsageError and ends with status 2; other
 * failures give 1, success 0.
 */
#include "app/headless_run.h"

#include <charconv>
#include <filesystem>

#include "app/calc_file.h"
#include "app/catalogue.h"
#include "app/shell_keys.h"
#include "forms/headless_output.h"
#include "forms/table_export.h"

namespace fa3 {

// The number must take up the whole string: from_chars stops at the first foreign character, so
// "12a" leaves `end` short, and a value too large for int sets `ec`. A minus sign is accepted, a
// plus sign or leading space is not.
int ParseWholeArgument(const std::string& s, const std::string& what) {
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    throw UsageError("keine ganze Zahl in " + what + ": \"" + s + "\"");
  return value;
}

// Expects the form key in args[0]; after it options and steps may be mixed. A repeated option
// keeps its last value, while steps are all kept in sequence.
RunOptions ParseRunOptions(const std::vector<std::string>& args) {
  RunOptions o;
  o.form = args.at(0);
  const size_t n = args.size();
  for (size_t k = 1; k < n; ++k) {
    const std::string a = args[k];
    // Takes the next argument and moves the loop past it, so the value is not read again as an
    // option or step. It is taken as it stands, even if it begins with "--".
    auto value = [&]() -> std::string {
      if (k + 1 >= n) throw UsageError("Option " + a + " braucht einen Wert");
      return args[++k];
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
      // The ending is checked here, before any form is opened.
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
      const auto x = v.find('x');
      if (x == std::string::npos) throw UsageError("--page erwartet BxH, z.B. 4800x6600");
      // Split at the first 'x': "4800x6600" gives 4800 and 6600. In "1x2x3" the second half is
      // "2x3", which is refused as a number.
      o.page = {ParseWholeArgument(v.substr(0, x), "--page"), ParseWholeArgument(v.substr(x + 1), "--page")};
      if (o.page->first <= 0 || o.page->second <= 0) throw UsageError("--page braucht positive Maße");
    } else if (a.rfind("--", 0) == 0) {
      throw UsageError("unbekannte Option: " + a);
    } else {
      o.steps.push_back(a);
    }
  }
  return o;
}

// Applies one step to the window on top at that moment: "press:ID", "ID=text" or "ID#index". A
// step that cannot be carried out throws, which ends the run before anything is saved by --save.
void RunHeadlessStep(HeadlessSession& session, const std::string& step) {
  MemoryForm* top = session.Top();
  if (!top) throw UsageError("kein Fenster offen für den Schritt " + step);
  if (step.rfind("press:", 0) == 0) {
    const int id = ParseWholeArgument(step.substr(6), step);
    if (!top->Table().Find(id)) throw UsageError("unbekanntes Steuerelement " + std::to_string(id) + " in " + step);
    if (!top->Press(id)) throw UsageError("Steuerelement " + std::to_string(id) + " kann nicht gedrückt werden");
    return;
  }
  const auto eq = step.find('=');
  const auto hash = step.find('#');
  // Whichever sign comes first decides, so a text may hold the other: "1004=a#b" types "a#b" into
  // 1004, while "1019#2" chooses index 2. Nothing after '=' types an empty text.
  if (eq != std::string::npos && (hash == std::string::npos || eq < hash)) {
    const int id = ParseWholeArgument(step.substr(0, eq), step);
    if (!top->Type(id, step.substr(eq + 1)))
      throw UsageError("Steuerelement " + std::to_string(id) + " ist kein Eingabefeld (" + step + ")");
    return;
  }
  if (hash != std::string::npos) {
    const int id = ParseWholeArgument(step.substr(0, hash), step);
    const int index = ParseWholeArgument(step.substr(hash + 1), step);
    if (!top->Choose(id, index))
      throw UsageError("Steuerelement " + std::to_string(id) + " hat keinen Eintrag " + std::to_string(index));
    return;
  }
  throw UsageError("unbekannter Schritt: " + step);
}

namespace {

int Run(const RunOptions& o, std::ostream& out, std::ostream& err, const RunFace& face) {
  const CatalogueEntry* entry = FindByKey(o.form);
  if (!entry || !entry->IsBuilt()) throw UsageError("unbekanntes Formular: " + o.form);

  std::unique_ptr<SettingsStore> base;
  if (o.settingsFile)
    base = face.openSettings(*o.settingsFile);
  else
    base = std::make_unique<MemorySettingsStore>();
  if (auto problem = base->Failure()) {
    err << *problem << "\n";
    return 1;
  }
  // Wraps base, which is declared earlier and so outlives it. What it lists as written goes into
  // the output at the end.
  RecordingSettingsStore store(*base);
  // The program's own start-up steps on the store.
  RepairActiveCurrency(store);
  RecordFirstStart(store, std::filesystem::current_path().string());
  store.Flush();

  auto doc = NewDocument(*entry);
  // No form is open yet and none is passed, so a field that cannot be read is named by its place
  // in the file.
  if (o.openFile) {
    if (auto problem = LoadDocumentFile(*o.openFile, *doc)) {
      err << *problem << "\n";
      return 1;
    }
  }

  HeadlessSession session(store, *doc);
  session.yesNoAnswer = o.answer;
  session.chosenFile = o.chooseFile;
  session.pageSize = o.page;
  // Filled by the callback and reported after the steps; a later print that succeeds does not
  // clear it.
  std::optional<std::string> pdfError;
  if (o.pdfFile)
    session.pdfPrinter = [&](const PrintJob& job) {
      if (auto problem = face.printPdf(job, *o.pdfFile)) pdfError = problem;
    };
  // Shared by the session's callback and the loop below. It moves on before the step runs, so a
  // call made from within a step gets the following one.
  size_t next = 0;
  // Each step is a command: what it stored reaches the file when it is done.
  session.runNextStep = [&]() {
    if (next >= o.steps.size()) return false;
    RunHeadlessStep(session, o.steps[next++]);
    store.Flush();
    return true;
  };

  session.Open(entry->makeForm());
  store.Flush();
  while (session.runNextStep()) {
  }

  // From here on a reported failure sets the status and the run continues, so the remaining files
  // are still tried and the output is still written.
  int status = 0;
  if (o.saveFile) {
    // What the fields show is saved, calculated or not.
    MemoryForm& main = *session.Windows().front();
    main.Logic().BeforeSave(main);
    if (auto problem = SaveDocumentFile(*o.saveFile, *doc, &session.Windows().front()->Table())) {
      err << *problem << "\n";
      status = 1;
    } else {
      doc->SetModified(false);
    }
  }
  // The grid of the window on top, taken away.
  if (o.exportFile) {
    // The save above takes the first window, the export the one on top once the steps are done.
    MemoryForm* top = session.Top();
    const std::optional<ExportTable> table = top ? top->GridTable() : std::nullopt;
    if (!table) {
      err << "Das Fenster " << (top ? "\"" + top->Table().title + "\" " : std::string()) << "hat keine Tabelle.\n";
      status = 1;
    } else if (auto problem = ExportTableFile(*table, *o.exportFile)) {
      err << *problem << "\n";
      status = 1;
    }
  }
  if (pdfError) {
    err << *pdfError << "\n";
    status = 1;
  }
  // Files the forms could not write (their messages are in the output too).
  for (const auto& problem : session.fileProblems) {
    err << problem << "\n";
    status = 1;
  }
  store.Flush();
  if (auto problem = store.Failure()) {
    err << *problem << "\n";
    status = 1;
  }
  if (o.json)
    WriteRunJson(out, session, store.Written());
  else
    WriteRunText(out, session, store.Written());
  return status;
}

}  // namespace

int RunHeadlessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const RunFace& face) {
  try {
    if (!args.empty() && args[0] == "forms") {
      for (const auto& e : Catalogue())
        if (e.IsBuilt()) out << e.key << "\t" << e.DocumentName() << "\n";
      return 0;
    }
    if (args.size() < 2 || args[0] != "run") {
      err << kHeadlessUsage;
      return 2;
    }
    // Drops the word "run"; the size test above guarantees that a form key is left.
    const RunOptions options = ParseRunOptions(std::vector<std::string>(args.begin() + 1, args.end()));
    // Tested before prepare and Run, so an option this caller cannot serve fails before anything
    // is opened.
    if (options.pdfFile && !face.printPdf) throw UsageError(face.noPdfReason);
    if (options.settingsFile && !face.openSettings) throw UsageError("--settings steht hier nicht zur Verfügung");
    if (face.prepare) face.prepare(options);
    return Run(options, out, err, face);
  } catch (const UsageError& e) {
    err << "fa3calc: " << e.what() << "\n" << kHeadlessUsage;
    return 2;
  } catch (const std::exception& e) {
    // Whatever else goes wrong is reported, never an abort.
    err << "fa3calc: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace fa3
