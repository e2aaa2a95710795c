#include "calc/securities/yield_scan.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/rate_search/exact_search.h"

namespace fa3 {
namespace {

constexpr double kUnit = DBL_EPSILON / 2.0;  // unit roundoff
// Assumed relative error of std::pow, std::exp and std::log, in units of
// kUnit (4 ulp; glibc stays below 1 ulp).
constexpr double kLibmError = 8.0;
// Absolute share per term for values lost below the smallest doubles.
constexpr double kTinyTerm = 0x1p-1000;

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

// The scan's test, c_j / q^e_j summed, and a proof that a stretch holds no
// stop (exact_search.md, "Discounted sums").
class DiscountedSumStop : public StopTest {
 public:
  explicit DiscountedSumStop(const YieldScan& scan) : scan_(scan) {
    for (const auto& t : scan.terms) {
      maxExponent_ = std::max(maxExponent_, std::fabs(static_cast<double>(t.exponent)));
      magnitude_ += std::fabs(t.coefficient);
      finite_ = finite_ && std::isfinite(t.coefficient);
    }
  }

  bool StopsAt(double t) override { return scan_.presentValue(t) < scan_.target; }

  bool ProvenClear(double from, double to) override {
    const double qLow = scan_.base(from);
    const double qHigh = scan_.base(to);
    if (!finite_ || !(qLow > 0.0 && qHigh >= qLow && std::isfinite(qHigh))) return false;
    const Sums atLow = SumsAt(scan_.terms, qLow);
    const Sums atHigh = SumsAt(scan_.terms, qHigh);
    if (!std::isfinite(atLow.positive + atLow.negative)) return false;
    const double terms = static_cast<double>(scan_.terms.size());
    // Each computed term of the scan within termError of its exact value,
    // the scan's sum within terms * u of the sum of its terms, and each of the
    // bound's own sums within ownError of its exact value.
    double termError = kLibmError + 2.0;
    if (scan_.power == PowerForm::ExpOfLog)
      termError += (kLibmError + 1.0) * maxExponent_ * std::fabs(std::log(qHigh)) + kLibmError;
    const double ownError = terms + kLibmError + 4.0;
    const double exactLower = atHigh.positive - atLow.negative;
    const double margin =
        2.0 * kUnit *
            (ownError * (atHigh.positive + atLow.negative) + (termError + terms) * (atLow.positive + atLow.negative)) +
        terms * (magnitude_ + 1.0) * kTinyTerm;
    return exactLower - margin >= scan_.target;
  }

 private:
  const YieldScan& scan_;
  double maxExponent_ = 0.0;
  double magnitude_ = 0.0;
  bool finite_ = true;
};

}  // namespace

std::int64_t LimitIndex(const YieldScan& scan) { return FirstIndexAtLeast(scan.start, scan.step, scan.limit); }

ScanOutcome FoundAt(std::int64_t index, const YieldScan& scan) {
  ScanOutcome out;
  out.found = true;
  out.index = index;
  TrialRateGrid at = TrialRateGrid::At(index, scan.start, scan.step);
  out.trial = at.Rate();
  at.Step();
  out.nextTrial = at.Rate();
  return out;
}

ScanOutcome SearchYield(const YieldScan& scan) {
  DiscountedSumStop stop(scan);
  ExactSearch search(stop);
  TrialRateGrid grid(scan.start, scan.step);
  ScanOutcome out;
  if (search.FindStop(grid, LimitIndex(scan))) out = FoundAt(grid.Index(), scan);
  out.evaluations = search.Work().evaluations;
  out.bounds = search.Work().bounds;
  return out;
}

}  // namespace fa3
