#include "calc/compare/compare_engine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/annuity_formulas.h"
#include "common/number_text.h"
#include "common/price_indication_rate.h"

namespace fa3 {
namespace {

// Written so that a value that is not a number fails too.
bool VolumePlausible(double v) { return v > 0.0 && v <= 10000000.0; }
bool RatePlausible(double r) { return r > 0.0 && r < 25.0; }

// Adds one finding per field out of range, so an offer can get several. The ranges are tested
// negated: a comparison with a value that is not a number is false, and the negation turns that
// into a finding.
void CheckOffer(int k, const Offer& o, std::vector<Finding>& findings) {
  if (!(o.payoutRate >= 80.0 && o.payoutRate <= 100.0)) findings.push_back({k, Problem::PayoutOutOfRange});
  if (!RatePlausible(o.nominalRate)) findings.push_back({k, Problem::NominalOutOfRange});
  if (!(o.repayment >= 0.0 && o.repayment <= 10.0)) findings.push_back({k, Problem::RepaymentOutOfRange});
  if (!(o.fixedYears >= 1 && o.fixedYears <= 25)) findings.push_back({k, Problem::FixedYearsOutOfRange});
  // There is no practical upper limit; the bound of 1e300 is there to turn away infinity.
  if (!(o.specialRepayment >= 0.0 && o.specialRepayment < 1e300))
    findings.push_back({k, Problem::SpecialRepaymentOutOfRange});
  // Optional: an offer without a repayment for the follow-up period passes, and the value is read
  // only after the test that it exists.
  if (o.followUpRepayment && !(*o.followUpRepayment >= 0.0 && *o.followUpRepayment <= 10.0))
    findings.push_back({k, Problem::FollowUpRepaymentOutOfRange});
}

// Where the fixed period leaves the loan. It does not depend on the
// follow-up rate, so the search over follow-up rates runs it once.
struct FixedPeriod {
  double debt = 0.0;
  double fixedInterest = 0.0;
  bool repaid = false;
  int32_t months = 0;  // the month of repayment when repaid
};

// With `payments`, what the borrower pays in each month is booked there.
FixedPeriod RunFixedPeriod(const LoanTerms& t, std::vector<double>* course, DatedFlows* payments = nullptr) {
  FixedPeriod f;
  f.debt = t.volume;
  const int32_t last = std::min(t.fixedMonths, kLongestFollowedMonths);
  for (int32_t m = 1; m <= last; ++m) {
    const double interest = (t.nominalRate / 12 / 100) * f.debt;
    f.fixedInterest += interest;
    if (t.monthlyRate >= f.debt + interest) {
      f.repaid = true;
      f.months = m;
      // The last payment is the debt and its interest.
      if (payments) payments->Pay(m, f.debt + interest);
      f.debt = 0.0;
      if (course) course->push_back(0.0);
      return f;
    }
    f.debt = f.debt - (t.monthlyRate - interest);
    if (payments) payments->Pay(m, t.monthlyRate);
    // The year's special repayment, at most the debt left.
    if (m % 12 == 0 && t.specialRepayment > 0.0) {
      const double special = std::min(t.specialRepayment, f.debt);
      if (payments) payments->Pay(m, special);
      f.debt -= special;
      if (f.debt <= 0.0) {
        f.repaid = true;
        f.months = m;
        f.debt = 0.0;
        if (course) course->push_back(0.0);
        return f;
      }
    }
    if (course) course->push_back(f.debt);
  }
  return f;
}

// Yearly percentages of the debt at the end of the fixed period, hence 12 · 100 = 1200: a debt of
// 120000 at 6 % with 2 % repayment gives 120000 · 8 / 1200 = 800 a month. Without an agreed
// repayment the old payment goes on.
double FollowUpPayment(const LoanTerms& t, double debt, double followUpRate) {
  return t.followUpRepayment ? debt * (followUpRate + *t.followUpRepayment) / 1200 : t.monthlyRate;
}

// The defaults describe a run that reaches the month limit; RunFollowUp changes them only when it
// learns more.
struct FollowUp {
  DebtFree debtFree = DebtFree::NotWithinLimit;
  int32_t months = 0;
  double totalInterest = 0.0;
};

// The months after the fixed period, the interest summed on from the fixed
// period's. Allocates nothing without a course.
FollowUp RunFollowUp(const LoanTerms& t, const FixedPeriod& f, double followUpRate, double payment,
                     std::vector<double>* course) {
  FollowUp out;
  out.totalInterest = f.fixedInterest;
  double debt = f.debt;
  for (int32_t m = t.fixedMonths + 1; m <= kLongestFollowedMonths; ++m) {
    const double interest = (followUpRate / 12 / 100) * debt;
    if (m == t.fixedMonths + 1 && CoversOnlyInterest(payment, interest)) {
      out.debtFree = DebtFree::Never;
      return out;
    }
    out.totalInterest += interest;
    if (payment >= debt + interest) {
      out.debtFree = DebtFree::Repaid;
      out.months = m;
      if (course) course->push_back(0.0);
      return out;
    }
    debt = debt - (payment - interest);
    if (course) course->push_back(debt);
  }
  return out;
}

// What "Gesamtkosten" shows, in whole cents: offers are told apart by the
// figure the user reads, not by a difference below it.
long long ShownCents(double amount) {
  std::string text = FormatResult("%.2f", amount);
  std::erase(text, '.');
  long long cents = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cents);
  return error == std::errc() && end == text.data() + text.size() ? cents : std::numeric_limits<long long>::max();
}

// Whether `cost` makes an offer the new cheapest against `best`: lower in the
// shown cents, so that of costs that show the same the left offer keeps the mark.
bool CheaperOnTheCents(double cost, double best) { return ShownCents(cost) < ShownCents(best); }

// The follow-up rate k/100 %, the same number wherever it is tried.
double FollowUpRateOfStep(int k) { return k / 100.0; }

// Every used and plausible offer run at every follow-up rate of the grid:
// which offer is the cheapest at each, and the chart's points.
void ScanFollowUpRates(const std::array<LoanTerms, kOfferCount>& terms, CompareResults& out) {
  std::array<FixedPeriod, kOfferCount> fixed{};
  std::array<bool, kOfferCount> scanned{};
  for (int k = 0; k < kOfferCount; ++k) {
    scanned[k] = out.offers[k].used && out.offers[k].plausible;
    if (!scanned[k]) continue;
    fixed[k] = RunFixedPeriod(terms[k], nullptr);
    out.offers[k].costByFollowUp.reserve(kFollowUpSteps / kFollowUpChartEvery);
  }
  std::array<int8_t, kFollowUpSteps + 1> cheapest{};
  for (int step = 1; step <= kFollowUpSteps; ++step) {
    const double rate = FollowUpRateOfStep(step);
    int best = -1;
    double bestCost = 0.0;
    for (int k = 0; k < kOfferCount; ++k) {
      if (!scanned[k]) continue;
      double interest = fixed[k].fixedInterest;
      if (!fixed[k].repaid) {
        const FollowUp f = RunFollowUp(terms[k], fixed[k], rate, FollowUpPayment(terms[k], fixed[k].debt, rate), nullptr);
        if (f.debtFree != DebtFree::Repaid) continue;
        interest = f.totalInterest;
      }
      const double cost = interest + out.offers[k].disagio;
      if (step % kFollowUpChartEvery == 0) out.offers[k].costByFollowUp.emplace_back(rate, cost);
      if (best < 0 || CheaperOnTheCents(cost, bestCost)) {
        best = k;
        bestCost = cost;
      }
    }
    cheapest[step] = static_cast<int8_t>(best);
  }
  for (int step = 1; step <= kFollowUpSteps; ++step) {
    const int k = cheapest[step];
    if (k < 0) continue;
    std::vector<RateRun>& runs = out.offers[k].cheapestAt;
    if (!runs.empty() && runs.back().to == step - 1)
      runs.back().to = step;
    else
      runs.push_back({step, step});
  }
}

}  // namespace

