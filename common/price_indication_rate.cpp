#include "common/price_indication_rate.h"

#include <cmath>
#include <cstdio>

#include "common/number_text.h"

namespace fa3 {

double& DatedFlows::At(int month) {
  const auto index = static_cast<std::size_t>(month < 0 ? 0 : month);
  if (index >= net_.size()) net_.resize(index + 1, 0.0);
  return net_[index];
}

namespace {

// Present value at month 0 of the net flows at the annual rate r, by Horner's
// rule over the monthly discount factor.
double PresentValue(const std::vector<double>& net, double r) {
  const double v = std::pow(1.0 + r, -1.0 / 12.0);
  double acc = 0.0;
  for (auto it = net.rbegin(); it != net.rend(); ++it) acc = acc * v + *it;
  return acc;
}

constexpr double kHighest = 10.0;  // 1000 %
constexpr double kWidth = 1e-12;

// The grid the first sign change is looked for on: fine where effective rates
// of loans lie, coarser above.
double NextTrial(double r) { return r < 1.0 ? r + 0.0025 : r * 1.02; }

}  // namespace

std::optional<double> PriceIndicationRate(const DatedFlows& flows) {
  const auto& net = flows.ByMonth();
  double atZero = 0.0, scale = 0.0;
  for (double x : net) {
    atZero += x;
    scale += std::fabs(x);
  }
  if (!std::isfinite(atZero) || scale == 0.0) return std::nullopt;
  // Interest-free flows that repay exactly what was received, give or take
  // the rounding of the sums.
  if (std::fabs(atZero) <= 1e-12 * scale) return 0.0;
  if (atZero > 0.0) return std::nullopt;

  double lo = 0.0, hi = 0.0;
  for (double r = NextTrial(0.0);; r = NextTrial(r)) {
    if (r > kHighest) return std::nullopt;
    if (PresentValue(net, r) >= 0.0) {
      hi = r;
      break;
    }
    lo = r;
  }
  while (hi - lo > kWidth) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (PresentValue(net, mid) >= 0.0 ? hi : lo) = mid;
  }
  return lo + (hi - lo) / 2;
}

std::string PercentHalfUp(double percent) {
  if (!std::isfinite(percent)) return "?";
  const double hundredths = std::floor(std::fabs(percent) * 100.0 + 0.5);
  // Beyond the whole numbers a double holds exactly there is no half to round.
  if (!(hundredths < 0x1p53)) return FormatResult("%.2f", percent);
  const auto n = static_cast<long long>(hundredths);
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", percent < 0 && n != 0 ? "-" : "", n / 100, n % 100);
  return text;
}

}  // namespace fa3
