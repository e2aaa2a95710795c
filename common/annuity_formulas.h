#pragma once
// The formulas of an annuity loan that more than one calculator uses: the
// monthly rate, the residual debt after the fixed-rate period and the
// effective rate by the German price-indication method. Rates in percent.
#include <cstdint>
#include <optional>

namespace fa3 {

// The effective-rate search gives up beyond this rate (percent); checked inputs stay below 70.
inline constexpr double kEffectiveRateSearchLimit = 1000.0;
// Terms beyond this many years (only reachable when another check already
// failed) are followed no further.
inline constexpr int32_t kLongestFollowedTerm = 1000;

double ComputeMonthlyRate(double volume, double nominalRate, double repayment);
double ComputeResidualDebt(double volume, double nominalRate, double monthlyRate, int32_t term);
// nullopt when the search cannot find a rate (inputs outside the checked ranges).
std::optional<double> ComputeEffectiveRate(double payoutRate, double nominalRate, double repayment, int32_t term);

}  // namespace fa3