MonthRun RunToDebtFree(const LoanTerms& terms, std::optional<double> followUpRate) {
  MonthRun run;
  // The volume goes in first, so that course[m] is the debt after month m.
  run.course.push_back(terms.volume);
  const FixedPeriod f = RunFixedPeriod(terms, &run.course);
  run.fixedInterest = f.fixedInterest;
  run.totalInterest = f.fixedInterest;
  run.debtAfterFixed = f.debt;
  if (f.repaid) {
    run.debtFree = DebtFree::Repaid;
    run.months = f.months;
    return run;
  }
  // With the payment kept, its amount is known even without a follow-up rate; with an agreed
  // repayment it would depend on that rate and stays empty.
  if (!followUpRate) {
    if (!terms.followUpRepayment) run.followUpPayment = terms.monthlyRate;
    run.debtFree = DebtFree::Unknown;
    return run;
  }
  const double payment = FollowUpPayment(terms, f.debt, *followUpRate);
  run.followUpPayment = payment;
  const FollowUp up = RunFollowUp(terms, f, *followUpRate, payment, &run.course);
  run.debtFree = up.debtFree;
  run.months = up.months;
  run.totalInterest = up.totalInterest;
  return run;
}

MonthRun RunToDebtFree(double volume, double monthlyRate, double nominalRate, int32_t fixedMonths,
                       std::optional<double> followUpRate) {
  return RunToDebtFree(LoanTerms{volume, monthlyRate, nominalRate, fixedMonths, 0.0, std::nullopt}, followUpRate);
}

