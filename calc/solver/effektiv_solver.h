#pragma once

// Effective annual rate of a monthly stream of outlays and returns.
//
// The rate is the first point of the trial-rate grid 0, 0.00001, 0.00002, ...
// (accumulated by repeated addition in double precision) at which the present
// value of the returns falls below that of the outlays. A payment of month i
// is discounted with std::pow(1.0 + r, static_cast<double>(i) / 12.0); the
// present values are summed in month order, skipping entries that are 0.
//
// Solve() finds exactly the grid point and pass count of the plain scan
// (the plain scan), but skips stretches of the grid that provably hold no
// crossing, so it needs only a few dozen sweeps over the stream.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace fa3 {

inline constexpr double kRateStep = 0.00001;
// Crossing this trial rate, the user is asked once whether to go on.
inline constexpr double kQuestionRate = 1.0;
inline constexpr double kStartPresentValueOutlays = 0.0;

// Some streams never cross (e.g. a first payment that is a return larger
// than that month's outlay). After the user said "go on", the search gives
// up at this trial rate (1 000 000 % p.a.); no sensible stream gets there.
inline constexpr double kRateLimit = 1e4;
// Largest limit a caller may ask for: far below the rate (about 2^37) at
// which adding the step no longer changes the trial rate.
inline constexpr double kMaxRateLimit = 1e9;
// Log line for a search that stopped at kRateLimit.
inline constexpr std::string_view kLimitReachedText = "Suche bei 1000000 % p.a. ohne Ergebnis beendet.";

struct SolverCheck {
  std::size_t rowCount = 0;
  double sumOutlays = 0.0;  // in month order
  double sumReturns = 0.0;  // in month order
  bool tooFewRows = false;  // 2 rows or fewer
  bool sumsWrong = false;   // sumOutlays is not below sumReturns

  bool Passed() const { return !tooFewRows && !sumsWrong; }
};

struct SolverResult {
  double rate = 0.0;          // fraction: 0.0512 is 5.12 % p.a.; 0 when aborted
  std::int64_t passes = 0;    // passes of the scan ("Loops")
  bool aborted = false;       // no rate: check failed, user declined, or limit reached
  bool limitReached = false;  // gave up at the rate limit (aborted is set too)

  // Work done, for benchmarks: present values computed exactly at one trial
  // rate (each one sweep with one power per payment), and stretches of trial
  // rates bounded at once (each one sweep, mostly multiplications).
  std::int64_t evaluations = 0;
  std::int64_t boundEvaluations = 0;
};

class CEffektivSolver {
 public:
  // Called with 0 at the start, then with 100 - gap / firstGap * 100 cut
  // toward zero (see ProgressValue); may lie outside 0..100.
  using ProgressHook = std::function<void(int)>;
  // Asked at most once, when the trial rate passes 100 %: go on?
  // An empty hook answers no.
  using AskContinueHook = std::function<bool()>;

  static SolverCheck CheckInput(const double* outlays, const double* returns, std::size_t n);

  // Runs no pass when check failed; trusts that check describes the data.
  // The question comes only when the search has to go on past 100 %: a
  // pass that finds the rate is never followed by it.
  // Progress: 0 at the start, the first pass's value, then a rising value
  // whenever the search moves on (from the estimated gap; never below what
  // was shown), and the value of the pass the question follows and of the
  // final pass exactly as the plain scan reports them.
  // rateLimit is clamped to [kRateStep, kMaxRateLimit].
  static SolverResult Solve(const double* outlays, const double* returns, std::size_t n, const SolverCheck& check,
                            const ProgressHook& progress, const AskContinueHook& askContinue,
                            double rateLimit = kRateLimit);

  // The search's progress value (SearchProgress).
  static int ProgressValue(double gap, double firstGap);

  // The limit the search actually uses for rateLimit.
  static double EffectiveRateLimit(double rateLimit);
};

}  // namespace fa3
