#pragma once
// The financing plan read plainly, to check the program against: every part
// followed through the plan's months by the loop as it is described, the
// burden summed month by month, and the plan's effective rate by stepping up
// from 0 and halving. Nothing is shared with the program but the inputs;
// only for plausible plans.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace fa3::reference {

struct RefPlanPart {
  bool full = false;  // "Volltilgerdarlehen"
  double B = 0, P = 100, i = 0;
  double t = 0;          // annuity
  int L = 0, g = 0;      // full repayment
  int n = 1, d = 1, f = 0;
  double bz = 0, S = 0;
  std::optional<double> t2;
};

struct RefPlan {
  double price = 0, costs = 0, equity = 0, j = 0;
  std::vector<std::optional<RefPlanPart>> parts;  // up to four; nullopt: unused
};

// What the form should show, as its texts.
struct RefPartShown {
  std::string monthlyRate, residual, fixedInterest, commitment, debtFree, totalInterest, totalCost;
};
struct RefPlanShown {
  std::string need, payout, totalCost, effective, debtFree;
  std::vector<RefPartShown> parts;                  // "" everywhere for an unused part
  std::vector<std::array<std::string, 3>> phases;   // from, to, burden
};

RefPlanShown PlanReference(const RefPlan& plan);

}  // namespace fa3::reference
