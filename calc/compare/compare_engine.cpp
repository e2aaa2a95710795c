#include "calc/compare/compare_engine.h"

#include <algorithm>

#include "common/annuity_formulas.h"

namespace fa3 {
namespace {

// Written so that a value that is not a number fails too.
bool VolumePlausible(double v) { return v > 0.0 && v <= 10000000.0; }
bool RatePlausible(double r) { return r > 0.0 && r < 25.0; }

void CheckOffer(int k, const Offer& o, std::vector<Finding>& findings) {
  if (!(o.payoutRate >= 80.0 && o.payoutRate <= 100.0)) findings.push_back({k, Problem::PayoutOutOfRange});
  if (!RatePlausible(o.nominalRate)) findings.push_back({k, Problem::NominalOutOfRange});
  if (!(o.repayment >= 0.0 && o.repayment <= 10.0)) findings.push_back({k, Problem::RepaymentOutOfRange});
  if (!(o.fixedYears >= 1 && o.fixedYears <= 25)) findings.push_back({k, Problem::FixedYearsOutOfRange});
}

}  // namespace

MonthRun RunToDebtFree(double volume, double monthlyRate, double nominalRate, int32_t fixedMonths,
                       std::optional<double> followUpRate) {
  MonthRun run;
  double debt = volume;
  run.course.push_back(debt);
  const int32_t last = followUpRate ? kLongestFollowedMonths : std::min(fixedMonths, kLongestFollowedMonths);
  for (int32_t m = 1; m <= last; ++m) {
    const bool fixed = m <= fixedMonths;
    const double interest = ((fixed ? nominalRate : *followUpRate) / 12 / 100) * debt;
    if (m == fixedMonths + 1 && monthlyRate <= interest) {
      run.debtFree = DebtFree::Never;
      return run;
    }
    if (fixed) run.fixedInterest += interest;
    run.totalInterest += interest;
    if (monthlyRate >= debt + interest) {
      run.debtFree = DebtFree::Repaid;
      run.months = m;
      run.course.push_back(0.0);
      return run;
    }
    debt = debt - (monthlyRate - interest);
    run.course.push_back(debt);
  }
  run.debtFree = followUpRate ? DebtFree::NotWithinLimit : DebtFree::Unknown;
  return run;
}

CompareResults CompareOffers(const CompareInputs& in) {
  CompareResults out;
  out.volumePlausible = VolumePlausible(in.volume);
  out.followUpPlausible = RatePlausible(in.followUpRate);
  if (!out.volumePlausible) out.findings.push_back({-1, Problem::VolumeOutOfRange});
  if (!out.followUpPlausible) out.findings.push_back({-1, Problem::FollowUpOutOfRange});
  bool anyUsed = false;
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
    r.residualDebt = ComputeResidualDebt(in.volume, o.nominalRate, r.monthlyRate, o.fixedYears);
    r.effectiveRate = ComputeEffectiveRate(o.payoutRate, o.nominalRate, o.repayment, o.fixedYears);
    r.disagio = in.volume * (100 - o.payoutRate) / 100;
    r.run = RunToDebtFree(in.volume, r.monthlyRate, o.nominalRate, 12 * o.fixedYears,
                          out.followUpPlausible ? std::optional<double>(in.followUpRate) : std::nullopt);
    r.totalCost = r.run.totalInterest + r.disagio;
  }
  if (!anyUsed) out.findings.push_back({-1, Problem::NoOffer});
  // Without a usable follow-up rate most costs are unknown: no offer is called the cheapest.
  if (out.volumePlausible && out.followUpPlausible)
    for (int k = 0; k < kOfferCount; ++k) {
      const OfferOutcome& r = out.offers[k];
      if (!r.plausible || r.run.debtFree != DebtFree::Repaid) continue;
      if (out.cheapest < 0 || r.totalCost < out.offers[out.cheapest].totalCost) out.cheapest = k;
    }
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
      case Problem::NoOffer:
        text += "Kein Angebot: bitte mindestens einen Jahresnominalzins eintragen";
        break;
    }
  }
  return text;
}

std::string DebtFreeText(int32_t months) {
  return std::to_string(months / 12) + " Jahre " + std::to_string(months % 12) + " Monate";
}

}  // namespace fa3
