// The fast search against the plain scan over generated streams: same rate
// (bit for bit), passes, flags, question and last progress value.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "calc/solver/effektiv_solver.h"
#include "common/rate_search/trial_rate_grid.h"
#include "tests/calc/solver/solver_test_support.h"
#include "tests/reference/reference_scans.h"

namespace fa3 {
namespace {

using solver_test::RunSolver;
using solver_test::Stream;

// Draws from the raw engine only: its output is fixed by the standard, the
// distributions of the library are not.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }
  double Between(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  bool Chance(double p) { return Uniform() < p; }

 private:
  std::mt19937_64 engine_;
};

double Cents(double amount) { return std::round(amount * 100.0) / 100.0; }

struct Case {
  std::string label;
  Stream stream;
  bool goOn = true;
  double limit = 3.0;
  std::optional<SolverCheck> check;
};

// Outlay at month 0, returns over the following months worth it at rate.
Stream Loan(Random& rnd, std::size_t months, double rate, double zeroChance) {
  Stream s(months);
  const double principal = Cents(rnd.Between(1e3, 5e5));
  s.outlays[0] = principal;
  double annuityFactor = 0.0;
  for (std::size_t m = 1; m < months; ++m) {
    annuityFactor += std::pow(1.0 + rate, -static_cast<double>(m) / 12.0);
  }
  const double instalment = principal / annuityFactor;
  for (std::size_t m = 1; m < months; ++m) {
    if (!rnd.Chance(zeroChance)) {
      s.returns[m] = Cents(instalment * rnd.Between(0.9, 1.1));
    }
  }
  if (rnd.Chance(0.3)) {
    s.outlays[1] = Cents(principal * 0.02);  // a fee in the second month
  }
  return s;
}

// Monthly outlays, one return at the end worth them at rate.
Stream Savings(Random& rnd, std::size_t months, double rate) {
  Stream s(months);
  const double saving = Cents(rnd.Between(10, 2000));
  double value = 0.0;
  for (std::size_t m = 0; m + 1 < months; ++m) {
    s.outlays[m] = saving;
    value += saving * std::pow(1.0 + rate, static_cast<double>(months - 1 - m) / 12.0);
  }
  s.returns[months - 1] = Cents(value * rnd.Between(0.98, 1.02));
  return s;
}

// Both signs in both columns, in any order, with many zeros; then one return
// is raised so that the input check passes.
Stream Mixed(Random& rnd, std::size_t months) {
  Stream s(months);
  const double fill = rnd.Between(0.1, 0.9);
  for (std::size_t m = 0; m < months; ++m) {
    for (double* column : {&s.outlays[m], &s.returns[m]}) {
      if (rnd.Chance(fill)) {
        const double sign = rnd.Chance(0.3) ? -1.0 : 1.0;
        *column = Cents(sign * std::pow(10.0, rnd.Between(-1.0, 5.0)));
      }
    }
  }
  const SolverCheck check = s.Check();
  if (!(check.sumOutlays < check.sumReturns)) {
    s.returns[rnd.Below(months)] += Cents(check.sumOutlays - check.sumReturns + std::pow(10.0, rnd.Between(-2.0, 4.0)));
  }
  return s;
}

// Present-value gap 100 - 230/x + c/x^2 (x = 1 + r): below c = 132.25 it
// falls below zero between two rates around 15 % (10 % and 20 % for c = 132),
// at c = 132.25 it touches zero at 15 %, above it stays positive.
Stream Quadratic(double c, double scale) {
  Stream s(25);
  s.returns[0] = 100 * scale;
  s.outlays[12] = 230 * scale;
  s.returns[24] = c * scale;
  return s;
}

std::vector<Case> GeneratedCases() {
  Random rnd(20240611);
  std::vector<Case> cases;
  auto add = [&cases](std::string label, Stream s, bool goOn, double limit,
                      std::optional<SolverCheck> check = std::nullopt) {
    cases.push_back({std::move(label), std::move(s), goOn, limit, check});
  };

  for (int i = 0; i < 60; ++i) {
    const std::size_t months = 3 + rnd.Below(120);
    const double rate = rnd.Between(0.0, 0.8);
    add("loan", Loan(rnd, months, rate, rnd.Chance(0.5) ? 0.0 : 0.3), rnd.Chance(0.5), 3.0);
  }
  for (int i = 0; i < 12; ++i) {
    const std::size_t months = 3 + rnd.Below(24);
    add("loan above 100 %", Loan(rnd, months, rnd.Between(1.0, 2.5), 0.1), rnd.Chance(0.7), 3.0);
  }
  for (int i = 0; i < 30; ++i) {
    add("savings", Savings(rnd, 3 + rnd.Below(240), rnd.Between(0.0, 0.3)), true, 3.0);
  }
  for (int i = 0; i < 120; ++i) {
    add("mixed", Mixed(rnd, 3 + rnd.Below(30)), rnd.Chance(0.5), rnd.Between(1.2, 2.0));
  }
  for (int i = 0; i < 6; ++i) {
    const std::size_t months = 1000 + rnd.Below(3000);
    add("long loan", Loan(rnd, months, rnd.Between(0.005, 0.05), 0.05), true, 3.0);
  }
  for (int i = 0; i < 20; ++i) {
    // Few payments far apart: long jumps between months.
    const std::size_t months = 50 + rnd.Below(5000);
    Stream s(months);
    for (int p = 0; p < 6; ++p) {
      const std::size_t m = rnd.Below(months);
      (rnd.Chance(0.5) ? s.outlays : s.returns)[m] = Cents(rnd.Between(-500, 3000));
    }
    s.outlays[0] = Cents(rnd.Between(100, 1000));
    s.returns[months - 1] = Cents(rnd.Between(100, 3000));
    add("sparse", s, rnd.Chance(0.5), 2.0);
  }
  for (const double c : {132.25, 132.25 - 1e-13, 132.25 + 1e-13, 132.25 - 1e-9, 132.25 + 1e-9, 132.2499, 132.2501,
                         132.24, 131.0, 133.0}) {
    for (const double scale : {1.0, 1e-3, 1e7}) {
      add("quadratic", Quadratic(c, scale), true, 0.6);
    }
  }
  for (int i = 0; i < 8; ++i) {
    // Large equal payments on both sides and a tiny edge in month 0: the
    // gap lies in the rounding noise over the whole stretch.
    const std::size_t months = 3 + rnd.Below(20);
    Stream s(months);
    for (std::size_t m = 1; m < months; ++m) {
      s.outlays[m] = s.returns[m] = Cents(rnd.Between(1e5, 1e7));
    }
    s.outlays[0] = 1000;
    s.returns[0] = 1000 + std::pow(10.0, rnd.Between(-9.0, -4.0));
    add("noise", s, true, 0.01);
  }
  for (int i = 0; i < 12; ++i) {
    // Returns a few units in the last place off the outlays of the same
    // month: the true gap is as small as the rounding of the sums, so
    // the computed sums cross at random grid points.
    const std::size_t months = 3 + rnd.Below(30);
    Stream s(months);
    double total = 0.0;
    for (std::size_t m = 1; m < months; ++m) {
      const double sign = i % 2 == 1 && rnd.Chance(0.3) ? -1.0 : 1.0;  // some with negatives
      s.outlays[m] = sign * Cents(rnd.Between(1e3, 1e6));
      const double ulps = std::floor(rnd.Between(-4.0, 5.0));
      s.returns[m] = s.outlays[m] * (1.0 + ulps * 0x1p-52);
      total += std::fabs(s.outlays[m]);
    }
    s.outlays[0] = 1000;
    // A true gap of a few units in the last place of the sums.
    const double edge = rnd.Between(0.25, 3.0) * total * 0x1p-52;
    s.returns[0] = 1000 + edge;
    for (int again = 0; again < 20 && !s.Check().Passed(); ++again) {
      s.returns[0] += edge;
    }
    add("ulp noise", s, true, 0.02);
  }
  for (int i = 0; i < 6; ++i) {
    // Balanced at rate 0: only a hand-made check lets this through.
    const std::size_t months = 3 + rnd.Below(36);
    Stream s(months);
    s.outlays[0] = 2 * Cents(rnd.Between(100, 1000));
    s.returns[0] = s.outlays[0] / 2;
    s.returns[1 + rnd.Below(months - 1)] = s.outlays[0] / 2;
    add("balanced", s, true, 3.0, SolverCheck{months, 0, 0, false, false});
  }
  {
    // Crossings at the grid points where r_(k+1) - step is not r_k (next
    // to powers of two): the rate is the former.
    double previous = 0.0;
    double r = 0.0;
    int found = 0;
    for (std::int64_t k = 0; r < 3.0 && found < 12; ++k) {
      const double next = r + kRateStep;
      if (k > 0 && next - kRateStep != r) {
        Stream s(13);
        s.outlays[0] = 1000;
        s.returns[12] = 1000 * (1.0 + 0.5 * (previous + r));
        add("binade edge", s, true, 3.0);
        ++found;
      }
      previous = r;
      r = next;
    }
  }
  for (int i = 0; i < 40; ++i) {
    // The gap at some grid point r_k is zero up to a few units in the
    // last place: whether the crossing is at k or k + 1 is decided by
    // rounding, also for the bounds of the stretches ending there. Some
    // with a negative return later, some with a long tail of returns too
    // small to see except in the last bits.
    const int kind = i % 4;
    const std::size_t farthest = i < 20 && kind != 3 ? 250000 : 20000;
    const std::int64_t k = 1 + static_cast<std::int64_t>(rnd.Below(farthest));
    const double x = 1.0 + TrialRateGrid::At(k).Rate();
    Stream s(kind == 3 ? 400 : 25);
    s.outlays[0] = 1000;
    double owed = 1000;  // present value the one large return has to make up
    if (kind == 2) {
      s.returns[24] = -5;
      owed += 5 / (x * x);
    }
    if (kind == 3) {
      for (std::size_t m = 13; m < s.size(); ++m) {
        s.returns[m] = 1e-3 * std::pow(0.9, static_cast<double>(m - 13));
        owed -= s.returns[m] / std::pow(x, static_cast<double>(m) / 12.0);
      }
    }
    const double nudge = std::floor(rnd.Between(-3.0, 4.0)) * 0x1p-52;
    if (kind == 1) {
      s.returns[24] = owed * std::pow(x, 2.0) * (1.0 + nudge);
    } else {
      s.returns[12] = owed * x * (1.0 + nudge);
    }
    add("gap zero at a grid point", s, true, 3.0);
  }
  for (const double ret : {1012.0, 1020.0, 1040.0, 1130.0}) {
    // A long tail of small outlays worth a little in all: it matters
    // only as a whole, the more so at low rates.
    const std::size_t months = 2000 + rnd.Below(1000);
    Stream s(months);
    s.outlays[0] = 1000;
    s.returns[12] = ret;
    for (std::size_t m = 13; m < months; ++m) {
      s.outlays[m] = rnd.Between(0.001, 0.005);
    }
    add("long small tail", s, true, 3.0);
  }
  // Extreme magnitudes: overflowing sums, tiny and subnormal amounts.
  {
    Stream s(3);
    s.outlays[0] = 1;
    s.returns[0] = 1e308;
    s.returns[1] = 1e308;
    add("overflow", s, true, 1.5);
    Stream t(4);
    t.outlays[0] = 1e-300;
    t.returns[3] = 1.5e-300;
    add("tiny", t, true, 3.0);
    Stream u(13);
    u.outlays[0] = 5e-324;
    u.returns[12] = 1.5e-323;
    add("subnormal", u, true, 3.0);
    Stream v(13);
    v.outlays[0] = 1.7e308;
    v.returns[12] = 1.79e308;
    add("huge", v, true, 3.0);
  }
  return cases;
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Runs both searches on the case and compares what the user sees.
std::pair<solver_test::Run, solver_test::Run> ExpectSameAsThePlainScan(const Case& c) {
  auto plain = RunSolver(&SolverPlainScan, c.stream, c.goOn, c.limit, c.check);
  auto fast = RunSolver(&CEffektivSolver::Solve, c.stream, c.goOn, c.limit, c.check);

  EXPECT_EQ(Bits(fast.result.rate), Bits(plain.result.rate)) << fast.result.rate << " vs " << plain.result.rate;
  EXPECT_EQ(fast.result.passes, plain.result.passes);
  EXPECT_EQ(fast.result.aborted, plain.result.aborted);
  EXPECT_EQ(fast.result.limitReached, plain.result.limitReached);
  EXPECT_EQ(fast.questions, plain.questions);
  EXPECT_FALSE(fast.progress.empty());
  if (!fast.progress.empty()) {
    EXPECT_EQ(fast.progress.front(), 0);
    EXPECT_EQ(fast.progress.back(), plain.progress.back());
  }
  // Between the first pass and the last, the shown value only rises
  // (the pass before a question is shown as the scan shows it).
  for (std::size_t p = 2; fast.questions == 0 && p + 1 < fast.progress.size(); ++p) {
    EXPECT_GE(fast.progress[p], fast.progress[p - 1]);
  }
  return {std::move(plain), std::move(fast)};
}

TEST(FastSearch, EqualsThePlainScanOnGeneratedStreams) {
  const std::vector<Case> cases = GeneratedCases();
  std::int64_t plainPasses = 0;
  std::int64_t fastWork = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i) + " (" + c.label + ")");
    const auto [plain, fast] = ExpectSameAsThePlainScan(c);
    plainPasses += plain.result.passes;
    fastWork += fast.result.evaluations + fast.result.boundEvaluations;
  }
  // The point of the fast search: a small fraction of the sweeps.
  EXPECT_LT(fastWork * 20, plainPasses);
  RecordProperty("plainPasses", std::to_string(plainPasses));
  RecordProperty("fastSweeps", std::to_string(fastWork));
}

