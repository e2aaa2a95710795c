// Present values at one rate against a literal pass, and the stretch bounds
// against the exact values at every grid point they cover.

#include "common/rate_search/monthly_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "calc/solver/effektiv_solver.h"
#include "common/rate_search/trial_rate_grid.h"
#include "tests/calc/solver/solver_test_support.h"

namespace fa3 {
namespace {

using solver_test::Stream;

PresentValues LiteralPass(const Stream& s, double r) {
  PresentValues v{kStartPresentValueReturns, 0.0};
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.outlays[i] != 0.0) {
      v.outlays += s.outlays[i] / std::pow(1.0 + r, static_cast<double>(i) / 12.0);
    }
  }
  double running = 0.0;
  for (std::size_t j = 0; j < s.size(); ++j) {
    if (s.returns[j] != 0.0) {
      running += s.returns[j] / std::pow(1.0 + r, static_cast<double>(j) / 12.0);
      v.returns = running;
    }
  }
  return v;
}

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  double Between(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(engine_() >> 11) * 0x1p-53; }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }

 private:
  std::mt19937_64 engine_;
};

// Streams whose sums are settled long before their end, whose gap sits in
// the rounding noise, or whose small tail matters only as a whole.
std::vector<Stream> Streams(Random& rnd) {
  std::vector<Stream> streams;
  for (int i = 0; i < 6; ++i) {
    // Geometrically shrinking amounts of both signs.
    Stream s(300 + rnd.Below(600));
    const double q = rnd.Between(0.5, 0.97);
    for (std::size_t m = 0; m < s.size(); ++m) {
      const double amount = 1000 * std::pow(q, static_cast<double>(m));
      (m % 3 == 1 ? s.outlays : s.returns)[m] = rnd.Below(4) == 0 ? -amount : amount;
    }
    s.outlays[0] = 1000;
    streams.push_back(s);
  }
  for (int i = 0; i < 6; ++i) {
    // Returns a few units in the last place off the outlays, any sign.
    Stream s(4 + rnd.Below(30));
    for (std::size_t m = 0; m < s.size(); ++m) {
      s.outlays[m] = std::round(rnd.Between(-1e6, 1e6));
      s.returns[m] = s.outlays[m] * (1.0 + std::floor(rnd.Between(-4.0, 5.0)) * 0x1p-52);
    }
    streams.push_back(s);
  }
  for (int i = 0; i < 4; ++i) {
    // The same with outlays and returns below zero after the first month.
    Stream s(4 + rnd.Below(30));
    s.outlays[0] = 1000;
    s.returns[0] = 1000;
    for (std::size_t m = 1; m < s.size(); ++m) {
      s.outlays[m] = -std::round(rnd.Between(1e3, 1e6));
      s.returns[m] = s.outlays[m] * (1.0 + std::floor(rnd.Between(-4.0, 5.0)) * 0x1p-52);
    }
    streams.push_back(s);
  }
  {
    // Tiny outlays for years at a rate of about 0.3 %: the tail beyond
    // any point is worth thousands of its terms.
    Stream s(60000);
    s.outlays[0] = 1000;
    s.returns[12] = 1015;
    for (std::size_t m = 13; m < s.size(); ++m) {
      s.outlays[m] = rnd.Between(0.001, 0.005);
    }
    streams.push_back(s);
  }
  for (const double ret : {1005.0, 1012.0, 1100.0}) {
    // A long tail of small outlays after one return.
    Stream s(2500 + rnd.Below(500));
    s.outlays[0] = 1000;
    s.returns[12] = ret;
    for (std::size_t m = 13; m < s.size(); ++m) {
      s.outlays[m] = rnd.Between(0.001, 0.005);
    }
    streams.push_back(s);
  }
  for (int i = 0; i < 6; ++i) {
    // Equal payments on both sides, one month paying out a hair more and a
    // later one returning a little more: the sums cross, by rounding, near a
    // rate below 50 %; the months after return at least what they pay out.
    Stream s(6 + rnd.Below(40));
    for (std::size_t m = 0; m < s.size(); ++m) {
      s.outlays[m] = s.returns[m] = std::round(rnd.Between(-2e5, 1e6));
    }
    const std::size_t shortMonth = rnd.Below(4);
    const std::size_t laterMonth = shortMonth + 1 + rnd.Below(4);
    const double gap = 1e6 * static_cast<double>(s.size()) * 0x1p-52 * rnd.Between(0.1, 10.0);
    s.outlays[shortMonth] += gap;
    s.returns[laterMonth] += gap * std::pow(rnd.Between(1.0, 1.5), static_cast<double>(laterMonth - shortMonth) / 12.0);
    streams.push_back(s);
  }
  return streams;
}

