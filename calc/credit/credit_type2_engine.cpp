/*
 * Charges interest on the full volume for every month, ignoring repayment, and spreads volume,
 * interest and fee evenly over the term.
 */
#include "calc/credit/credit_type2_engine.h"

#include "calc/credit/credit_form_parts.h"

namespace fa3 {

CreditType2Costs CreditType2(double volume, double monthlyRatePercent, double feePercent, int termMonths) {
  CreditType2Costs c;
  // 10000 at 0.5 % a month over 24 months costs 1200; with a 2 % fee of 200 the debt is 11400 and
  // the rate 475.
  c.interest = volume * monthlyRatePercent / 100.0 * termMonths;
  c.fee = volume * feePercent / 100.0;
  c.costs = c.interest + c.fee;
  c.totalDebt = c.costs + volume;
  // Not finite for a term of 0.
  c.rate = c.totalDebt / termMonths;
  return c;
}

CreditType2Limit LastCreditType2Limit(double volume, double monthlyRatePercent, int termMonths) {
  CreditType2Limit last = CreditType2Limit::None;
  if (volume > kCreditVolumeLimit) last = CreditType2Limit::Volume;
  if (termMonths > kCreditTermLimit) last = CreditType2Limit::Term;
  if (monthlyRatePercent > kCreditType2MonthlyRateLimit) last = CreditType2Limit::MonthlyRate;
  return last;
}

}  // namespace fa3