// The same amount paid and returned in most months, some returning a few
// units in the last place more: the present values cancel up to a gap far
// inside the rounding of the sums, so whether and where the computed sums
// cross is decided by rounding. By kind, the gap is
//   0: a hair more returned in month 0, no month short: no crossing;
//   1: a hair more paid out in one month and a little more returned in a
//      later one: the exact values cross at a rate below 50 %;
//   2: a hair more returned in month 0 and paid out in the last month;
//   3: as 1 with the month short being month 0.
Stream Cancelling(Random& rnd, int kind) {
  const std::size_t months = 3 + rnd.Below(22);
  Stream s(months);
  double total = 0.0;
  for (std::size_t m = 0; m < months; ++m) {
    if (m > 0 && rnd.Chance(0.15)) {
      continue;
    }
    const double amount = m == 0 ? 1000.0 : (rnd.Chance(0.2) ? -1.0 : 1.0) * Cents(rnd.Between(1.0, 1e6));
    s.outlays[m] = amount;
    s.returns[m] = rnd.Chance(0.2) ? amount + std::fabs(amount) * std::floor(rnd.Between(1.0, 5.0)) * 0x1p-52 : amount;
    total += std::fabs(amount);
  }
  const double gap = rnd.Chance(0.7) ? rnd.Between(0.25, 64.0) * total * 0x1p-52
                                     : 1000 * std::pow(10.0, rnd.Between(-12.0, -6.0));
  if (kind == 0 || kind == 2) {
    s.returns[0] += gap;
    if (kind == 2) {
      s.outlays[months - 1] += gap * rnd.Between(0.3, 3.0);
    }
  } else {
    const std::size_t shortMonth = kind == 3 ? 0 : rnd.Below(months - 1);
    const std::size_t laterMonth = shortMonth + 1 + rnd.Below(months - 1 - shortMonth);
    s.outlays[shortMonth] += gap;
    const double crossing = rnd.Between(0.0, 0.5);
    s.returns[laterMonth] += gap * std::pow(1.0 + crossing, static_cast<double>(laterMonth - shortMonth) / 12.0);
  }
  for (int again = 0; again < 20 && !s.Check().Passed(); ++again) {
    s.returns[months - 1] += gap;
  }
  return s;
}

TEST(FastSearch, EqualsThePlainScanWhereThePresentValuesCancel) {
  Random rnd(20261217);
  for (int i = 0; i < 64; ++i) {
    const int kind = i % 4;
    Case c{"cancelling, kind " + std::to_string(kind), Cancelling(rnd, kind), rnd.Chance(0.5),
           i % 8 < 2 ? 1.1 : rnd.Between(0.02, 0.6), std::nullopt};
    SCOPED_TRACE("case " + std::to_string(i) + " (" + c.label + ")");
    ExpectSameAsThePlainScan(c);
  }
}

}  // namespace
}  // namespace fa3
