// The whole solver analysis on a long workbook: reading, search, log and file.
// The workbook comes from make_long_workbook.py; its path is FA3_LONG_WORKBOOK.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

#include "app/document_classes.h"
#include "calc/solver/effektiv_solver.h"
#include "calc/solver/solver_form.h"
#include "workbook/named_range.h"
#include "common/number_text.h"
#include "forms/memory_form.h"

namespace {

using namespace fa3;

// Null when the variable is unset, which both benchmarks test before using it.
const char* Workbook() { return std::getenv("FA3_LONG_WORKBOOK"); }

// ru_maxrss counts kilobytes on Linux, hence 1024. It is the peak of the whole process and never
// falls, so a later run also shows a higher peak left by an earlier one.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_WholeAnalysis(benchmark::State& state) {
  if (!Workbook()) {
    state.SkipWithError("FA3_LONG_WORKBOOK is not set (see make_long_workbook.py)");
    return;
  }
  const auto dir = std::filesystem::temp_directory_path() / "fa3_bench_analysis";
  std::filesystem::create_directories(dir);
  // Relative names resolve here from now on, for later benchmarks too, so FA3_LONG_WORKBOOK has to
  // be an absolute path.
  std::filesystem::current_path(dir);
  size_t lines = 0;
  for (auto _ : state) {
    // Store, document and session are new in each iteration, so none of their state carries over
    // from an earlier analysis.
    MemorySettingsStore store;
    CalcDocument doc(*FindDocumentClass("CEffektiv100Doc"));
    HeadlessSession session(store, doc);
    // Has to be set before kChooseFile is pressed, since it stands in for the user's file choice.
    session.chosenFile = Workbook();
    MemoryForm& form = session.Open(MakeSolverForm());
    form.SetChecked(solver_ids::kDetailed, state.range(0) != 0);
    form.Press(solver_ids::kChooseFile);
    form.Press(solver_ids::kStart);
    lines = form.Entries(solver_ids::kLog).size();
    // Any message counts as a failed run; the first one becomes the reported error.
    if (!session.messages.empty()) state.SkipWithError(session.messages.front().text.c_str());
  }
  state.counters["log_lines"] = static_cast<double>(lines);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_WholeAnalysis)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// The search alone on the same stream, with the work of the fast search
// against the passes of the plain scan.
void BM_SearchOnLongStream(benchmark::State& state) {
  if (!Workbook()) {
    state.SkipWithError("FA3_LONG_WORKBOOK is not set");
    return;
  }
  auto read = ReadNamedRange(Workbook(), "finaro");
  if (std::holds_alternative<std::string>(read)) {
    state.SkipWithError(std::get<std::string>(read).c_str());
    return;
  }
  const auto& rows = std::get<CellTable>(read).rows;
  const auto cols = std::get<FinaroColumns>(FindFinaroColumns(std::get<CellTable>(read), "finaro"));
  std::vector<double> out, back;
  // Starts at 1 to pass over row 0; out and back grow together, so index i - 1 in both belongs to
  // the same row.
  for (size_t i = 1; i < rows.size(); ++i) {
    out.push_back(LenientDecimal(rows[i][cols.outlay]));
    back.push_back(LenientDecimal(rows[i][cols.inflow]));
  }
  // Checked once outside the loop, so the time is that of Solve alone.
  const SolverCheck check = CEffektivSolver::CheckInput(out.data(), back.data(), out.size());
  SolverResult result;
  for (auto _ : state)
    result = CEffektivSolver::Solve(out.data(), back.data(), out.size(), check, nullptr, [] { return true; });
  state.counters["passes_of_plain_scan"] = static_cast<double>(result.passes);
  state.counters["exact_evaluations"] = static_cast<double>(result.evaluations);
  state.counters["bound_evaluations"] = static_cast<double>(result.boundEvaluations);
  state.counters["rate_percent"] = result.rate * 100;
}
BENCHMARK(BM_SearchOnLongStream)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
