#include "calc/securities/yield_scan.h"

#include <cmath>

#include "common/trial_rate_grid.h"

namespace fa3 {
namespace {

// Relative error allowed between the calculator's present value and the
// exact sum at the same q, and for the bound's own sums: the true errors of
// a few dozen terms with std::exp/std::log/std::pow are near 1e-14.
constexpr double kRelativeError = 1e-12;
// Absolute share for terms lost below the smallest doubles.
constexpr double kTinyTerm = 1e-290;
// Exact evaluations one search may spend where no stretch can be cleared
// (present values that stay within rounding noise of the target).
constexpr std::int64_t kEvaluationBudget = 100'000;

std::int64_t LimitIndex(const YieldScan& scan) {
  TrialRateGrid grid(scan.start, scan.step);
  grid.AdvanceUntilAtLeast(scan.limit);
  return grid.Index();
}

ScanOutcome Found(const TrialRateGrid& at, ScanOutcome out) {
  out.found = true;
  out.index = at.Index();
  out.trial = at.Rate();
  TrialRateGrid next = at;
  next.Step();
  out.nextTrial = next.Rate();
  return out;
}

struct Sums {
  double positive = 0.0;  // sum of the positive terms
  double negative = 0.0;  // sum of the magnitudes of the negative terms
};

Sums SumsAt(const std::vector<DiscountTerm>& terms, double q) {
  Sums s;
  for (const auto& t : terms) {
    const double v = t.coefficient / std::pow(q, t.exponent);
    if (v > 0.0)
      s.positive += v;
    else
      s.negative -= v;
  }
  return s;
}

double Magnitude(const std::vector<DiscountTerm>& terms) {
  double m = 0.0;
  for (const auto& t : terms) m += std::fabs(t.coefficient);
  return m;
}

// Whether every trial value t of [from, to] gives PV(t) >= target: for
// q(from) <= q <= q(to) the exact sum is at least positive(q(to)) -
// negative(q(from)), and the computed one lies within the margin of it.
bool StretchClear(const YieldScan& scan, double from, double to, double magnitude) {
  const double qLow = scan.base(from);
  const double qHigh = scan.base(to);
  if (!(qLow >= 1.0 && qHigh >= qLow && std::isfinite(qHigh))) return false;
  const Sums atLow = SumsAt(scan.terms, qLow);
  const Sums atHigh = SumsAt(scan.terms, qHigh);
  const double margin = 4.0 * kRelativeError * (atLow.positive + atLow.negative) + kTinyTerm * (magnitude + 1.0);
  const double lower = atHigh.positive * (1.0 - 4.0 * kRelativeError) - atLow.negative * (1.0 + 4.0 * kRelativeError);
  return lower - margin >= scan.target;
}

}  // namespace

ScanOutcome PlainScan(const YieldScan& scan) {
  const std::int64_t limit = LimitIndex(scan);
  ScanOutcome out;
  TrialRateGrid grid(scan.start, scan.step);
  while (grid.Index() < limit) {
    ++out.evaluations;
    if (scan.presentValue(grid.Rate()) < scan.target) return Found(grid, out);
    grid.Step();
  }
  return out;
}

ScanOutcome FastScan(const YieldScan& scan) {
  const std::int64_t limit = LimitIndex(scan);
  const double magnitude = Magnitude(scan.terms);
  ScanOutcome out;
  TrialRateGrid grid(scan.start, scan.step);
  std::int64_t length = 1;
  while (grid.Index() < limit) {
    length = std::min(length, limit - grid.Index());
    if (length > 1) {
      TrialRateGrid end = grid;
      end.Advance(length - 1);
      ++out.bounds;
      if (StretchClear(scan, grid.Rate(), end.Rate(), magnitude)) {
        grid = end;
        grid.Step();
        length *= 2;
      } else {
        length /= 2;
      }
      continue;
    }
    ++out.evaluations;
    if (scan.presentValue(grid.Rate()) < scan.target) return Found(grid, out);
    if (out.evaluations >= kEvaluationBudget) return out;
    grid.Step();
    length = 2;
  }
  return out;
}

}  // namespace fa3
