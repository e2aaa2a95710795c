#include "calc/savings/life_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/rate_search/exact_search.h"
#include "common/rate_search/trial_rate_grid.h"

namespace fa3 {
namespace {

// The scan stops where the value exceeds the payout or is no number. A
// stretch of factors [qa, qb] is bounded from a cheap evaluation: per year,
// sum of q^j over its twelve months = q^(12(y-1)) * (q + ... + q^12), then
// Horner over the years in q^12. Premiums above and below zero are bounded
// apart, each part rises with q.
class PremiumValueStop : public StopTest {
 public:
  PremiumValueStop(const std::vector<double>& premiums, double payout) : premiums_(premiums), payout_(payout) {
    hasNegative_ = std::any_of(premiums.begin(), premiums.end(), [](double p) { return p < 0.0; });
  }

  bool StopsAt(double q) override {
    last_ = PremiumValue(premiums_, q);
    return last_ > payout_ || std::isnan(last_);
  }

  // True when no factor of the stretch can give a value above the payout,
  // nor one that is no number.
  bool ProvenClear(double qa, double qb) override {
    const double months = 12.0 * static_cast<double>(premiums_.size());
    if (!std::isfinite(std::pow(qb, months))) return false;
    const Parts b = At(qb);
    const double abs = b.positive + b.negative;
    if (!(abs < kHuge)) return false;
    const double negativeLow = hasNegative_ ? At(qa).negative : 0.0;
    const double upper = b.positive - negativeLow + kMargin * abs;
    return upper <= payout_;
  }

  // The value at the point stopped at.
  double Last() const { return last_; }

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
  double payout_;
  bool hasNegative_ = false;
  double last_ = 0.0;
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
  PremiumValueStop stop(premiums, payout);
  ExactSearch search(stop);
  const bool stopped = search.FindStop(grid, FirstIndexAtLeast(kLifeFactorStart, kLifeFactorStep, limit));
  s.evaluations = search.Work().evaluations;
  s.boundEvaluations = search.Work().bounds;
  s.found = stopped && stop.Last() > payout;
  if (stopped) grid.Step();  // the scan adds the step after the value
  s.passes = grid.Index();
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
