#include "common/rate_search/monthly_stream.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace fa3 {
namespace {

constexpr double kUnit = DBL_EPSILON / 2.0;  // unit roundoff
// Assumed relative error of std::pow, in units of kUnit (that is 4 ulp;
// glibc's pow stays below 1 ulp).
constexpr double kPowError = 8.0;
// Longest run of months bridged by multiplication, and how many
// multiplications before the chain starts afresh from std::pow.
constexpr std::size_t kMaxChainGap = 64;
constexpr std::size_t kFreshEvery = 512;

// x^(m/12) for increasing months m, mostly by multiplying with x^(1/12), and
// bounds of what std::pow(x', m/12.0) gives for any x' >= 1 on one side of x.
//
// Error budget, relative, in units of kUnit, against T(x) = x^y with y the
// double m/12.0: a fresh std::pow is off by at most kPowError; each
// multiplication adds kPowError + ln(x)/12 (the factor, with 1/12 rounded)
// plus 1 (the product's rounding); comparing x^(m0/12 + s/12) with x^y costs
// ln(x) * (m0 + m)/12 for the rounding of both exponents.
class PowerChain {
 public:
  explicit PowerChain(double x)
      : x_(x),
        factor_(std::pow(x, 1.0 / 12.0)),
        monthError_(std::log(x) / 12.0),
        stepError_(kPowError + monthError_ + 1.0) {
    SetSlack();
  }

  void MoveTo(std::size_t month, double exponent) {
    const std::size_t gap = month - month_;
    if (gap == 0) {
      return;
    }
    if (gap <= kMaxChainGap && sinceFresh_ + gap <= kFreshEvery) {
      for (std::size_t i = 0; i < gap; ++i) {
        power_ *= factor_;
      }
      sinceFresh_ += gap;
      error_ += static_cast<double>(gap) * (stepError_ + monthError_);
    } else {
      power_ = std::pow(x_, exponent);
      sinceFresh_ = 0;
      error_ = kPowError + 2.0 * static_cast<double>(month) * monthError_;
    }
    month_ = month;
    SetSlack();
  }

  double Power() const { return power_; }

  // At least std::pow(x', y) * (1 + kUnit) for every 1 <= x' <= x, so that
  // even the rounded reciprocal stays below 1 / std::pow(x', y).
  double Upper() const { return power_ * up_; }

  // At most std::pow(x', y) * (1 - kUnit) for every x' >= x.
  double Lower() const {
    if (!(down_ > 0.5)) {
      return 0.0;
    }
    // An overflowed power still tells that the true one is past DBL_MAX.
    return (std::isinf(power_) ? DBL_MAX : power_) * down_;
  }

 private:
  void SetSlack() {
    // Twice the first-order error covers the higher orders, the rounding
    // of the bound itself and of its reciprocal.
    const double slack = (2.0 * (error_ + kPowError) + 8.0) * kUnit;
    up_ = 1.0 + slack;
    down_ = 1.0 - slack;
  }

