/*
 * Checks the search for the yearly rate at which monthly returns, discounted, no longer cover the
 * outlays. A stream of both goes through the input check first, and then through the search, which
 * tries rates on a fixed grid, reports progress and asks once before going past 100 %. The fast
 * solver and the plain scan run through the same tests and must agree on rate and pass count to
 * the last bit. Grid rates are sums of repeated steps, so expected values are built by adding, not
 * by multiplying. Streams that never cross are given to the fast solver alone.
 */
#include "calc/solver/effektiv_solver.h"
#include "tests/reference/reference_scans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/rate_search/trial_rate_grid.h"
#include "tests/calc/solver/solver_test_support.h"

namespace fa3 {
namespace {

using solver_test::RunSolver;
using solver_test::SolverFunction;
using solver_test::Stream;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The vectors reach up to the return month, and the months between stay zero. 1000 out and 1100
// back in month 12 means 10 % a year.
Stream Lump(double outlay, double ret, std::size_t returnMonth) {
  Stream s(returnMonth + 1);
  s.outlays[0] = outlay;
  s.returns[returnMonth] = ret;
  return s;
}

// Adding step by step repeats the rounding of the search; count * kRateStep can differ in the last
// bits and would fail the exact comparisons.
double AddedSteps(std::int64_t count) {
  double r = 0.0;
  for (std::int64_t i = 0; i < count; ++i) {
    r += kRateStep;
  }
  return r;
}

// --- input check -----------------------------------------------------------

struct CheckCase {
  const char* name;
  std::vector<double> outlays;
  std::vector<double> returns;
  double sumOutlays;
  double sumReturns;
  // Set below three rows, whatever the sums are.
  bool tooFewRows;
  // Set unless the returns are strictly greater than the outlays, so equal sums count as wrong.
  bool sumsWrong;
  // Keeps test listings short: the name, not the bytes.
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class CheckInput : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckInput, SetsBothFlagsIndependently) {
  const CheckCase& c = GetParam();
  const SolverCheck check = CEffektivSolver::CheckInput(c.outlays.data(), c.returns.data(), c.outlays.size());
  EXPECT_EQ(check.rowCount, c.outlays.size());
  EXPECT_EQ(check.sumOutlays, c.sumOutlays);
  EXPECT_EQ(check.sumReturns, c.sumReturns);
  EXPECT_EQ(check.tooFewRows, c.tooFewRows);
  EXPECT_EQ(check.sumsWrong, c.sumsWrong);
}

// The last case passes since adding -1e16 then leaves 0, which is below 0.5. Summed in another
// order the outlays could come to 1, and the check would fail. With no rows both sums are 0 and
// both flags are set.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckInput,
    ::testing::Values(CheckCase{"ThreeRows", {1000, 0, 0}, {0, 0, 1100}, 1000, 1100, false, false},
                      CheckCase{"TwoRows", {1000, 0}, {0, 1100}, 1000, 1100, true, false},
                      CheckCase{"TwoRowsWrongSums", {1000, 200}, {0, 1100}, 1200, 1100, true, true},
                      CheckCase{"NoRows", {}, {}, 0, 0, true, true},
                      CheckCase{"EqualSums", {1000, 0, 100}, {0, 0, 1100}, 1100, 1100, false, true},
                      // In month order 1e16 + 1 rounds back to 1e16.
                      CheckCase{"SumsInMonthOrder", {1e16, 1, -1e16}, {0, 0, 0.5}, 0, 0.5, false, false}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// Every ordering comparison with NaN is false, so a check that merely asks whether outlays are at
// least the returns would let this stream through.
TEST(CheckInputNaN, NotANumberSumIsWrong) {
  const double outlays[] = {1000, NAN, 0};
  const double returns[] = {0, 0, 1100};
  const SolverCheck check = CEffektivSolver::CheckInput(outlays, returns, 3);
  EXPECT_TRUE(std::isnan(check.sumOutlays));
  EXPECT_TRUE(check.sumsWrong);
}

// --- the search, by both solvers ---------------------------------------------

class BothSolvers : public ::testing::TestWithParam<SolverFunction> {};

INSTANTIATE_TEST_SUITE_P(Solvers, BothSolvers, ::testing::Values(&CEffektivSolver::Solve, &SolverPlainScan),
                         [](const auto& tpi) { return std::string(tpi.index == 0 ? "Fast" : "PlainScan"); });

// The first pass tries rate 0, so the rate found is always one step fewer than the passes: 10002
// passes end at 10001 steps.
TEST_P(BothSolvers, TenPercentAfter10002Passes) {
  const auto run = RunSolver(GetParam(), Lump(1000, 1100, 12), false);
  EXPECT_FALSE(run.result.aborted);
  EXPECT_EQ(run.result.passes, 10002);
  // The grid point next to 0.1 lies just below it; the one found is the next.
  EXPECT_EQ(run.result.rate, AddedSteps(10001));
  EXPECT_NEAR(run.result.rate, 0.10001, 1e-13);
  EXPECT_EQ(run.questions, 0);
  ASSERT_GE(run.progress.size(), 2u);
  EXPECT_EQ(run.progress.front(), 0);
  // Crossing brings the gap to zero or below, which puts the final progress at 100 or more.
  EXPECT_GE(run.progress.back(), 100);
}

TEST_P(BothSolvers, ZerosStillCountAsMonths) {
  // 1100 two years after 1000: (1 + r)^2 = 1.1.
  const auto run = RunSolver(GetParam(), Lump(1000, 1100, 24), false);
  // About 0.04881. The result is the first grid rate not below it, hence less than one step away.
  const double root = std::sqrt(1.1) - 1.0;
  EXPECT_GE(run.result.rate, root);
  EXPECT_LT(run.result.rate, root + kRateStep);
  EXPECT_EQ(run.result.rate, AddedSteps(run.result.passes - 1));
}

TEST_P(BothSolvers, FailedCheckRunsNoPass) {
  Stream twoRows(2);
  twoRows.outlays[0] = 1000;
  twoRows.returns[1] = 1100;
  // One stream is too short, one has equal sums and one returns less than it cost. The question
  // would be answered with yes, so the abort can only come from the check.
  for (const Stream& stream : {twoRows, Lump(1000, 1000, 12), Lump(1000, 900, 12)}) {
    const auto run = RunSolver(GetParam(), stream, true);
    EXPECT_TRUE(run.result.aborted);
    EXPECT_FALSE(run.result.limitReached);
    EXPECT_EQ(run.result.passes, 0);
    EXPECT_EQ(run.result.rate, 0.0);
    EXPECT_EQ(run.progress, std::vector<int>{0});
    EXPECT_EQ(run.questions, 0);
  }
}

// Tripling in a year needs 200 %. The passes at 0 to 100000 steps all lie below 100 %, and the
// question comes after the last of them. A no reports rate 0 without counting as the limit; a yes
// continues to the crossing.
TEST_P(BothSolvers, AboveHundredPercentAsksOnce) {
  const Stream tripled = Lump(1000, 3000, 12);

  const auto declined = RunSolver(GetParam(), tripled, false);
  EXPECT_TRUE(declined.result.aborted);
  EXPECT_FALSE(declined.result.limitReached);
  EXPECT_EQ(declined.result.passes, 100001);
  EXPECT_EQ(declined.result.rate, 0.0);
  EXPECT_EQ(declined.questions, 1);

  const auto accepted = RunSolver(GetParam(), tripled, true);
  EXPECT_FALSE(accepted.result.aborted);
  EXPECT_EQ(accepted.questions, 1);
  EXPECT_GE(accepted.result.rate, 2.0);
  EXPECT_LT(accepted.result.rate, 2.0 + kRateStep);
}

TEST_P(BothSolvers, NoQuestionWhenTheLastPassBelowHundredPercentCrosses) {
  // A rate just below 100 %: the crossing pass is the one after which the
  // trial rate reaches 1.0, so there is nothing left to ask about.
  const double last = TrialRateGrid::At(100000).Rate();
  const double before = TrialRateGrid::At(99999).Rate();
  Stream s = Lump(1000, 0, 12);
  // Puts the exact rate halfway between the last two grid points below 100 %, so that the crossing
  // falls on the very last pass before the question.
  s.returns[12] = 1000.0 * (1.0 + 0.5 * (last + before));
  const auto run = RunSolver(GetParam(), s, false);
  EXPECT_FALSE(run.result.aborted);
  EXPECT_EQ(run.result.passes, 100001);
  EXPECT_EQ(run.questions, 0);
}

TEST_P(BothSolvers, BalancedFirstPassShowsFullProgress) {
  // Only a hand-made check lets equal sums through: the first gap is 0.
  Stream s(13);
  s.outlays[0] = 1000;
  s.returns[0] = 500;
  s.returns[12] = 500;
  // Passed in place of the computed check, which would reject sums of 1000 and 1000. A gap of
  // exactly 0 at rate 0 is not yet a crossing; one step later the return in month 12 is discounted
  // and the second pass crosses.
  const SolverCheck trusted{13, 1000, 1000, false, false};
  const auto run = RunSolver(GetParam(), s, false, kRateLimit, trusted);
  EXPECT_EQ(run.result.passes, 2);
  EXPECT_EQ(run.result.rate, (kRateStep + kRateStep) - kRateStep);
  EXPECT_EQ(run.progress.front(), 0);
  EXPECT_EQ(run.progress.back(), 100);
}

// The limit of 0.5 is reached before the question at 100 %, so the prepared yes is not used. The
// pass count equals the number of steps it takes to reach the limit.
TEST_P(BothSolvers, LimitBelowTheQuestionEndsWithoutAsking) {
  const auto run = RunSolver(GetParam(), Lump(1000, 3000, 12), true, 0.5);
  TrialRateGrid limit;
  limit.AdvanceUntilAtLeast(0.5);
  EXPECT_TRUE(run.result.aborted);
  EXPECT_TRUE(run.result.limitReached);
  EXPECT_EQ(run.result.passes, limit.Index());
  EXPECT_EQ(run.questions, 0);
}

// --- streams that never cross (fast search only: the scan would take hours) ---

struct NeverCase {
  const char* name;
  std::vector<double> outlays;
  std::vector<double> returns;
  friend void PrintTo(const NeverCase& c, std::ostream* os) { *os << c.name; }
};

class NeverCrossing : public ::testing::TestWithParam<NeverCase> {};

TEST_P(NeverCrossing, EndsAtTheLimitAfterYes) {
  const NeverCase& c = GetParam();
  Stream s;
  s.outlays = c.outlays;
  s.returns = c.returns;
  // Without this, a stream that failed the input check would also abort, for the wrong reason.
  ASSERT_TRUE(s.Check().Passed());

  const auto run = RunSolver(&CEffektivSolver::Solve, s, true);
  TrialRateGrid limit;
  limit.AdvanceUntilAtLeast(kRateLimit);
  EXPECT_TRUE(run.result.aborted);
  EXPECT_TRUE(run.result.limitReached);
  EXPECT_EQ(run.result.rate, 0.0);
  EXPECT_EQ(run.result.passes, limit.Index());
  EXPECT_EQ(run.questions, 1);
  // The passes reported are grid points covered, not work done; this bound shows that the search
  // skipped long stretches.
  EXPECT_LT(run.result.evaluations + run.result.boundEvaluations, 1000);

  const auto declined = RunSolver(&CEffektivSolver::Solve, s, false);
  EXPECT_TRUE(declined.result.aborted);
  EXPECT_FALSE(declined.result.limitReached);
  EXPECT_EQ(declined.result.passes, 100001);
}

// Builds a vector of zeros with the given amounts put in. Months are not range-checked, so each
// must be below the length.
std::vector<double> At(std::size_t months, std::initializer_list<std::pair<std::size_t, double>> p) {
  std::vector<double> v(months, 0.0);
  for (const auto& [month, amount] : p) {
    v[month] = amount;
  }
  return v;
}

// Each stream passes the sum check yet keeps a positive balance at every rate. For ReturnFirst,
// with x as the yearly discount factor, the balance is 200 - 500x + 400x², which has no zero
// because 500² is less than 4 x 200 x 400. A negative outlay counts as money received, and an
// infinite amount stays infinite after discounting.
INSTANTIATE_TEST_SUITE_P(Cases, NeverCrossing,
                         ::testing::Values(
                             // The first payment is a return larger than that month's outlay.
                             NeverCase{"ReturnFirst", At(25, {{0, 1000}, {12, 500}}), At(25, {{0, 1200}, {24, 400}})},
                             NeverCase{"OnlyReturnsAfterOutlay", At(3, {{0, -10}}), At(3, {{1, 5}})},
                             NeverCase{"NoReturnsAtAll", At(3, {{0, -10}, {2, 5}}), At(3, {})},
                             NeverCase{"InfiniteReturn", At(13, {{0, 1000}}), At(13, {{12, kInf}})},
                             NeverCase{"NegativeInfiniteOutlay", At(13, {{0, -kInf}}), At(13, {{12, 5}})}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

// --- progress values -----------------------------------------------------------

TEST(ProgressValue, CutTowardZeroAndKeptFinite) {
  // Progress is 100 x (1 - gap / first): 3.33 of 10 gives 66.7, cut to 66, and a gap below zero
  // gives more than 100. A first gap of 0 counts as done, a NaN quotient gives 0, and huge
  // quotients stop at one billion either way, so that the conversion to int stays defined.
  struct Case {
    double gap, first;
    int expected;
  };
  for (const Case& c : {Case{5, 10, 50}, Case{10, 10, 0}, Case{-1, 10, 110}, Case{3.33, 10, 66}, Case{-0.5, 1, 150},
                        Case{0, 0, 100}, Case{3, 0, 100}, Case{NAN, 10, 0}, Case{kInf, kInf, 0},
                        Case{1e300, 1e-300, -1000000000}, Case{-1e300, 1e-300, 1000000000}}) {
    EXPECT_EQ(CEffektivSolver::ProgressValue(c.gap, c.first), c.expected) << c.gap << " / " << c.first;
  }
}

// NaN falls back to the default limit, too large a value is cut to the maximum, and a negative one
// is raised to a single step.
TEST(RateLimit, IsClampedToASafeRange) {
  EXPECT_EQ(CEffektivSolver::EffectiveRateLimit(NAN), kRateLimit);
  EXPECT_EQ(CEffektivSolver::EffectiveRateLimit(1e300), kMaxRateLimit);
  EXPECT_EQ(CEffektivSolver::EffectiveRateLimit(-1), kRateStep);
  EXPECT_EQ(CEffektivSolver::EffectiveRateLimit(2.5), 2.5);
}

}  // namespace
}  // namespace fa3
