/*
 * Computes the constant monthly rate and, independently of it, names the limit that the inputs
 * exceed. The rate is calculated beyond the limits too; the caller decides whether to show it.
 */
#include "calc/credit/credit_type1_engine.h"

#include <cmath>

#include "calc/credit/credit_form_parts.h"

namespace fa3 {

double CreditType1Rate(double volume, double annualRatePercent, int termMonths) {
  const double m = std::pow(1.0 + annualRatePercent / 100.0, 1.0 / 12.0);
  // The factor over the whole term: 1000 at 12 % over 12 months gives mn = 1.12 and a rate of
  // about 88.56.
  const double mn = std::pow(m, termMonths);
  return volume * mn / (mn - 1.0) * (m - 1.0);
}

CreditType1Limit LastCreditType1Limit(double volume, double annualRatePercent, int termMonths) {
  // Later tests overwrite earlier ones: 150000 over 130 months yields Term.
  CreditType1Limit last = CreditType1Limit::None;
  if (volume > kCreditVolumeLimit) last = CreditType1Limit::Volume;
  if (termMonths > kCreditTermLimit) last = CreditType1Limit::Term;
  if (annualRatePercent > kCreditType1RateLimit) last = CreditType1Limit::Rate;
  return last;
}

}  // namespace fa3
