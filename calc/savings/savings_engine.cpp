/*
 * Calculates a savings plan's interest and final capital by one of three methods. CalculateSavings
 * first checks the list choices and the term, then hands over to Yearly, Reinvested or PaidOut,
 * and finally rejects results that are not finite. The checks come first because the choices are
 * cast to enums and the term sets the number of loop steps. A term of 0 returns the start capital
 * without interest.
 */
#include "calc/savings/savings_engine.h"

#include <cmath>

namespace fa3 {
namespace {

// At 5 % the bank factor is 1 + 5/36000 a day, which compounds to about 5.127 % over 360 days; the
// exact factor compounds to 5 %.
double DayFactor(RateConvention a, double p) {
  return a == RateConvention::Bank ? 1.0 + p / 36000.0 : std::pow(1.0 + p / 100.0, 1.0 / 360.0);
}

// At 6 % the bank factor is 1.005 and the exact one about 1.004868. Below -100 % the exact root is
// no number, which CalculateSavings catches at the end.
double MonthFactor(RateConvention a, double p) {
  return a == RateConvention::Bank ? 1.0 + p / 1200.0 : std::pow(1.0 + p / 100.0, 1.0 / 12.0);
}

// Each payment earns interest from the beginning of its month to the end of
// the term; interest on interest within the period's factor.
SavingsResult Reinvested(const SavingsInputs& in, RateConvention a, Crediting b) {
  const double K = in.startCapital, R = in.monthlyPayment;
  const std::int32_t n = in.termMonths;
  const bool daily = b == Crediting::Daily;
  const double f = daily ? DayFactor(a, in.annualRate) : MonthFactor(a, in.annualRate);
  const auto periods = [daily](std::int32_t months) { return daily ? 30.0 * months : static_cast<double>(months); };
  double acc = 0.0;
  // Here i is the number of months a payment still earns, so i = n is the first payment. With 100
  // a month, factor 1.005 and two months this adds 0.50 and 1.0025.
  for (std::int32_t i = 1; i <= n; ++i) acc += R * std::pow(f, periods(i)) - R;
  SavingsResult r;
  r.interest = K * std::pow(f, periods(n)) - K + acc;
  r.finalCapital = n * R + K + r.interest;
  return r;
}

// Interest of every month is paid out; the balance earns only its own.
SavingsResult PaidOut(const SavingsInputs& in, RateConvention a, Crediting b) {
  const double g = b == Crediting::Daily ? std::pow(DayFactor(a, in.annualRate), 30.0) : MonthFactor(a, in.annualRate);
  double balance = in.startCapital, acc = 0.0;
  for (std::int32_t i = 1; i <= in.termMonths; ++i) {
    balance = balance + in.monthlyPayment;
    // The interest never enters the balance. From 1000 with 100 a month at 1.005, two months earn
    // 5.50 and 6.00; Reinvested would give 11.5275 instead of 11.50.
    acc = acc + (balance * g - balance);
  }
  SavingsResult r;
  r.interest = acc;
  r.finalCapital = in.termMonths * in.monthlyPayment + in.startCapital + acc;
  return r;
}

// At every twelfth month the whole balance earns a full year.
SavingsResult Yearly(const SavingsInputs& in, InterestUse c) {
  SavingsResult r;
  if (in.termMonths % 12 != 0) {
    r.verdict = SavingsVerdict::NotWholeYears;
    return r;
  }
  const double y = 1.0 + in.annualRate / 100.0;
  const double paidIn = in.termMonths * in.monthlyPayment + in.startCapital;
  double balance = in.startCapital, acc = 0.0;
  int month = 0;
  for (std::int32_t i = 1; i <= in.termMonths; ++i) {
    balance = balance + in.monthlyPayment;
    // With 1000 at the start, 100 a month and 6 %, the balance after twelve payments is 2200 and
    // the year earns 132.
    if (++month == 12) {
      month = 0;
      if (c == InterestUse::Reinvested)
        balance = balance * y;
      else
        acc = acc + (balance * y - balance);
    }
  }
  if (c == InterestUse::Reinvested) {
    r.finalCapital = balance;
    r.interest = balance - paidIn;
  } else {
    r.interest = acc;
    r.finalCapital = paidIn + acc;
  }
  return r;
}

}  // namespace

SavingsResult CalculateSavings(const SavingsInputs& in) {
  SavingsResult r;
  const bool chosen = in.convention >= 0 && in.convention <= 1 && in.crediting >= 0 && in.crediting <= 2 &&
                      in.interestUse >= 0 && in.interestUse <= 1;
  if (!chosen) {
    r.verdict = SavingsVerdict::NoChoice;
    return r;
  }
  if (in.termMonths > kMaxSavingsTermMonths) {
    r.verdict = SavingsVerdict::TermTooLong;
    return r;
  }
  const auto a = static_cast<RateConvention>(in.convention);
  const auto b = static_cast<Crediting>(in.crediting);
  const auto c = static_cast<InterestUse>(in.interestUse);
  // Yearly takes no rate convention, as it works with the plain annual factor.
  if (b == Crediting::Yearly)
    r = Yearly(in, c);
  else
    r = c == InterestUse::Reinvested ? Reinvested(in, a, b) : PaidOut(in, a, b);
  if (!std::isfinite(r.finalCapital) || !std::isfinite(r.interest)) {
    // Clears both figures, so a caller never gets one usable number beside an invalid one.
    r = {};
    r.verdict = SavingsVerdict::NotComputable;
  }
  return r;
}

}  // namespace fa3
