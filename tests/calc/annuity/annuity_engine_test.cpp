/*
 * Checks the annuity arithmetic without a form: inputs go in as numbers, and results are compared
 * as the formatted texts a user would read. One group follows complete calculations, another the
 * chain of input checks, which replaces the first bad value and stops there. Because later values
 * then pass unchecked, the last group feeds the search for the effective rate and the residual
 * loop with such values and requires them to end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "calc/annuity/annuity_engine.h"
#include "common/number_text.h"

namespace fa3 {
namespace {

// A null text means that this figure is not compared. The verdict is matched by its beginning, so
// a row need not spell out the whole message.
struct Worked {
  AnnuityInputs in;
  const char* rate;
  const char* residual;
  const char* effective;
  const char* verdictStart;
};

// Worked figures; texts as the form shows them.
TEST(AnnuityEngine, WorkedFigures) {
  // The monthly rate is volume times nominal rate plus repayment, over twelve: 250000 * 7.25% / 12
  // = 1510.42. A payout of 70 gives the effective rate of the row with 90, because 90 replaces it.
  // In the row with 25 years, 1000 a month repays the loan before the term ends, which makes the
  // residual negative.
  const Worked cases[] = {
      {{250000, 90.0, 5.25, 10, 2.0}, "1510.42", "184426.27", "7.01", "OK"},
      {{250000, 100.0, 5.25, 10, 2.0}, "1510.42", "184426.27", "5.38", "OK"},
      {{250000, 80.0, 5.25, 10, 2.0}, "1510.42", "184426.27", nullptr, "OK"},
      {{250000, 70.0, 5.25, 10, 2.0},
       "1510.42",
       "184426.27",
       "7.01",
       "Berechnung ungültig!\r\nAuszahlungskurs zu klein"},
      {{100000, 100, 10, 25, 2}, nullptr, "-121138.90", "10.49", "Berechnung ungültig!\r\nNegative Restschuld!"},
      {{10000000, 90.0, 5.25, 10, 2.0}, nullptr, nullptr, nullptr, "OK"},
      {{250000, 90.0, 24.99, 10, 2.0}, nullptr, nullptr, nullptr, "OK"},
  };
  for (const auto& c : cases) {
    const AnnuityResults r = CalculateAnnuity(c.in);
    if (c.rate) {
      EXPECT_EQ(FormatResult("%6.2f", r.monthlyRate), c.rate);
    }
    if (c.residual) {
      EXPECT_EQ(FormatResult("%6.2f", r.residualDebt), c.residual);
    }
    if (c.effective) {
      EXPECT_EQ(FormatResult("%.2f", r.effectiveRate), c.effective);
    }
    EXPECT_TRUE(r.effectiveRateFound);
    EXPECT_EQ(r.verdict.rfind(c.verdictStart, 0), 0u) << r.verdict;
  }
  // Ten decimals show that the rate itself is not rounded to cents.
  EXPECT_EQ(FormatResult("%6.10f", CalculateAnnuity({250000, 90.0, 5.25, 10, 2.0}).monthlyRate), "1510.4166666667");
}

struct ChainCase {
  AnnuityInputs in;
  AnnuityInput replaced;
  const char* fieldText;
  const char* secondLine;
};

TEST(AnnuityEngine, FirstFailingCheckReplacesAndStops) {
  // Several values lie just past a limit whose other side WorkedFigures accepts: 79.99 against 80,
  // 25 against 24.99, 10000000.01 against 10000000. A payout that is too small becomes 90, one
  // that is too large becomes 100.
  const ChainCase cases[] = {
      {{0, 90, 5.25, 10, 2}, AnnuityInput::Volume, "100000.00", "Kreditvolumen zu klein -> <= 0.0"},
      {{10000000.01, 90, 5.25, 10, 2},
       AnnuityInput::Volume,
       "100000.00",
       "Kreditvolumen zu groß -> > 10 Million [Währungseinheiten]"},
      {{250000, 90, 25, 10, 2}, AnnuityInput::NominalRate, "10.0", "Nominalzins zu groß -> >= 25%"},
      {{250000, 90, 0, 10, 2}, AnnuityInput::NominalRate, "10.0", "Nominalzins zu klein -> <= 0%"},
      {{250000, 79.99, 5.25, 10, 2}, AnnuityInput::PayoutRate, "90.0", "Auszahlungskurs zu klein -> < 80%"},
      {{250000, 100.01, 5.25, 10, 2}, AnnuityInput::PayoutRate, "100.0", "Auszahlungskurs zu groß -> > 100%"},
      {{250000, 90, 5.25, 0, 2}, AnnuityInput::Term, "10", "Laufzeit zu klein -> < 1 Jahr"},
      {{250000, 90, 5.25, 26, 2}, AnnuityInput::Term, "10", "Laufzeit zu groß -> > 25 Jahre"},
      {{250000, 90, 5.25, 10, -0.5}, AnnuityInput::Repayment, "2.0", "Tilgung zu klein -> < 0.0%"},
      {{250000, 90, 5.25, 10, 10.5}, AnnuityInput::Repayment, "2.0", "Tilgung wahrscheinlich zu groß -> > 10.0%"},
  };
  for (const auto& c : cases) {
    // The check writes its substitute into the inputs, so it works on a copy of the constant row.
    AnnuityInputs in = c.in;
    std::optional<AnnuityReplacement> rep;
    const std::string verdict = CheckAnnuityInputs(in, rep);
    ASSERT_TRUE(rep) << c.secondLine;
    EXPECT_EQ(rep->input, c.replaced);
    EXPECT_EQ(rep->fieldText, c.fieldText);
    EXPECT_EQ(verdict.rfind(std::string("Berechnung ungültig!\r\n") + c.secondLine + "\r\n", 0), 0u) << verdict;
    EXPECT_NE(verdict.back(), '\n');
  }
  // Only the first check fires: the term of 26 years is used as it stands.
  AnnuityInputs in{0, 90, 5.25, 26, 2};
  std::optional<AnnuityReplacement> rep;
  CheckAnnuityInputs(in, rep);
  EXPECT_EQ(in.volume, 100000.0);
  EXPECT_EQ(in.term, 26);
}

TEST(AnnuityEngine, MessagesOfVolumeChecksInFull) {
  AnnuityInputs in{0, 90, 5.25, 10, 2};
  std::optional<AnnuityReplacement> rep;
  EXPECT_EQ(CheckAnnuityInputs(in, rep),
            "Berechnung ungültig!\r\nKreditvolumen zu klein -> <= 0.0\r\n"
            "Finaro setzt den Wert auf 100000 [Währungseinheiten]\r\n"
            "Negative Kreditvolumen (Haben) machen keinen Sinn für\r\nDarlehen Analysen.");
  // The first call has already put 100000 into the volume; the other inputs are still valid, so
  // the volume check is the one that fires.
  in.volume = 2e7;
  const std::string big = CheckAnnuityInputs(in, rep);
  EXPECT_NE(big.find("\r\nKontaktieren Sie das Finaro Team unter support@finaro.example,\r\n"), std::string::npos);
  EXPECT_TRUE(big.ends_with("wenn Sie größere Kreditvolumen berechnen wollen."));
}

TEST(AnnuityEngine, ZeroRepaymentKeepsTheDebt) {
  // 100000 * 6% / 12 = 500 is exactly the month's interest, so nothing is left to repay the debt.
  const AnnuityResults r = CalculateAnnuity({100000, 100, 6, 10, 0});
  EXPECT_DOUBLE_EQ(r.monthlyRate, 500.0);
  EXPECT_EQ(r.residualDebt, 100000.0);
  EXPECT_EQ(r.verdict, "OK");
}

// Inputs that escaped the checks (another check fired first) must still end.
TEST(AnnuityEngine, EffectiveRateSearchEndsOutsideTheCheckedRanges) {
  struct Escaped {
    double payout, rate, repayment;
    int term;
  };
  // The order here is payout, rate, repayment, term, unlike AnnuityInputs, where the term comes
  // before the repayment. Two billion years are 24 billion months, more than a 32-bit int holds.
  const Escaped cases[] = {{90, 5.25, 2, 0},          {90, 0, 2, 10},     {90, 0, 0, 10},
                           {90, 1000, 2, 10},         {90, 5.25, -5, 10}, {90, 5.25, 2, -3},
                           {90, 5.25, 2, 2000000000}, {150, 5.25, 2, 0}};
  for (const auto& c : cases) {
    const auto r = ComputeEffectiveRate(c.payout, c.rate, c.repayment, c.term);
    // No result is an acceptable end; a result that is infinite or not a number is not.
    if (r) {
      EXPECT_TRUE(std::isfinite(*r));
    }
  }
  EXPECT_FALSE(ComputeEffectiveRate(90, 5.25, 2, 0));
  EXPECT_FALSE(ComputeEffectiveRate(90, 0, 2, 10));
  // The volume of 0 fires first, so the term of 0 reaches the search unchecked and the verdict
  // gains the closing text about it.
  const AnnuityResults viaForm = CalculateAnnuity({0, 90, 5.25, 0, 2});
  EXPECT_FALSE(viaForm.effectiveRateFound);
  EXPECT_TRUE(viaForm.verdict.ends_with(kVerdictNoEffectiveRate));
}

TEST(AnnuityEngine, ResidualOfAnEscapedHugeTermEnds) {
  EXPECT_TRUE(std::isfinite(ComputeResidualDebt(100000, 0, 500, 2000000000)));
  EXPECT_LT(ComputeResidualDebt(100000, 10, 2000, 2000000000), 0.0);
  // A negative term runs no month and returns the volume unchanged.
  EXPECT_EQ(ComputeResidualDebt(100000, 5.25, 100, -4), 100000.0);
}

}  // namespace
}  // namespace fa3
