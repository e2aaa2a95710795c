#include "common/rate_search/trial_rate_grid.h"

#include <algorithm>
#include <cmath>

namespace fa3 {

void TrialRateGrid::Step() {
  rate_ += step_;
  ++index_;
}

bool TrialRateGrid::FixedIncrement(double& d, std::int64_t& room) const {
  if (!(step_ > 0.0 && rate_ >= 2.0 * step_)) {
    return false;
  }
  const int e = std::ilogb(rate_);
  const double u = std::ldexp(1.0, e - 52);  // spacing of doubles in this binade
  const double top = std::ldexp(1.0, e + 1);
  if (std::fmod(step_, u) == 0.5 * u) {
    return false;  // ties: rounding depends on r
  }
  d = (rate_ + step_) - rate_;  // exact: both are multiples of u
  if (!(d > 0.0)) {
    return false;
  }
  // From s, the addition gives s + d while s + step < top; s + d + u <= top
  // is enough for that, since |step - d| <= u/2. All operands below are
  // multiples of u under top, so the subtraction is exact.
  const double free = top - u - d - rate_;
  if (!(free >= 0.0)) {
    room = 0;
    return true;
  }
  // One less than the computed quotient, against its rounding upward.
  room = static_cast<std::int64_t>(std::floor(free / d));
  return true;
}

void TrialRateGrid::Advance(std::int64_t steps) {
  while (steps > 0) {
    double d = 0.0;
    std::int64_t room = 0;
    if (FixedIncrement(d, room) && room >= 2) {
      const std::int64_t t = std::min(steps, room);
      // t*d and rate_ + t*d are multiples of u below top: exact.
      rate_ += static_cast<double>(t) * d;
      index_ += t;
      steps -= t;
    } else {
      Step();
      --steps;
    }
  }
}

void TrialRateGrid::AdvanceUntilAtLeast(double target) {
  while (rate_ < target) {
    double d = 0.0;
    std::int64_t room = 0;
    if (FixedIncrement(d, room) && room >= 2) {
      // Stay at least one step short of target; the last steps are single.
      const double estimate = std::floor((target - rate_) / d) - 2.0;
      const std::int64_t t = std::min(room, estimate > 0.0 ? static_cast<std::int64_t>(estimate) : std::int64_t{0});
      if (t >= 1) {
        rate_ += static_cast<double>(t) * d;
        index_ += t;
        continue;
      }
    }
    Step();
  }
}

TrialRateGrid TrialRateGrid::At(std::int64_t index) { return At(index, 0.0, kDefaultGridStep); }

TrialRateGrid TrialRateGrid::At(std::int64_t index, double start, double step) {
  TrialRateGrid grid(start, step);
  grid.Advance(index);
  return grid;
}

}  // namespace fa3
