#pragma once

// The plain scans: every rate search of the program as its definition reads,
// one evaluation per trial rate. They are the reference that the program's
// exact search is compared with in the tests and benchmarks, and no part of
// the program.

#include <cstddef>
#include <vector>

#include "calc/credit/credit_effective_rate.h"
#include "calc/credit/leasing_engine.h"
#include "calc/savings/life_engine.h"
#include "calc/securities/yield_scan.h"
#include "calc/solver/effektiv_solver.h"

namespace fa3 {

// The cash-flow solver; reports progress after every pass.
SolverResult SolverPlainScan(const double* outlays, const double* returns, std::size_t n, const SolverCheck& check,
                             const CEffektivSolver::ProgressHook& progress,
                             const CEffektivSolver::AskContinueHook& askContinue, double rateLimit = kRateLimit);

InstalmentRateSearch SearchInstalmentRatePlainScan(double volume, int termMonths, double instalment);

LeasingRateSearch SearchLeasingRatePlainScan(const LeasingSeries& series, double rateLimit = kLeasingRateLimit);

FactorSearch SearchMonthlyFactorPlainScan(const std::vector<double>& premiums, double payout,
                                          double limit = kLifeFactorLimit);

// The securities' yield scans.
ScanOutcome PlainScan(const YieldScan& scan);

}  // namespace fa3
