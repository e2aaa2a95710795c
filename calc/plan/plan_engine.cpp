/*
 * Checks a financing plan made of several loan parts, follows each plausible part month by month
 * until it is repaid, and joins the parts into one plan. CalculatePlan gathers findings for the
 * plan and its parts and hands a part to RunPart only when neither the part nor the follow-up rate
 * has one. Total cost, debt-free month, burden and effective rate are filled only when every used
 * part ends repaid. PlanPlausibilityText then turns the findings and the gap between need and
 * payout into lines for the user. An input that is not a number stands for an empty field.
 */
#include "calc/plan/plan_engine.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "common/price_indication_rate.h"

namespace fa3 {
namespace {

// Written so that a value that is not a number fails too.
bool Within(double x, double low, double high) { return x >= low && x <= high; }
// The range test comes first and already rejects a value that is not a number. Whole values keep
// the later casts to int32_t in RunPart exact.
bool WholeWithin(double x, double low, double high) { return Within(x, low, high) && std::floor(x) == x; }

inline constexpr double kLargestAmount = 100000000.0;
inline constexpr double kLargestPrice = 1000000000.0;

// Adds every problem instead of stopping at the first, in the order in which the user will read
// them. CalculatePlan takes a part as plausible when this call added nothing.
void CheckPart(int k, const PlanPart& p, std::vector<PlanFinding>& findings) {
  auto add = [&](PlanProblem problem) { findings.push_back({k, problem}); };
  // A required field left empty is named as missing, one out of range as such.
  auto required = [&](double x, double low, double high, PlanProblem missing, PlanProblem outside, bool whole) {
    if (std::isnan(x))
      add(missing);
    else if (!(whole ? WholeWithin(x, low, high) : Within(x, low, high)))
      add(outside);
  };
  if (!(p.amount > 0.0 && p.amount <= kLargestAmount)) add(PlanProblem::AmountOutOfRange);
  // Not done with required(), whose lower bound is inclusive: a payout rate of 0 must fail.
  if (std::isnan(p.payoutRate))
    add(PlanProblem::PayoutMissing);
  else if (!(p.payoutRate > 0.0 && p.payoutRate <= 100.0))
    add(PlanProblem::PayoutOutOfRange);
  required(p.nominalRate, 0.0, 25.0, PlanProblem::RateMissing, PlanProblem::RateOutOfRange, false);
  const bool fixedOk = WholeWithin(p.fixedYears, 1.0, 40.0);
  if (p.kind == PartKind::Annuity) {
    required(p.repayment, 0.0, 10.0, PlanProblem::RepaymentMissing, PlanProblem::RepaymentOutOfRange, false);
  } else {
    required(p.termYears, 1.0, 40.0, PlanProblem::TermMissing, PlanProblem::TermOutOfRange, true);
    const bool termOk = WholeWithin(p.termYears, 1.0, 40.0);
    // The free years end before the term, and within the fixed period where that ends first.
    bool freeOk = WholeWithin(p.freeYears, 0.0, 39.0);
    // With 10 free years in a term of 10 no month would be left for repaying, and RepayingPayment
    // would divide by 0 months.
    if (freeOk && termOk) freeOk = p.freeYears < p.termYears;
    // With a term of 20 and 5 fixed years, 4 free years pass and 5 fail. RunPart thus sets the
    // first repaying payment inside the fixed period, at the nominal rate. The test is skipped
    // when term or fixed years are wrong themselves, so that one bad field does not cause a second
    // finding.
    if (freeOk && termOk && fixedOk && p.fixedYears < p.termYears) freeOk = p.freeYears < p.fixedYears;
    if (!freeOk) add(PlanProblem::FreeYearsOutOfRange);
  }
  required(p.fixedYears, 1.0, 40.0, PlanProblem::FixedYearsMissing, PlanProblem::FixedYearsOutOfRange, true);
  if (!WholeWithin(p.payoutMonth, 1.0, 120.0)) add(PlanProblem::PayoutMonthOutOfRange);
  // There is no upper limit, even infinity passes; RunPart caps the value before its cast.
  if (!(p.freeMonths >= 0.0 && std::floor(p.freeMonths) == p.freeMonths)) add(PlanProblem::FreeMonthsOutOfRange);
  if (!Within(p.commitmentRate, 0.0, 2.0)) add(PlanProblem::CommitmentRateOutOfRange);
  if (!Within(p.specialRepayment, 0.0, 1e300)) add(PlanProblem::SpecialRepaymentOutOfRange);
  // An absent follow-up repayment is allowed and has its own meaning in RunPart; a present one
  // must be in range.
  if (p.followUpRepayment && !Within(*p.followUpRepayment, 0.0, 10.0))
    add(PlanProblem::FollowUpRepaymentOutOfRange);
}

// The payment that repays `debt` in `months` equal payments at `rate` % p.a.
double RepayingPayment(double debt, double rate, int32_t months) {
  const double q = 1 + rate / 1200;
  // At a rate of 0, or one too small to change 1, the formula below would be 0 / 0; the debt is
  // then split evenly.
  if (q == 1.0) return debt / months;
  const double qN = std::pow(q, months);
  return debt * qN * (q - 1) / (qN - 1);
}

std::vector<BurdenPhase> Phases(const std::vector<double>& burden) {
  std::vector<BurdenPhase> phases;
  std::string shown;
  for (size_t m = 0; m < burden.size(); ++m) {
    const auto k = static_cast<int32_t>(m + 1);
    std::string text = FormatResult("%.2f", burden[m]);
    if (!phases.empty() && text == shown) {
      phases.back().to = k;
      continue;
    }
    phases.push_back({k, k, burden[m]});
    shown = std::move(text);
  }
  return phases;
}

}  // namespace

// Expects a part without findings and a follow-up rate j within 0 to 25. Two counts run here: u
// counts months from the payout, while o.months is indexed by plan month, so month u lies at index
// d + u - 2. Total cost and last plan month are set only when the part ends repaid.
PartOutcome RunPart(const PlanPart& p, double j) {
  PartOutcome o;
  o.used = true;
  o.plausible = true;
  const double B = p.amount;
  const double i = p.nominalRate;
  const auto d = static_cast<int32_t>(p.payoutMonth);
  // Free months may be huge or infinite, and casting such a value is undefined. The cap changes
  // nothing, as the payout is in month 120 at the latest.
  const auto f = static_cast<int32_t>(std::min(p.freeMonths, 1000.0));
  const auto fixedMonths = static_cast<int32_t>(12 * p.fixedYears);
  const bool annuity = p.kind == PartKind::Annuity;
  const auto freeUntil = annuity ? 0 : static_cast<int32_t>(12 * p.freeYears);
  const auto termMonths = annuity ? 0 : static_cast<int32_t>(12 * p.termYears);
  o.payout = B * p.payoutRate / 100;

  // The months before the payout, with commitment interest after the free ones.
  o.months.resize(static_cast<size_t>(d - 1));
  const double commitment = B * p.commitmentRate / 100;
  // With payout in month 6 and 3 free months, months 4 and 5 are charged; 200000 at 0.25 % per
  // month makes 500 each. A payout in month 1 charges nothing.
  for (int32_t k = f + 1; k <= d - 1; ++k) {
    o.months[k - 1].commitment = commitment;
    o.commitmentInterest += commitment;
  }

  double D = B;
  double payment = 0.0;
  if (annuity) {
    // 120000 at 3.5 % with 2 % repayment gives 120000 * 5.5 / 1200 = 550 a month.
    payment = B * (i + p.repayment) / 1200;
    o.monthlyRate = payment;
  }
  // A full-repayment part pays what is left with its last month of the term.
  bool endsWithTerm = !annuity;
  bool repaid = false;
  for (int32_t u = 1; u <= kLongestPartMonths; ++u) {
    const double rate = u <= fixedMonths ? i : j;
    bool mayNeverEnd = false;
    // Uses the remaining debt D, not B, because special repayments may have reduced it during the
    // free years. Without free years this happens in month 1.
    if (!annuity && u == freeUntil + 1) {
      payment = RepayingPayment(D, i, termMonths - freeUntil);
      o.monthlyRate = payment;
    }
    // In the first month after the fixed period the rate changes to j. An annuity without a
    // follow-up repayment keeps its old payment, which may no longer cover the interest. One test
    // in this month is enough: rate and payment stay the same from here on, and a falling debt
    // only lowers the interest.
    if (u == fixedMonths + 1) {
      if (annuity) {
        if (p.followUpRepayment) payment = D * (j + *p.followUpRepayment) / 1200;
        mayNeverEnd = true;
      } else if (p.followUpRepayment) {
        // A follow-up repayment turns the part into an open-ended one, so the term no longer
        // forces the last payment.
        payment = D * (j + *p.followUpRepayment) / 1200;
        endsWithTerm = false;
        mayNeverEnd = true;
      } else {
        // At least one month remains here: if the term were not longer than the fixed period, the
        // part would have been repaid and returned before.
        payment = RepayingPayment(D, j, termMonths - fixedMonths);
      }
    }
    const double Z = rate / 1200 * D;
    // In the free years the payment is just the interest, which leaves the debt unchanged.
    if (!annuity && u <= freeUntil) payment = Z;
    if (mayNeverEnd && CoversOnlyInterest(payment, Z)) {
      o.end = PartEnd::Never;
      return o;
    }
    o.totalInterest += Z;
    if (u <= fixedMonths) o.fixedInterest += Z;

    PartMonth month;
    // The last payment is what is owed, not the usual rate: with 300 of debt, 1 of interest and a
    // payment of 550, the month pays 301.
    if ((endsWithTerm && u == termMonths) || payment >= D + Z) {
      month.payment = D + Z;
      D = 0.0;
      repaid = true;
    } else {
      D = D - (payment - Z);
      if (D < 0.005) {
        // The crumb goes with this payment.
        month.payment = payment + D;
        D = 0.0;
        repaid = true;
      } else {
        month.payment = payment;
      }
    }
    // Due after each twelfth month from the payout, within the fixed period only. The amount is
    // cut to the debt, so D reaches exactly 0 and the part can end here.
    if (!repaid && u % 12 == 0 && u <= fixedMonths && p.specialRepayment > 0.0) {
      month.special = std::min(p.specialRepayment, D);
      D -= month.special;
      repaid = D <= 0.0;
    }
    // Must stand before the return below, so that a part repaid in the last fixed month records
    // its 0.
    if (u == fixedMonths) o.debtAfterFixed = D;
    month.debt = D;
    o.months.push_back(month);
    if (repaid) {
      o.end = PartEnd::Repaid;
      o.lastPlanMonth = d + u - 1;
      // The discount counts as cost: 100000 paid out at 98 % adds 2000 to the interest and the
      // commitment interest.
      o.totalCost = o.totalInterest + B * (1 - p.payoutRate / 100) + o.commitmentInterest;
      return o;
    }
  }
  o.end = PartEnd::NotWithinLimit;
  return o;
}

PlanResults CalculatePlan(const PlanInputs& in) {
  PlanResults out;
  std::vector<PlanFinding>& findings = out.findings;
  const bool priceOk = Within(in.price, 0.0, kLargestPrice);
  const bool costsOk = Within(in.costsPercent, 0.0, 100.0);
  const bool equityOk = Within(in.equity, 0.0, kLargestPrice);
  if (!priceOk) findings.push_back({-1, PlanProblem::PriceOutOfRange});
  if (!costsOk) findings.push_back({-1, PlanProblem::CostsOutOfRange});
  if (!equityOk) findings.push_back({-1, PlanProblem::EquityOutOfRange});
  // A price of 400000 with 10 % costs and 100000 equity needs 340000.
  if (priceOk && costsOk && equityOk) out.need = in.price * (1 + in.costsPercent / 100) - in.equity;
  out.followUpPlausible = Within(in.followUpRate, 0.0, 25.0);
  if (!out.followUpPlausible) findings.push_back({-1, PlanProblem::FollowUpRateOutOfRange});

  bool anyUsed = false;
  bool allRun = out.followUpPlausible;
  double payout = 0.0;
  bool payoutKnown = true;
  for (int k = 0; k < kPartCount; ++k) {
    if (!in.parts[k]) continue;
    anyUsed = true;
    const PlanPart& p = *in.parts[k];
    const size_t before = findings.size();
    CheckPart(k, p, findings);
    const bool plausible = findings.size() == before;
    // The payout needs only the amount and the payout rate.
    if (p.amount > 0.0 && p.amount <= kLargestAmount && p.payoutRate > 0.0 && p.payoutRate <= 100.0)
      payout += p.amount * p.payoutRate / 100;
    else
      payoutKnown = false;
    // The part is marked as used but not run, which also blocks the figures of the whole plan.
    if (!plausible || !out.followUpPlausible) {
      out.parts[k].used = true;
      allRun = false;
      continue;
    }
    out.parts[k] = RunPart(p, in.followUpRate);
    allRun = allRun && out.parts[k].end == PartEnd::Repaid;
  }
  if (!anyUsed) findings.push_back({-1, PlanProblem::NoPart});
  // Given even when other fields are wrong, provided each used part has a valid amount and payout
  // rate.
  if (payoutKnown && anyUsed) out.payout = payout;
  if (!anyUsed || !allRun) return out;

  double totalCost = 0.0;
  int32_t last = 0;
  for (const PartOutcome& r : out.parts) {
    if (!r.used) continue;
    totalCost += r.totalCost;
    last = std::max(last, r.lastPlanMonth);
  }
  out.totalCost = totalCost;
  out.debtFreeMonth = last;
  out.burden.assign(static_cast<size_t>(last), 0.0);
  // Special repayments are left out of the burden, though they count as payments for the effective
  // rate below. A part that is already repaid adds nothing.
  for (size_t m = 0; m < out.burden.size(); ++m) {
    double b = 0.0;
    for (const PartOutcome& r : out.parts)
      if (r.used && m < r.months.size()) b += r.months[m].payment + r.months[m].commitment;
    out.burden[m] = b;
  }
  out.phases = Phases(out.burden);

  DatedFlows flows;
  for (int k = 0; k < kPartCount; ++k) {
    const PartOutcome& r = out.parts[k];
    if (!r.used) continue;
    // The payout falls at the start of its month and payments at the end, hence the minus 1: paid
    // out in month 1, the money flows at time 0 and the first payment at time 1.
    flows.Receive(static_cast<int>(in.parts[k]->payoutMonth) - 1, r.payout);
    for (size_t m = 0; m < r.months.size(); ++m) {
      const PartMonth& pm = r.months[m];
      const int month = static_cast<int>(m + 1);
      if (pm.commitment != 0.0) flows.Pay(month, pm.commitment);
      if (pm.payment != 0.0) flows.Pay(month, pm.payment);
      if (pm.special != 0.0) flows.Pay(month, pm.special);
    }
  }
  if (const auto r = PriceIndicationRate(flows)) out.effectiveRate = *r * 100;
  return out;
}

namespace {

// The limits in these texts are written by hand and must follow the numbers in CheckPart and
// CalculatePlan.
const char* ProblemText(PlanProblem problem) {
  switch (problem) {
    case PlanProblem::AmountOutOfRange:
      return "Darlehensbetrag außerhalb der Grenzen (über 0 bis 100000000)";
    case PlanProblem::PayoutMissing:
      return "Auszahlungskurs fehlt";
    case PlanProblem::PayoutOutOfRange:
      return "Auszahlungskurs außerhalb der Grenzen (über 0 bis 100 %)";
    case PlanProblem::RateMissing:
      return "Sollzins fehlt";
    case PlanProblem::RateOutOfRange:
      return "Sollzins außerhalb der Grenzen (0 bis 25 %)";
    case PlanProblem::RepaymentMissing:
      return "Tilgung anfänglich fehlt";
    case PlanProblem::RepaymentOutOfRange:
      return "Tilgung anfänglich außerhalb der Grenzen (0 bis 10 %)";
    case PlanProblem::TermMissing:
      return "Laufzeit fehlt";
    case PlanProblem::TermOutOfRange:
      return "Laufzeit außerhalb der Grenzen (ganze Zahl von 1 bis 40 Jahren)";
    case PlanProblem::FreeYearsOutOfRange:
      return "Tilgungsfreie Jahre außerhalb der Grenzen (ganze Zahl ab 0, kleiner als die Laufzeit "
             "und, wo die Zinsbindung kürzer ist, kleiner als die Zinsbindung)";
    case PlanProblem::FixedYearsMissing:
      return "Zinsbindung fehlt";
    case PlanProblem::FixedYearsOutOfRange:
      return "Zinsbindung außerhalb der Grenzen (ganze Zahl von 1 bis 40 Jahren)";
    case PlanProblem::PayoutMonthOutOfRange:
      return "Auszahlung im Monat außerhalb der Grenzen (ganze Zahl von 1 bis 120)";
    case PlanProblem::FreeMonthsOutOfRange:
      return "Bereitstellungszinsfreie Monate außerhalb der Grenzen (ganze Zahl ab 0)";
    case PlanProblem::CommitmentRateOutOfRange:
      return "Bereitstellungszins außerhalb der Grenzen (0 bis 2 % pro Monat)";
    case PlanProblem::SpecialRepaymentOutOfRange:
      return "Sondertilgung pro Jahr außerhalb der Grenzen (nicht unter 0)";
    case PlanProblem::FollowUpRepaymentOutOfRange:
      return "Tilgung nach Zinsbindung außerhalb der Grenzen (0 bis 10 %)";
    case PlanProblem::PriceOutOfRange:
      return "Kaufpreis außerhalb der Grenzen (0 bis 1000000000)";
    case PlanProblem::CostsOutOfRange:
      return "Kaufnebenkosten außerhalb der Grenzen (0 bis 100 %)";
    case PlanProblem::EquityOutOfRange:
      return "Eigenkapital außerhalb der Grenzen (0 bis 1000000000)";
    case PlanProblem::FollowUpRateOutOfRange:
      return "Anschlusszins außerhalb der Grenzen (0 bis 25 %)";
    case PlanProblem::NoPart:
      return "Kein Baustein: bitte mindestens einen Darlehensbetrag eintragen";
  }
  return "";
}

}  // namespace

std::string PlanPlausibilityText(const PlanResults& res, const std::array<std::string, kPartCount>& names) {
  std::string text;
  auto line = [&text](const std::string& l) { text += (text.empty() ? "" : "\r\n") + l; };
  for (const PlanFinding& f : res.findings)
    line((f.part >= 0 ? names[f.part] + ": " : std::string()) + ProblemText(f.problem));
  // Both still calculate: the note follows the lines of the parts.
  if (res.need && res.payout) {
    // Differences up to half a cent count as none, so rounding in the sums does not produce a
    // note.
    const double gap = *res.need - *res.payout;
    if (gap > 0.005) line("Es fehlen " + AmountText("%.2f", gap) + " zur Finanzierung.");
    if (gap < -0.005)
      line("Die Auszahlung übersteigt den Finanzierungsbedarf um " + AmountText("%.2f", -gap) + ".");
  }
  return text.empty() ? "OK" : text;
}

}  // namespace fa3
