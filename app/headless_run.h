#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/form.h"
#include "forms/memory_form.h"
#include "forms/settings_store.h"

namespace fa3 {

// The headless driver's command line, shared by every face that offers it
// (fa3calc, the browser's run()): the same arguments give the same output.
inline constexpr const char* kHeadlessUsage =
    "fa3calc forms                          one line per form: key and title\n"
    "fa3calc run FORM [OPTION ...] [STEP ...]\n"
    "  steps:   ID=TEXT   ID#N   press:ID\n"
    "  options: --settings FILE  --open FILE  --save FILE  --answer yes|no  --choose PATH\n"
    "           --page WxH  --pdf FILE  --json  --export FILE.xlsx|FILE.csv\n";

// Bad usage: exit status 2 with the message.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RunOptions {
  std::string form;
  std::optional<std::string> settingsFile, openFile, saveFile, chooseFile, pdfFile, exportFile;
  std::optional<std::pair<int, int>> page;
  Answer answer = Answer::Yes;
  bool json = false;
  std::vector<std::string> steps;
};

// What a face brings: its settings file format and its PDF writer.
struct RunFace {
  // The store kept in `file` (--settings); without it the option is refused.
  std::function<std::unique_ptr<SettingsStore>(const std::string& file)> openSettings;
  // Renders a print job into a PDF file (--pdf); without it the option is refused.
  std::function<std::optional<std::string>(const PrintJob& job, const std::string& file)> printPdf;
  // Called once the arguments are read, before any form opens.
  std::function<void(const RunOptions&)> prepare;
  // Why --pdf is refused (a face without a PDF writer).
  std::string noPdfReason;
};

// A whole number as the options and steps write it; UsageError otherwise.
int ParseWholeArgument(const std::string& text, const std::string& what);

// The arguments after "run" (args[0] is the form's key).
RunOptions ParseRunOptions(const std::vector<std::string>& args);

// One step ("ID=TEXT", "ID#N", "press:ID") on the window on top; UsageError when it does not apply.
void RunHeadlessStep(HeadlessSession& session, const std::string& step);

// The whole command: `args` as fa3calc's argv[1..]; returns the exit status.
int RunHeadlessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const RunFace& face);

}  // namespace fa3
