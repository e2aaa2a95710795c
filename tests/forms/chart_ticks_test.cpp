#include <gtest/gtest.h>

#include "forms/chart.h"

namespace fa3 {
namespace {

// Small amounts keep their decimals on the axis: ticks 0.2 apart must not all read "0" or "1".
TEST(ChartTicks, AsManyDecimalsAsTheStepNeeds) {
  struct Case {
    double step;
    int decimals;
  };
  for (const Case& c : {Case{1, 0}, Case{500, 0}, Case{2000, 0}, Case{0.2, 1}, Case{1.2 / 6, 1}, Case{2.5, 1},
                        Case{0.25, 2}, Case{0.05, 2}, Case{0.001, 3}, Case{1e-9, 6}, Case{0, 0}, Case{-1, 0}}) {
    EXPECT_EQ(TickDecimals(c.step), c.decimals) << c.step;
  }
}

}  // namespace
}  // namespace fa3
