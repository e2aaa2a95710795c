#pragma once
// The effective annual rate as the current price-indication rule defines it:
// the annual rate r at which what the borrower receives equals the present
// value of everything the borrower pays, every flow discounted by
// (1 + r)^(-t/12), t its time in whole months from the start.
#include <optional>
#include <string>
#include <vector>

namespace fa3 {

// Net flows by whole month: flows[t] is what the borrower receives in month t
// less what the borrower pays then.
class DatedFlows {
 public:
  void Receive(int month, double amount) { At(month) += amount; }
  void Pay(int month, double amount) { At(month) -= amount; }
  const std::vector<double>& ByMonth() const { return net_; }

 private:
  double& At(int month);
  std::vector<double> net_;
};

// The first r >= 0 (as a fraction, 0.0362 for 3.62 %) at which the present
// value of the net flows is zero, to 1e-12; none where no root lies below
// 1000 % or the payments do not even repay what was received.
std::optional<double> PriceIndicationRate(const DatedFlows& flows);

// A rate in percent written with two decimals, rounded half up (printf
// rounds the binary value, which can fall either side of a tie).
std::string PercentHalfUp(double percent);

// Whether a payment leaves the debt where it is: it exceeds the month's
// interest by less than half a cent, so a loan on it is never repaid,
// whichever way the last bit of the two products falls.
inline bool CoversOnlyInterest(double payment, double interest) { return payment - interest < 0.005; }

}  // namespace fa3