  double x_;
  double factor_;
  double monthError_;
  double stepError_;
  double power_ = 1.0;        // exactly x^0 at month 0
  double error_ = kPowError;  // in units of kUnit
  double up_ = 1.0;
  double down_ = 1.0;
  std::size_t month_ = 0;
  std::size_t sinceFresh_ = 0;
};

// Reciprocals of the power bounds of one month: 1 / std::pow(x', y) lies
// between them for every x' of the stretch.
struct Reciprocals {
  double ofUpper = 1.0;  // x^0 is exactly 1
  double ofLower = 1.0;
};

Reciprocals ReciprocalBounds(const PowerChain& from, const PowerChain& to, double exponent) {
  if (exponent == 0.0) {
    return {};
  }
  return {1.0 / to.Upper(), 1.0 / from.Lower()};
}

// Below x by more than the rounding of the operation that gave x, also
// where that result underflowed.
double Down(double x) { return x - 4.0 * kUnit * std::fabs(x) - 0x1p-1050; }

// The spacing of the doubles in the one binade that holds every real in
// [lo, hi] (ends computed with one rounding each), or 0 when there is none.
double CommonSpacing(double lo, double hi) {
  const double widen = 4.0 * kUnit * std::max(std::fabs(lo), std::fabs(hi));
  lo -= widen;
  hi += widen;
  if (!(lo > 0.0 || hi < 0.0)) {
    return 0.0;  // zero inside, or no number
  }
  const double small = std::min(std::fabs(lo), std::fabs(hi));
  const double large = std::max(std::fabs(lo), std::fabs(hi));
  if (!(small >= 0x1p-900 && large < 0x1p1000)) {
    return 0.0;
  }
  // Both are normal: the binade is the exponent field, and 2^(e - 52) has
  // the field 52 lower (still normal, as e >= -900).
  const std::uint64_t field = std::bit_cast<std::uint64_t>(small) >> 52;
  if ((std::bit_cast<std::uint64_t>(large) >> 52) != field) {
    return 0.0;
  }
  return std::bit_cast<double>((field - 52) << 52);
}

// A lower bound of the computed A - B after each month, for sums that cancel
// far inside their rounding (exact_search.md, "Difference bound"). A month
// that pays out and returns the same amount adds the same term to both sums;
// while both sums stay in one binade, rounding moves them alike, so a lower
// bound that is an even multiple of the spacing there survives the month.
class DifferenceBound {
 public:
  // A month that pays out and returns the same amount; its term lies in
  // [tLo, tHi], the sums before it in [sumALo, sumAHi] and [sumBLo, sumBHi].
  void EqualMonth(double tLo, double tHi, double sumALo, double sumAHi, double sumBLo, double sumBHi) {
    const double lo = std::min(sumALo, sumBLo) + tLo;
    const double hi = std::max(sumAHi, sumBHi) + tHi;
    if (low_ >= 0.0) {
      const double spacing = CommonSpacing(lo, hi);
      if (spacing > 0.0) {
        // c = the largest even multiple of the spacing not above low_:
        // fl(z + c) = fl(z) + c for z and z + c in the binade. A multiple
        // of twice a larger spacing is one of this one too.
        if (spacing > alignedTo_) {
          const double twice = 2.0 * spacing;
          low_ = std::floor(low_ / twice) * twice;
          alignedTo_ = spacing;
        }
        return;
      }
    }
    Rounded(low_ >= 0.0, low_, lo, hi);
  }

  // Any other month: its terms lie in [aLo, aHi] and [bLo, bHi] (0 for an
  // amount of 0), netLow bounds their difference a - b from below, and
  // notShort says that the return is at least the outlay.
  void OtherMonth(bool notShort, double netLow, double aLo, double aHi, double bLo, double bHi, double sumALo,
                  double sumAHi, double sumBLo, double sumBHi) {
    // A >= B before and a >= b keep A >= B after (monotone rounding).
    const bool keepsSign = notShort && low_ >= 0.0;
    if (notShort) {
      netLow = std::max(netLow, 0.0);
    }
    const double before = Down(low_ + netLow);  // the exact difference before rounding, at least
    Rounded(keepsSign || before >= 0.0, before, std::min(sumALo + aLo, sumBLo + bLo),
            std::max(sumAHi + aHi, sumBHi + bHi));
  }

  bool Tracking() const { return low_ >= -DBL_MAX; }
  bool NotBelowZero() const { return low_ >= 0.0; }

 private:
  // The sums before rounding lie in [lo, hi] and differ by at least before;
  // each rounding moves a sum by at most kUnit times its size.
  void Rounded(bool notBelowZero, double before, double lo, double hi) {
    const double rounding = 2.0 * kUnit * std::max(std::fabs(lo), std::fabs(hi)) * (1.0 + 16.0 * kUnit);
    const double next = Down(before - rounding);
    low_ = notBelowZero ? std::max(0.0, next) : next;
    alignedTo_ = 0.0;
  }

  double low_ = 0.0;        // A = B = 0 before the first month
  double alignedTo_ = 0.0;  // low_ is a multiple of twice this spacing
};

// Adding any x with |x| below this to s gives s again.
double QuarterUlp(double s) {
  if (!std::isfinite(s) || !(std::fabs(s) >= 0x1p-900)) {
    return 0.0;
  }
  return std::ldexp(1.0, std::ilogb(s) - 54);
}

}  // namespace

