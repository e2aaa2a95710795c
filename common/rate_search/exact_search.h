#pragma once

// The one fast rate search of the program.
//
// Every rate search is defined as a plain scan: the trial rates of a
// TrialRateGrid one after the other, stopping at the first grid point where
// the calculator's own test holds. ExactSearch walks the same grid, but skips
// stretches that the calculator proves free of a stop, and evaluates the
// test exactly wherever it cannot prove that. So it stops at exactly the
// plain scan's grid point (and with it the scan's pass count) for every
// input, with no budget: where nothing can be proved it evaluates every
// point, as the scan does. exact_search.md gives the argument.

#include <cstdint>

#include "common/rate_search/trial_rate_grid.h"

namespace fa3 {

// What a calculator supplies for its search.
class StopTest {
 public:
  virtual ~StopTest() = default;
  // The scan's own test at one trial rate, bit for bit as the scan computes it.
  virtual bool StopsAt(double rate) = 0;
  // True only when proven that no rate r with from <= r <= to makes
  // StopsAt(r) true; false whenever unsure.
  virtual bool ProvenClear(double from, double to) = 0;
  // True when StopsAt is false at every rate, so the whole grid may be skipped.
  virtual bool NeverStops() const { return false; }
};

// Work done, for benchmarks.
struct SearchWork {
  std::int64_t evaluations = 0;  // StopsAt calls
  std::int64_t bounds = 0;       // ProvenClear calls
};

class ExactSearch {
 public:
  explicit ExactSearch(StopTest& test) : test_(test) {}

  // The first grid index in [grid.Index(), end) at which the test stops:
  // leaves grid there and returns true, or leaves it at end.
  bool FindStop(TrialRateGrid& grid, std::int64_t end);

  const SearchWork& Work() const { return work_; }

 private:
  static constexpr std::int64_t kMaxWidth = std::int64_t{1} << 40;
  // After this many failed proofs of two points in a row, 2^6 - 1 = 63
  // points are tested before the next proof is tried.
  static constexpr int kMaxFailedPairs = 6;

  StopTest& test_;
  SearchWork work_;
  // Kept between calls: a search may go on after a question.
  std::int64_t width_ = 16;
  int failedPairs_ = 0;               // failed proofs of two points since the last success
  std::int64_t testsBeforeBound_ = 0;  // single tests still due before the next proof
};

// The first index of the grid (start, step) whose rate is not below target.
std::int64_t FirstIndexAtLeast(double start, double step, double target);

}  // namespace fa3