std::optional<double> QuotedEffectiveRate(double payout, const LoanTerms& terms) {
  // The bank quotes the offer as agreed: no special repayments, and the
  // debt left at the end of the fixed period counts as paid then.
  LoanTerms quoted = terms;
  quoted.specialRepayment = 0.0;
  quoted.followUpRepayment.reset();
  DatedFlows flows;
  flows.Receive(0, payout);
  const FixedPeriod plain = RunFixedPeriod(quoted, nullptr, &flows);
  if (!plain.repaid) flows.Pay(quoted.fixedMonths, plain.debt);
  const auto rate = PriceIndicationRate(flows);
  if (!rate) return std::nullopt;
  return *rate * 100;
}

CompareResults CompareOffers(const CompareInputs& in) {
  CompareResults out;
  out.volumePlausible = VolumePlausible(in.volume);
  out.followUpPlausible = RatePlausible(in.followUpRate);
  if (!out.volumePlausible) out.findings.push_back({-1, Problem::VolumeOutOfRange});
  if (!out.followUpPlausible) out.findings.push_back({-1, Problem::FollowUpOutOfRange});
  bool anyUsed = false;
  std::array<LoanTerms, kOfferCount> terms{};
  for (int k = 0; k < kOfferCount; ++k) {
    if (!in.offers[k]) continue;
    anyUsed = true;
    const Offer& o = *in.offers[k];
    OfferOutcome& r = out.offers[k];
    r.used = true;
    const size_t before = out.findings.size();
    CheckOffer(k, o, out.findings);
    r.plausible = out.volumePlausible && out.findings.size() == before;
    if (!r.plausible) continue;
    r.monthlyRate = ComputeMonthlyRate(in.volume, o.nominalRate, o.repayment);
    r.disagio = in.volume * (100 - o.payoutRate) / 100;
    terms[k] = LoanTerms{in.volume,           r.monthlyRate, o.nominalRate, 12 * o.fixedYears,
                         o.specialRepayment, o.followUpRepayment};
    r.run = RunToDebtFree(terms[k], out.followUpPlausible ? std::optional<double>(in.followUpRate) : std::nullopt);
    r.totalCost = r.run.totalInterest + r.disagio;
    // Special repayments leave a debt the formula does not know.
    r.residualDebt = o.specialRepayment > 0.0
                         ? r.run.debtAfterFixed
                         : ComputeResidualDebt(in.volume, o.nominalRate, r.monthlyRate, o.fixedYears);
    r.effectiveRate = QuotedEffectiveRate(in.volume * o.payoutRate / 100, terms[k]);
  }
  if (!anyUsed) out.findings.push_back({-1, Problem::NoOffer});
  // Without a usable follow-up rate most costs are unknown: no offer is called the cheapest.
  if (out.volumePlausible && out.followUpPlausible)
    for (int k = 0; k < kOfferCount; ++k) {
      const OfferOutcome& r = out.offers[k];
      if (!r.plausible || r.run.debtFree != DebtFree::Repaid) continue;
      if (out.cheapest < 0 || CheaperOnTheCents(r.totalCost, out.offers[out.cheapest].totalCost)) out.cheapest = k;
    }
  ScanFollowUpRates(terms, out);
  return out;
}

std::string PlausibilityText(const std::vector<Finding>& findings, const std::array<std::string, kOfferCount>& names) {
  if (findings.empty()) return "OK";
  std::string text;
  for (const Finding& f : findings) {
    if (!text.empty()) text += "\r\n";
    if (f.offer >= 0) text += names[f.offer] + ": ";
    switch (f.problem) {
      case Problem::VolumeOutOfRange:
        text += "Kreditvolumen außerhalb der Grenzen (über 0 bis 10000000)";
        break;
      case Problem::FollowUpOutOfRange:
        text += "Anschlusszins außerhalb der Grenzen (über 0 bis unter 25 %)";
        break;
      case Problem::PayoutOutOfRange:
        text += "Auszahlungskurs außerhalb der Grenzen (80 bis 100 %)";
        break;
      case Problem::NominalOutOfRange:
        text += "Jahresnominalzins außerhalb der Grenzen (über 0 bis unter 25 %)";
        break;
      case Problem::RepaymentOutOfRange:
        text += "Tilgung außerhalb der Grenzen (0 bis 10 %)";
        break;
      case Problem::FixedYearsOutOfRange:
        text += "Zinsbindung außerhalb der Grenzen (1 bis 25 Jahre)";
        break;
      case Problem::SpecialRepaymentOutOfRange:
        text += "Sondertilgung pro Jahr außerhalb der Grenzen (nicht unter 0)";
        break;
      case Problem::FollowUpRepaymentOutOfRange:
        text += "Tilgung nach Zinsbindung außerhalb der Grenzen (0 bis 10 %)";
        break;
      case Problem::NoOffer:
        text += "Kein Angebot: bitte mindestens einen Jahresnominalzins eintragen";
        break;
    }
  }
  return text;
}

}  // namespace fa3