CashFlowPresentValues::CashFlowPresentValues(const double* outlays, const double* returns, std::size_t n)
    : outlays_(outlays), returns_(returns), n_(n) {
  tails_.resize(n / kCheckpoint + 1, Tail{0.0, 0.0});
  Tail tail{0.0, 0.0};
  for (std::size_t i = n; i-- > 0;) {
    const double outlay = outlays[i];
    const double ret = returns[i];
    if (outlay != 0.0 || ret != 0.0) {  // NaN compares unequal and counts
      ++payments_;
      hasReturns_ = hasReturns_ || ret != 0.0;
      allFinite_ = allFinite_ && std::isfinite(outlay) && std::isfinite(ret);
      maxAbsAmount_ = std::max({maxAbsAmount_, std::fabs(outlay), std::fabs(ret)});
      // Such a term makes every sum it enters NaN, +inf (A) or -inf
      // (B), whatever the rate and the other terms.
      if (std::isnan(outlay) || std::isnan(ret) || ret == std::numeric_limits<double>::infinity() ||
          outlay == -std::numeric_limits<double>::infinity()) {
        neverCrosses_ = true;
      }
      tail.outlay = std::max(tail.outlay, std::fabs(outlay));
      tail.ret = std::max(tail.ret, std::fabs(ret));
    }
    if (shortfallEnd_ == 0 && ret < outlay) {
      shortfallEnd_ = i + 1;
    }
    if (i % kCheckpoint == 0) {
      tails_[i / kCheckpoint] = tail;
    }
  }
}

// For a rate r >= 0 every power std::pow(1 + r, y) is at least 1 (or +inf),
// so a month whose return is at least its outlay gives a term of A at least
// its term of B (division by the same positive power is monotone), and a
// zero amount, which the sum skips, counts as adding 0. Rounded addition is
// monotone in both operands, so A >= B after such a month whenever it held
// before. From one past the last month whose return falls short on, that
// holds up to the end: A >= B after any such month proves no crossing.
std::size_t CashFlowPresentValues::CarriesFrom(double rateFrom) const {
  if (!(hasReturns_ && allFinite_ && rateFrom >= 0.0)) {
    return n_ + 1;
  }
  return shortfallEnd_;
}

// Once the terms still to come are all below a quarter unit in the last place
// of both running sums, they cannot change them: the loop stops there. Every
// later power is at least the current one (x >= 1, rising exponents), up to
// the error of std::pow.
PresentValues CashFlowPresentValues::At(double rate) const {
  const double base = 1.0 + rate;
  const bool mayCut = allFinite_ && base > 1.0;
  double a = 0.0;
  double b = 0.0;
  double power = 1.0;
  for (std::size_t i = 0; i < n_; ++i) {
    const double outlay = outlays_[i];
    const double ret = returns_[i];
    if (outlay != 0.0 || ret != 0.0) {
      // std::pow(1, y) is exactly 1.
      power = base == 1.0 ? 1.0 : std::pow(base, static_cast<double>(i) / 12.0);
      if (outlay != 0.0) {
        b += outlay / power;
      }
      if (ret != 0.0) {
        a += ret / power;
      }
    }
    if (mayCut && (i + 1) % kCheckpoint == 0 && i + 1 < n_) {
      const Tail& tail = tails_[(i + 1) / kCheckpoint];
      const double lowest = power * (1.0 - (2.0 * kPowError + 4.0) * kUnit);
      const bool aSettled = tail.ret == 0.0 || tail.ret / lowest < QuarterUlp(a);
      const bool bSettled = tail.outlay == 0.0 || tail.outlay / lowest < QuarterUlp(b);
      if (aSettled && bSettled) {
        break;
      }
    }
  }
  return {hasReturns_ ? a : kStartPresentValueReturns, b};
}

