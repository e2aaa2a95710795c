/*
 * Finds the one yearly rate at which changing yearly payments plus 100 at the end are worth 100
 * today. ParYieldScan describes the search and FindParYield runs it. The formula stands there
 * twice, as presentValue and as base with terms, and both have to change together.
 */
#include "calc/securities/par_yield.h"

#include <cmath>
#include <vector>

namespace fa3 {

YieldScan ParYieldScan(const double* rates, int years) {
  // The lambda below holds its own copy of these rates, so the scan may outlive the caller's
  // array, which must have at least `years` entries.
  const std::vector<double> r(rates, rates + years);
  YieldScan scan;
  scan.start = 0.0;
  scan.step = kParRateStep;
  scan.target = 100.0;
  scan.limit = kParRateLimit;
  scan.presentValue = [r, years](double x) {
    const double q = 1.0 + x / 100.0;
    double pv = 0.0;
    for (int i = 1; i <= years; ++i) pv += r[i - 1] / std::pow(q, i);
    return pv + 100.0 / std::pow(q, years);
  };
  scan.base = [](double x) { return 1.0 + x / 100.0; };
  for (int i = 1; i <= years; ++i) scan.terms.push_back({r[i - 1], i});
  scan.terms.push_back({100.0, years});
  return scan;
}

ParYield FindParYield(const double* rates, int years) {
  const ScanOutcome out = SearchYield(ParYieldScan(rates, years));
  return {out.found, out.nextTrial};
}

}  // namespace fa3
