#include "calc/savings/life_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/trial_rate_grid.h"

namespace fa3 {
namespace {

// Bounds the scan's value over a stretch of factors [qa, qb] from a cheap
// evaluation: per year, sum of q^j over its twelve months = q^(12(y-1)) *
// (q + ... + q^12), then Horner over the years in q^12. Premiums above and
// below zero are bounded apart, each part rises with q.
class StretchBound {
 public:
  explicit StretchBound(const std::vector<double>& premiums) : premiums_(premiums) {
    hasNegative_ = std::any_of(premiums.begin(), premiums.end(), [](double p) { return p < 0.0; });
  }

  // True when no factor of the stretch can give a value above the payout,
  // nor one that is no number.
  bool Clear(double qa, double qb, double payout) const {
    const double months = 12.0 * static_cast<double>(premiums_.size());
    if (!std::isfinite(std::pow(qb, months))) return false;
    const Parts b = At(qb);
    const double abs = b.positive + b.negative;
    if (!(abs < kHuge)) return false;
    const double negativeLow = hasNegative_ ? At(qa).negative : 0.0;
    const double upper = b.positive - negativeLow + kMargin * abs;
    return upper <= payout;
  }

 private:
  // Relative error allowed for this evaluation and the scan's own rounding
  // together: both stay below 1e-10 for terms up to 10000 years.
  static constexpr double kMargin = 1e-9;
  // Below this, neither the scan's sum nor a term of it overflows.
  static constexpr double kHuge = std::numeric_limits<double>::max() / 2;

  struct Parts {
    double positive, negative;
  };

  Parts At(double q) const {
    double months = 0.0;
    for (int m = 1; m <= 12; ++m) months += std::pow(q, static_cast<double>(m));
    const double year = std::pow(q, 12.0);
    double pos = 0.0, neg = 0.0;
    for (const double p : premiums_) {
      pos = pos * year + std::max(p, 0.0);
      neg = neg * year + std::max(-p, 0.0);
    }
    return {months * pos, months * neg};
  }

  const std::vector<double>& premiums_;
  bool hasNegative_ = false;
};

}  // namespace

std::vector<double> PremiumTable(double monthlyPremium, double dynamics, std::int32_t termYears) {
  std::vector<double> table;
  const double growth = 1.0 + dynamics / 100.0;
  for (std::int32_t k = 1; k <= termYears; ++k)
    table.push_back(monthlyPremium * std::pow(growth, static_cast<double>(k - 1)));
  return table;
}

double PremiumValue(const std::vector<double>& premiums, double q) {
  const std::int64_t years = static_cast<std::int64_t>(premiums.size());
  double value = 0.0;
  for (std::int64_t j = 1; j <= 12 * years; ++j)
    value += std::pow(q, static_cast<double>(j)) * premiums[years - 1 - (j - 1) / 12];
  return value;
}

FactorSearch SearchMonthlyFactor(const std::vector<double>& premiums, double payout, double limit) {
  FactorSearch s;
  if (0.0 > payout) {  // the scan's starting value already exceeds it
    s.found = true;
    return s;
  }
  TrialRateGrid grid(kLifeFactorStart, kLifeFactorStep);
  TrialRateGrid limitAt = grid;
  limitAt.AdvanceUntilAtLeast(limit);
  const std::int64_t end = limitAt.Index();
  const StretchBound bound(premiums);
  constexpr std::int64_t kMaxWidth = std::int64_t{1} << 30;
  std::int64_t width = 16;
  while (grid.Index() < end) {
    const std::int64_t span = std::min(width, end - grid.Index());
    if (span == 1) {
      const double value = PremiumValue(premiums, grid.Rate());
      ++s.evaluations;
      grid.Step();
      if (value > payout || std::isnan(value)) {
        s.found = value > payout;
        s.passes = grid.Index();
        s.factor = grid.Rate();
        return s;
      }
      width = 2;
      continue;
    }
    TrialRateGrid last = grid;
    last.Advance(span - 1);
    ++s.boundEvaluations;
    if (bound.Clear(grid.Rate(), last.Rate(), payout)) {
      grid = last;
      grid.Step();
      width = std::min(span * 2, kMaxWidth);
    } else {
      width = span / 2;
    }
  }
  s.passes = end;
  s.factor = grid.Rate();
  return s;
}

LifeResult CalculateLife(const LifeInputs& in) {
  LifeResult r;
  const std::int32_t T = in.termYears;
  const double P = in.monthlyPremium;
  r.taxWarning = T < 12;
  if (T > kMaxLifeTermYears) {
    r.verdict = LifeVerdict::TermTooLong;
    return r;
  }
  const double growth = 1.0 + in.dynamics / 100.0;
  r.lastPremium = T > 0 ? P * std::pow(growth, static_cast<double>(T - 1)) : P;
  r.sumPremiums = 12.0 * P;
  for (std::int32_t i = 1; i < T; ++i) r.sumPremiums += 12.0 * P * std::pow(growth, static_cast<double>(i));

  if (T <= 1)
    r.verdict = LifeVerdict::TermTooShort;
  else if (!std::isfinite(r.lastPremium) || !std::isfinite(r.sumPremiums))
    r.verdict = LifeVerdict::PremiumsOverflow;
  else if (r.sumPremiums > in.payout)
    r.verdict = LifeVerdict::Loss;
  else if (P <= 0.0)
    r.verdict = LifeVerdict::NoPremium;
  else if (in.dynamics <= -100.0)
    r.verdict = LifeVerdict::PremiumsVanish;
  if (r.verdict != LifeVerdict::Ok) return r;

  const FactorSearch s = SearchMonthlyFactor(PremiumTable(P, in.dynamics, T), in.payout);
  r.passes = s.passes;
  if (!s.found) {
    r.verdict = LifeVerdict::NoYieldFound;
    return r;
  }
  r.yield = (std::pow(s.factor, 12.0) - 1.0) * 100.0;
  return r;
}

}  // namespace fa3