TEST(PresentValues, EqualTheLiteralPassBitForBit) {
  Random rnd(7);
  const std::vector<Stream> streams = Streams(rnd);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const Stream& s = streams[i];
    const CashFlowPresentValues flow(s.outlays.data(), s.returns.data(), s.size());
    for (int trial = 0; trial < 30; ++trial) {
      const std::int64_t k =
          trial < 25 ? static_cast<std::int64_t>(rnd.Below(400000)) : std::int64_t{100000000} * trial;
      const double r = TrialRateGrid::At(k).Rate();
      const PresentValues fast = flow.At(r);
      const PresentValues literal = LiteralPass(s, r);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(fast.returns), std::bit_cast<std::uint64_t>(literal.returns))
          << "stream " << i << " at " << r;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(fast.outlays), std::bit_cast<std::uint64_t>(literal.outlays))
          << "stream " << i << " at " << r;
    }
  }
}

// Every stretch of a window of the grid that holds a crossing must not be
// called clear; windows are put where crossings are.
TEST(PresentValues, BoundsNeverClearAStretchWithACrossing) {
  Random rnd(11);
  const std::vector<Stream> streams = Streams(rnd);
  constexpr std::int64_t kWindow = 48;
  int stretchesWithCrossing = 0;
  int clearStretches = 0;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const Stream& s = streams[i];
    const CashFlowPresentValues flow(s.outlays.data(), s.returns.data(), s.size());
    const SolverResult found = CEffektivSolver::Solve(
        s.outlays.data(), s.returns.data(), s.size(), SolverCheck{}, {}, [] { return true; }, 3.0);
    std::vector<std::int64_t> starts;
    if (s.size() < 10000) {
      starts = {0, static_cast<std::int64_t>(rnd.Below(100000))};
    }
    if (!found.aborted) {
      starts.push_back(std::max<std::int64_t>(0, found.passes - 1 - kWindow / 2));
    }
    for (const std::int64_t start : starts) {
      std::vector<double> rates;
      std::vector<bool> crossed;
      TrialRateGrid grid = TrialRateGrid::At(start);
      for (std::int64_t k = 0; k < kWindow; ++k, grid.Step()) {
        rates.push_back(grid.Rate());
        crossed.push_back(flow.At(grid.Rate()).Crossed());
      }
      for (std::int64_t a = 0; a < kWindow; ++a) {
        bool anyCrossed = false;
        for (std::int64_t b = a; b < kWindow; ++b) {
          anyCrossed = anyCrossed || crossed[b];
          if (b == a) {
            continue;
          }
          const bool clear = flow.Bound(rates[a], rates[b]).clear;
          clearStretches += clear ? 1 : 0;
          if (anyCrossed) {
            ++stretchesWithCrossing;
            ASSERT_FALSE(clear) << "stream " << i << ", grid points " << start + a << " to " << start + b;
          }
        }
      }
    }
  }
  EXPECT_GT(stretchesWithCrossing, 1000);
  EXPECT_GT(clearStretches, 1000);
  RecordProperty("stretchesWithCrossing", stretchesWithCrossing);
  RecordProperty("clearStretches", clearStretches);
}

// Months that return at least what they pay out cannot turn A >= B into
// A < B, however the sums round: after the last month that falls short,
// the bounds need to hold only up to a month where A > B is proven. These
// streams cancel far inside the rounding of their whole sums, so only that
// proves them clear over every rate.
TEST(PresentValues, MonthsReturningTheirOutlayKeepTheSumsApart) {
  struct Case {
    std::string label;
    Stream stream;
  };
  std::vector<Case> cases;
  {
    Stream s(1000);
    for (std::size_t m = 0; m < s.size(); ++m) s.outlays[m] = s.returns[m] = 1.0;
    s.returns[0] = 1.0 + 1e-11;
    cases.push_back({"1 against 1 for 1000 months, a hair more in month 0", s});
  }
  {
    Stream s(3000);
    for (std::size_t m = 0; m < s.size(); ++m) {
      s.outlays[m] = -2.5 - static_cast<double>(m % 7);
      s.returns[m] = m % 5 == 0 ? s.outlays[m] : std::nextafter(s.outlays[m], 0.0);
    }
    cases.push_back({"negative amounts, returns above outlays by a unit in the last place", s});
  }
  {
    Stream s(2000);
    for (std::size_t m = 0; m < s.size(); ++m) s.outlays[m] = s.returns[m] = 1000.0;
    s.returns[0] += 1e-8;
    s.outlays[2] += 1e-10;  // short, but month 0 gave more
    cases.push_back({"a month short early on", s});
  }
  for (const Case& c : cases) {
    const Stream& s = c.stream;
    const CashFlowPresentValues flow(s.outlays.data(), s.returns.data(), s.size());
    EXPECT_TRUE(flow.Bound(0.0, kRateLimit).clear) << c.label;
    EXPECT_TRUE(flow.Bound(0.25, 0.25).clear) << c.label;
  }
}

}  // namespace
}  // namespace fa3