// Two bounds; the stretch is clear when either holds.
//
// Net bound: the exact difference of the present values is a sum of monthly
// net amounts (return - outlay) / x^y, each monotone in x, so it is bounded
// from below at the ends of the stretch. The computed A and B lie within a
// rounding margin of their exact values (summation, division, std::pow, and an
// absolute share for underflow and overflowed powers); when the lower bound of
// the exact difference exceeds all margins, the computed A is above B. A tail
// of the stream too small to matter is bounded as a whole.
//
// Monotone bound, for gaps down in the rounding noise: each computed term
// amount / std::pow(1 + r, y) lies between the amount times the reciprocal of
// a bound of the power from above and from below; rounding is monotone, so
// those products bound the computed term. Rounded addition is monotone in both
// operands too, so summing the term bounds in the same order bounds the
// computed sum: A from below, B from above. When the lower bound of A is not
// below the upper bound of B, A < B cannot happen. No rounding margin is
// needed, but A and B are bounded at opposite ends of the stretch.
StretchBound CashFlowPresentValues::Bound(double rateFrom, double rateTo, BoundOrder order) const {
  StretchBound bound;
  if (CarriesFrom(rateFrom) == 0) {
    // A = B = 0 before the first month, and no month falls short.
    bound.clear = true;
    bound.gapEstimate = std::numeric_limits<double>::quiet_NaN();
    return bound;
  }
  const bool netUsable = hasReturns_ && allFinite_;
  if (order == BoundOrder::MonotoneFirst) {
    StretchBound monotone = MonotoneBound(rateFrom, rateTo);
    if (monotone.clear || !netUsable || !NetBound(rateFrom, rateTo, bound) || !bound.clear) {
      return monotone;
    }
    return bound;
  }
  if (netUsable && NetBound(rateFrom, rateTo, bound)) {
    return bound;
  }
  StretchBound monotone = MonotoneBound(rateFrom, rateTo);
  monotone.byMonotone = true;
  return monotone;
}

// What the rounding of the scan's sums over `terms` payments (and of the
// net bound itself) can add to or take from A - B, where the terms' bounds
// add up to magnitude.
double CashFlowPresentValues::NetMargin(double terms, double magnitude) const {
  return 2.0 * (2.0 * terms + kPowError + 8.0) * kUnit * magnitude + terms * (maxAbsAmount_ + 1.0) * 0x1p-1000;
}

// Whether the net bound settles the stretch (clear, or so far from clear
// that the monotone bound cannot help either).
bool CashFlowPresentValues::NetBound(double rateFrom, double rateTo, StretchBound& bound) const {
  PowerChain from(1.0 + rateFrom);
  PowerChain to(1.0 + rateTo);
  const std::size_t carries = CarriesFrom(rateFrom);
  double netLow = 0.0;
  double magnitude = 0.0;
  double estimate = 0.0;
  double terms = 0.0;
  bool clearEarly = false;  // A > B after a month from which on it carries
  for (std::size_t i = 0; i < n_; ++i) {
    const double outlay = outlays_[i];
    const double ret = returns_[i];
    if (outlay != 0.0 || ret != 0.0) {
      const double exponent = static_cast<double>(i) / 12.0;
      from.MoveTo(i, exponent);
      to.MoveTo(i, exponent);
      const Reciprocals w = ReciprocalBounds(from, to, exponent);
      const double net = ret - outlay;
      netLow += net > 0.0 ? net * w.ofUpper : net * w.ofLower;
      magnitude += (std::fabs(ret) + std::fabs(outlay)) * w.ofLower;
      estimate += net * w.ofUpper;
      terms += 1.0;
      // The sums so far are those of the stream cut after month i, so the
      // margin of that stream proves A > B there; the loop goes on only
      // for the estimate.
      clearEarly = clearEarly || (i + 1 >= carries && magnitude < DBL_MAX / 8.0 && netLow > NetMargin(terms, magnitude));
    }
    if ((i + 1) % kCheckpoint == 0 && i + 1 < n_) {
      // Each later term is at most the tail's largest amounts over the
      // current lower power bound (the powers only grow).
      const Tail& t = tails_[(i + 1) / kCheckpoint];
      const double reciprocal = 1.0 / from.Lower();
      const double tail = static_cast<double>(n_ - i - 1) * (t.ret + t.outlay) * reciprocal * (1.0 + 0x1p-20);
      if (tail <= 0x1p-10 * std::fabs(netLow)) {
        netLow -= tail;
        magnitude += tail;
        break;
      }
    }
  }
  bound.gapEstimate = estimate;
  if (clearEarly) {
    bound.clear = true;
    return true;
  }
  if (!(magnitude < DBL_MAX / 8.0)) {
    return false;
  }
  const double margin = NetMargin(static_cast<double>(payments_), magnitude);
  if (netLow > margin) {
    bound.clear = true;
    return true;
  }
  return !(netLow > -margin);
}

