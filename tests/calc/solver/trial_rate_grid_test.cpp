#include "calc/solver/trial_rate_grid.h"

#include "calc/solver/effektiv_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace fa3 {
namespace {

struct Sample {
    std::int64_t index;
    double rate;
};

// One walk by plain addition up to the rate limit, remembering the points
// around every power of two and a regular sample in between, and the first
// index at which each target is reached.
class SequentialWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        samples_ = new std::vector<Sample>;
        reached_ = new std::vector<Sample>;
        double r = 0.0;
        std::int64_t k = 0;
        double nextPowerOfTwo = 0x1p-20;
        std::size_t nextTarget = 0;
        std::int64_t keepUntil = 4;
        while (r < kRateLimit) {
            if (r >= nextPowerOfTwo) {
                keepUntil = k + 4;
                while (r >= nextPowerOfTwo) {
                    nextPowerOfTwo *= 2.0;
                }
            }
            if (k < keepUntil || r + 4 * kRateStep >= nextPowerOfTwo || (k & 0x3fffff) == 0) {
                samples_->push_back({k, r});
            }
            while (nextTarget < kTargets.size() && r >= kTargets[nextTarget]) {
                reached_->push_back({k, r});
                ++nextTarget;
            }
            r += kRateStep;
            ++k;
        }
        samples_->push_back({k, r});
        while (nextTarget < kTargets.size() && r >= kTargets[nextTarget]) {
            reached_->push_back({k, r});
            ++nextTarget;
        }
    }
    static void TearDownTestSuite()
    {
        delete samples_;
        delete reached_;
    }

    static constexpr std::array<double, 10> kTargets = {1e-5, 2e-5, 3.3e-5, 0.1, 0.5,
                                                        1.0,  1.5,  2.0,    4096.0, kRateLimit};
    static std::vector<Sample>* samples_;
    static std::vector<Sample>* reached_;
};

std::vector<Sample>* SequentialWalk::samples_ = nullptr;
std::vector<Sample>* SequentialWalk::reached_ = nullptr;

TEST_F(SequentialWalk, JumpsLandOnTheAddedRates)
{
    ASSERT_GT(samples_->size(), 300u);
    for (const Sample& s : *samples_) {
        EXPECT_EQ(TrialRateGrid::At(s.index).Rate(), s.rate) << "index " << s.index;
    }
}

TEST_F(SequentialWalk, AdvancingInPiecesEqualsAdvancingAtOnce)
{
    TrialRateGrid grid;
    std::int64_t piece = 1;
    for (const Sample& s : *samples_) {
        while (grid.Index() < s.index) {
            grid.Advance(std::min(piece, s.index - grid.Index()));
            piece = piece * 3 % 1000003 + 1;
        }
        ASSERT_EQ(grid.Rate(), s.rate) << "index " << s.index;
    }
}

TEST_F(SequentialWalk, FindsTheFirstIndexReachingATarget)
{
    ASSERT_EQ(reached_->size(), kTargets.size());
    for (std::size_t i = 0; i < kTargets.size(); ++i) {
        TrialRateGrid grid;
        grid.AdvanceUntilAtLeast(kTargets[i]);
        EXPECT_EQ(grid.Index(), (*reached_)[i].index) << "target " << kTargets[i];
        EXPECT_EQ(grid.Rate(), (*reached_)[i].rate) << "target " << kTargets[i];
    }
}

TEST(TrialRateGrid, QuestionComesAfterPass100001)
{
    TrialRateGrid grid;
    grid.AdvanceUntilAtLeast(kQuestionRate);
    EXPECT_EQ(grid.Index(), 100001);
    EXPECT_LT(TrialRateGrid::At(100000).Rate(), 1.0);
}

}  // namespace
}  // namespace fa3
