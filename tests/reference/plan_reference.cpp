/*
 * Follow walks one part of the plan month by month and keeps its payments in a Run indexed by plan
 * month, so parts paid out at different times can be added index by index. PlanReference follows
 * each used part, writes its figures as text, then sums the runs into the plan's cost and monthly
 * burden. The flows of all parts together go to Rate, which finds the annual rate where their
 * present value crosses 0. One part that is not repaid leaves the plan's total cost, effective
 * rate and debt-free time at "?".
 */
#include "tests/reference/plan_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace fa3::reference {
namespace {

std::string Money(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string Years(int m) {
  const int y = m / 12, r = m % 12;
  return std::to_string(y) + (y == 1 ? " Jahr " : " Jahre ") + std::to_string(r) + (r == 1 ? " Monat" : " Monate");
}

// Rounded half up to hundredths, by the digits of the rate.
std::string PercentUp(double percent) {
  // Works for rates from 0 up: 5.378 gives floor(538.3) = 538, split into 5 and 38.
  const long long h = static_cast<long long>(std::floor(percent * 100 + 0.5));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lld.%02lld", h / 100, h % 100);
  return buf;
}

// One part over the plan's months, index k for plan month k (0 unused).
struct Run {
  // Beyond is the preset, so a run that uses up its 1200 months needs no mark of its own.
  enum { Repaid, Never, Beyond } end = Beyond;
  std::vector<double> regular, commitment, special;
  double first = 0, residual = 0, fixedSum = 0, allSum = 0, commitmentSum = 0;
  int last = 0;  // plan month of the last payment
};

// Level payment that clears D in N months; at rate 0 the formula would divide 0 by 0, hence D / N.
// With D = 1200, 12 % and N = 1 it gives 1212.
double Repaying(double D, double rate, int N) {
  const double q = 1 + rate / 1200;
  if (q == 1.0) return D / N;
  return D * std::pow(q, N) * (q - 1) / (std::pow(q, N) - 1);
}

Run Follow(const RefPlanPart& p, double j) {
  Run run;
  const int size = p.d + 1200 + 2;
  run.regular.assign(size, 0.0);
  run.commitment.assign(size, 0.0);
  run.special.assign(size, 0.0);
  // Commitment interest falls due after f free months and before the first instalment: f = 1 and d
  // = 4 charge months 2 and 3.
  for (int k = p.f + 1; k <= p.d - 1; ++k) {
    run.commitment[k] = p.B * p.bz / 100;
    run.commitmentSum += run.commitment[k];
  }
  const int n12 = 12 * p.n;
  double D = p.B;
  double pay = 0;
  bool forcedAtTerm = p.full;  // the full-repayment part pays the rest in month 12·L
  if (!p.full) {
    pay = p.B * (p.i + p.t) / 1200;
    run.first = pay;
  }
  for (int u = 1; u <= 1200; ++u) {
    // u counts the part's own instalments, k the plan's months; u = 1 falls in month d.
    const int k = p.d + u - 1;
    const double rate = u <= n12 ? p.i : j;
    const double Z = rate / 1200 * D;
    bool canStall = false;
    if (p.full) {
      if (u <= 12 * p.g) {
        pay = Z;
      } else if (u == 12 * p.g + 1) {
        pay = Repaying(D, p.i, 12 * (p.L - p.g));
        run.first = pay;
      }
      if (p.n < p.L && u == n12 + 1) {
        if (p.t2) {
          // The new payment is set on the debt left: 200000 at j = 3 and t2 = 2 gives 833.33. No
          // end is forced at month 12·L then.
          pay = D * (j + *p.t2) / 1200;
          forcedAtTerm = false;
          canStall = true;
        } else {
          pay = Repaying(D, j, 12 * (p.L - p.n));
        }
      }
    } else if (u == n12 + 1) {
      if (p.t2) pay = D * (j + *p.t2) / 1200;
      canStall = true;
    }
    // Checked only in the first month at rate j: if the payment beats the interest there, the debt
    // falls and the interest with it. The residual was already stored a month earlier.
    if (canStall && pay - Z < 0.005) {
      run.end = Run::Never;
      return run;
    }
    run.allSum += Z;
    if (u <= n12) run.fixedSum += Z;
    bool done = false;
    if ((forcedAtTerm && u == 12 * p.L) || pay >= D + Z) {
      run.regular[k] = D + Z;
      D = 0;
      done = true;
    } else {
      D = D - (pay - Z);
      if (D < 0.005) {
        // D is the rest below half a cent, negative if overpaid, and goes into this last payment.
        run.regular[k] = pay + D;
        D = 0;
        done = true;
      } else {
        run.regular[k] = pay;
      }
    }
    if (!done && u % 12 == 0 && u <= n12 && p.S > 0) {
      // Capped at the debt, so a special repayment can end the run but not make D negative.
      const double s = std::min(p.S, D);
      run.special[k] = s;
      D -= s;
      done = D <= 0;
    }
    // Taken after the special repayment of that month; a part repaid earlier keeps residual 0.
    if (u == n12) run.residual = D;
    if (done) {
      run.end = Run::Repaid;
      run.last = k;
      return run;
    }
  }
  return run;
}

// Present value of the flows at annual rate r: payouts positive.
double Value(const std::map<int, double>& flows, double r) {
  double v = 0;
  for (const auto& [t, cf] : flows) v += cf * std::pow(1 + r, -t / 12.0);
  return v;
}

std::optional<double> Rate(const std::map<int, double>& flows) {
  double lo = 0;
  // At rate 0 this is payouts minus payments; unless more is paid than received, no positive rate
  // is sought.
  if (Value(flows, 0) >= 0) return std::nullopt;
  double hi = 0;
  for (double r = 0.001;; r += 0.001) {
    if (r > 10) return std::nullopt;
    if (Value(flows, r) >= 0) {
      hi = r;
      break;
    }
    lo = r;
  }
  while (hi - lo > 1e-12) {
    const double mid = (lo + hi) / 2;
    // Ends the halving once no double lies between the bounds.
    if (mid <= lo || mid >= hi) break;
    if (Value(flows, mid) >= 0)
      hi = mid;
    else
      lo = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace

RefPlanShown PlanReference(const RefPlan& plan) {
  RefPlanShown out;
  out.need = Money(plan.price * (1 + plan.costs / 100) - plan.equity);
  double payout = 0;
  std::vector<std::optional<Run>> runs;
  bool allRepaid = true;
  for (const auto& part : plan.parts) {
    if (!part) {
      // An empty run keeps the indices of runs and plan.parts in step.
      runs.emplace_back();
      out.parts.push_back({});
      continue;
    }
    payout += part->B * part->P / 100;
    Run run = Follow(*part, plan.j);
    RefPartShown shown;
    shown.monthlyRate = Money(run.first);
    shown.residual = Money(run.residual);
    shown.fixedInterest = Money(run.fixedSum);
    shown.commitment = Money(run.commitmentSum);
    if (run.end == Run::Repaid) {
      shown.debtFree = Years(run.last);
      shown.totalInterest = Money(run.allSum);
      // Besides interest, the discount counts as cost: B = 100000 at P = 95 adds 5000.
      shown.totalCost = Money(run.allSum + part->B * (1 - part->P / 100) + run.commitmentSum);
    } else {
      shown.debtFree = run.end == Run::Never ? "nie" : "nicht innerhalb von 100 Jahren";
      shown.totalInterest = shown.totalCost = "?";
      allRepaid = false;
    }
    out.parts.push_back(shown);
    runs.push_back(std::move(run));
  }
  out.payout = Money(payout);
  if (!allRepaid) {
    out.totalCost = out.effective = out.debtFree = "?";
    return out;
  }
  double cost = 0;
  int last = 0;
  for (size_t p = 0; p < runs.size(); ++p)
    if (runs[p]) {
      cost += runs[p]->allSum + plan.parts[p]->B * (1 - plan.parts[p]->P / 100) + runs[p]->commitmentSum;
      last = std::max(last, runs[p]->last);
    }
  out.totalCost = Money(cost);
  out.debtFree = Years(last);
  // The burden of every month, written, and its runs.
  for (int k = 1; k <= last; ++k) {
    double b = 0;
    for (const auto& run : runs)
      if (run && k < static_cast<int>(run->regular.size())) b += run->regular[k] + run->commitment[k];
    const std::string text = Money(b);
    // Months are joined by their written amount, so differences below a cent start no new phase.
    if (!out.phases.empty() && out.phases.back()[2] == text)
      out.phases.back()[1] = std::to_string(k);
    else
      out.phases.push_back({std::to_string(k), std::to_string(k), text});
  }
  std::map<int, double> flows;
  for (size_t p = 0; p < runs.size(); ++p) {
    if (!runs[p]) continue;
    const RefPlanPart& part = *plan.parts[p];
    // Payout lies one month before the first instalment, at time 0 for d = 1.
    flows[part.d - 1] += part.B * part.P / 100;
    for (int k = 1; k < static_cast<int>(runs[p]->regular.size()); ++k) {
      // Special repayments count here, though the monthly burden leaves them out.
      const double paid = runs[p]->regular[k] + runs[p]->commitment[k] + runs[p]->special[k];
      if (paid != 0) flows[k] -= paid;
    }
  }
  const auto r = Rate(flows);
  out.effective = r ? PercentUp(*r * 100) : "?";
  return out;
}

}  // namespace fa3::reference