StretchBound CashFlowPresentValues::MonotoneBound(double rateFrom, double rateTo) const {
  PowerChain from(1.0 + rateFrom);
  PowerChain to(1.0 + rateTo);
  double aLow = 0.0;
  double aHigh = 0.0;
  double bLow = 0.0;
  double bHigh = 0.0;
  double aEstimate = 0.0;
  double bEstimate = 0.0;
  const std::size_t carries = CarriesFrom(rateFrom);
  DifferenceBound difference;
  bool clearEarly = false;  // A >= B after a month from which on it carries
  for (std::size_t i = 0; i < n_; ++i) {
    const double outlay = outlays_[i];
    const double ret = returns_[i];
    if (outlay == 0.0 && ret == 0.0) {
      continue;
    }
    const double exponent = static_cast<double>(i) / 12.0;
    from.MoveTo(i, exponent);
    to.MoveTo(i, exponent);
    const Reciprocals w = ReciprocalBounds(from, to, exponent);
    const double aLo = ret > 0.0 ? ret * w.ofUpper : ret * w.ofLower;
    const double aHi = ret > 0.0 ? ret * w.ofLower : ret * w.ofUpper;
    const double bLo = outlay > 0.0 ? outlay * w.ofUpper : outlay * w.ofLower;
    const double bHi = outlay > 0.0 ? outlay * w.ofLower : outlay * w.ofUpper;
    if (carries <= n_ && difference.Tracking()) {
      if (ret == outlay) {
        difference.EqualMonth(aLo, aHi, aLow, aHigh, bLow, bHigh);
      } else {
        // a - b = ret / P - outlay / P for the one computed power P of the
        // rate: the net amount over P, less the rounding of both divisions.
        const double net = Down(ret - outlay);
        const double netTerm = Down(net > 0.0 ? net * w.ofUpper : net * w.ofLower);
        const double divisions =
            2.0 * kUnit * (std::fabs(ret) + std::fabs(outlay)) * w.ofLower * (1.0 + 16.0 * kUnit);
        difference.OtherMonth(ret >= outlay, Down(netTerm - divisions), aLo, aHi, bLo, bHi, aLow, aHigh, bLow,
                              bHigh);
      }
    }
    if (ret != 0.0) {
      aLow += aLo;
      aHigh += aHi;
      aEstimate += ret * w.ofUpper;
    }
    if (outlay != 0.0) {
      bLow += bLo;
      bHigh += bHi;
      bEstimate += outlay * w.ofUpper;
    }
    // The partial sums bound those of the scan after month i.
    clearEarly = clearEarly || (i + 1 >= carries && (aLow >= bHigh || difference.NotBelowZero()));
  }
  if (!hasReturns_) {
    aLow = kStartPresentValueReturns;
    aEstimate = kStartPresentValueReturns;
  }
  return {clearEarly || aLow >= bHigh, aEstimate - bEstimate, true};
}

bool MonthlyStreamStop::StopsAt(double rate) {
  last_ = flow_.At(rate);
  if (last_.Crossed()) return true;
  if (movedOn_) movedOn_(last_.Gap());
  return false;
}

bool MonthlyStreamStop::ProvenClear(double from, double to) {
  const StretchBound bound =
      flow_.Bound(from, to, monotoneFirst_ ? BoundOrder::MonotoneFirst : BoundOrder::NetFirst);
  if (bound.clear) monotoneFirst_ = bound.byMonotone;
  if (bound.clear && movedOn_ && !std::isnan(bound.gapEstimate)) movedOn_(bound.gapEstimate);
  return bound.clear;
}

}  // namespace fa3
