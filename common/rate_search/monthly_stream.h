#pragma once

// Present values of a monthly stream at one trial rate (exactly as a pass of
// the scan computes them) and guaranteed bounds over a stretch of trial rates:
// the searches of the cash-flow solver, the instalment credit and leasing.
// exact_search.md derives the bounds.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "common/rate_search/exact_search.h"

namespace fa3 {

// A's value while no return has been discounted (a stream without returns
// never crosses).
inline constexpr double kStartPresentValueReturns = 1e99;

struct PresentValues {
  double returns = 0.0;  // A
  double outlays = 0.0;  // B
  bool Crossed() const { return returns < outlays; }
  double Gap() const { return returns - outlays; }
};

struct StretchBound {
  // No trial rate of the stretch can give A < B.
  bool clear = false;
  // Gap at the upper end, approximately: for showing progress only; NaN
  // when the stretch was decided without one.
  double gapEstimate = 0.0;
  // Decided by the monotone (and difference) bound.
  bool byMonotone = false;
};

// Which bound a stretch tries first: where the sums cancel, the net bound
// keeps failing and the monotone one decides, so a search tries first what
// cleared its last stretch. The result does not depend on the order.
enum class BoundOrder { NetFirst, MonotoneFirst };

class CashFlowPresentValues {
 public:
  // Reads the series in place; they must outlive this object.
  CashFlowPresentValues(const double* outlays, const double* returns, std::size_t n);

  // A and B at trial rate r, bit for bit as the scan's pass computes them.
  PresentValues At(double rate) const;

  // Whether A < B is impossible at every trial rate r with
  // rateFrom <= r <= rateTo, as computed by At().
  StretchBound Bound(double rateFrom, double rateTo, BoundOrder order = BoundOrder::NetFirst) const;

  // A is NaN or +inf, or B is NaN or -inf, at every rate: never crosses.
  bool NeverCrosses() const { return neverCrosses_; }

 private:
  // Largest amounts from a checkpoint (every kCheckpoint months) to the end,
  // for cutting off tails that cannot matter.
  struct Tail {
    double outlay;
    double ret;
  };
  static constexpr std::size_t kCheckpoint = 64;

  double NetMargin(double terms, double magnitude) const;
  bool NetBound(double rateFrom, double rateTo, StretchBound& bound) const;
  StretchBound MonotoneBound(double rateFrom, double rateTo) const;
  // The first month from which on A >= B after a month carries over to the
  // end at every rate of a stretch starting at rateFrom (every later month
  // returns at least its outlay), or n_ when that cannot be used.
  std::size_t CarriesFrom(double rateFrom) const;

  // The caller's series, read in place.
  const double* outlays_;
  const double* returns_;
  std::size_t n_;
  std::vector<Tail> tails_;   // tails_[c]: from month c * kCheckpoint on
  std::size_t payments_ = 0;  // months with a payment that is not 0
  bool hasReturns_ = false;
  bool neverCrosses_ = false;
  bool allFinite_ = true;
  double maxAbsAmount_ = 0.0;
  // One past the last month whose return is below its outlay (0: none).
  std::size_t shortfallEnd_ = 0;
};

// The scans' stop test over a monthly stream: A < B.
class MonthlyStreamStop : public StopTest {
 public:
  // Told the gap (an estimate for a skipped stretch) whenever the search
  // moves on without stopping.
  using MovedOnHook = std::function<void(double gap)>;

  explicit MonthlyStreamStop(const CashFlowPresentValues& flow, MovedOnHook movedOn = {})
      : flow_(flow), movedOn_(std::move(movedOn)) {}

  bool StopsAt(double rate) override;
  bool ProvenClear(double from, double to) override;
  bool NeverStops() const override { return flow_.NeverCrosses(); }

  // The present values of the last StopsAt: those of the point stopped at.
  const PresentValues& Last() const { return last_; }

 private:
  const CashFlowPresentValues& flow_;
  MovedOnHook movedOn_;
  PresentValues last_;
  bool monotoneFirst_ = false;  // the monotone bound cleared the last stretch
};

}  // namespace fa3
