/*
 * Checks the effective rate of an instalment loan on two levels. The search itself is held against
 * a plain scan of the same grid, with fixed edge cases and generated inputs, and has to return
 * identical results with far fewer evaluations. The form is then driven through typed fields and
 * button presses, and its texts, progress bar, store and document are compared with expected
 * values. Several form tests depend on order, because a second calculation on the same form starts
 * from the status and bar the first one left.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "calc/credit/credit_effective_form.h"
#include "calc/credit/credit_effective_rate.h"
#include "tests/calc/credit/credit_test_support.h"
#include "tests/reference/reference_scans.h"

namespace fa3 {
namespace {

using namespace credit_effective_ids;

// Compares the whole outcome, not just the rate: whether a search ran, whether it gave up, the
// number of passes and the progress. The fast search has to report the passes the scan would have
// made, although it skips most of them.
void ExpectSameSearch(double volume, int term, double instalment) {
  const InstalmentRateSearch fast = SearchInstalmentRate(volume, term, instalment);
  const InstalmentRateSearch plain = SearchInstalmentRatePlainScan(volume, term, instalment);
  const auto where = ::testing::Message() << volume << " / " << term << " / " << instalment;
  EXPECT_EQ(fast.ran, plain.ran) << where;
  EXPECT_EQ(fast.gaveUp, plain.gaveUp) << where;
  EXPECT_EQ(fast.rate, plain.rate) << where;  // the same grid point, bit for bit
  EXPECT_EQ(fast.passes, plain.passes) << where;
  EXPECT_EQ(fast.progress, plain.progress) << where;
  EXPECT_GE(fast.progress, 0);
  EXPECT_LE(fast.progress, 100);
}

TEST(InstalmentRateSearch, FirstRunNeeds16470Passes) {
  const InstalmentRateSearch s = SearchInstalmentRate(15000.0, 36, 522.5);
  EXPECT_TRUE(s.ran);
  EXPECT_FALSE(s.gaveUp);
  EXPECT_EQ(s.passes, 16470);
  EXPECT_EQ(FormatResult("%.2f", s.rate * 100.0), "16.47");
  // The 16470 passes are those of the grid, at 0.001 percentage points each up to 16.47 %. This
  // limit on real evaluations shows that the search does not walk through them one by one.
  EXPECT_LT(s.evaluations + s.boundEvaluations, 200);
}

// Odd inputs end too: an amount of 0 or below used to pass 30 % for ever.
TEST(InstalmentRateSearch, EdgeCasesMatchThePlainScan) {
  struct Case {
    double volume;
    int term;
    double instalment;
  };
  // Includes zero and negative amounts, terms and instalments, and magnitudes near both ends of
  // double. 18000 in 36 instalments of 500 is the border case in which the instalments add up to
  // exactly the amount.
  const Case cases[] = {
      {15000.0, 36, 522.5},  {15000.0, 36, 400.0}, {15000.0, 36, 700.0},  {1000000.0, 36, 522.5},
      {0.0, 36, 522.5},      {-100.0, 36, 522.5},  {15000.0, 0, 522.5},   {15000.0, -5, 522.5},
      {15000.0, 36, 0.0},    {0.0, 36, 0.0},       {-5.0, 0, 0.0},        {18000.0, 36, 500.0},
      {18000.0, 1, 18000.0}, {1.0, 120, 1e-9},     {15000.0, 36, -522.5}, {99999.99, 120, 1200.0},
      {15000.0, 300, 100.0}, {100.0, 2, 1e300},    {15000.0, 1200, 20.0}, {1e-300, 36, 1e-300},
  };
  for (const auto& c : cases) ExpectSameSearch(c.volume, c.term, c.instalment);
}

// Rates chosen around every effective rate up to past 30 %, and instalments
// just around the undiscounted sum.
TEST(InstalmentRateSearch, GeneratedInputsMatchThePlainScan) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> volumes(100.0, 150000.0);
  std::uniform_int_distribution<int> terms(1, 130);
  std::uniform_real_distribution<double> rates(0.0, 0.33);
  for (int k = 0; k < 60; ++k) {
    const double volume = std::round(volumes(random) * 100.0) / 100.0;
    const int term = terms(random);
    // Works backwards from a chosen annual rate: m is the growth per month, mn over the whole
    // term, and the annuity formula gives the instalment. For 15000, 36 months and 16.47 % that is
    // m = 1.012786, mn = 1.57995 and about 522.51. Rates up to 33 % also reach the range where the
    // search gives up.
    const double m = std::pow(1.0 + rates(random), 1.0 / 12.0);
    const double mn = std::pow(m, term);
    const double instalment = std::round(volume * mn / (mn - 1.0) * (m - 1.0) * 100.0) / 100.0;
    ExpectSameSearch(volume, term, instalment);
  }
  for (int k = 0; k < 20; ++k) {
    const int term = terms(random);
    const double instalment = std::round(volumes(random) / term * 100.0) / 100.0;
    const double sum = instalment * term;
    // At the undiscounted sum the effective rate is 0, and a slightly larger amount has no
    // solution. The neighbouring doubles on both sides test that border at the smallest possible
    // step, and one cent less is the nearest realistic amount.
    for (const double volume : {sum, std::nextafter(sum, 0.0), std::nextafter(sum, 1e9), sum - 0.01})
      ExpectSameSearch(volume, term, instalment);
  }
}

struct Effective : Calculator {
  Effective() : Calculator("CFADoc4", MakeCreditEffectiveForm) {}
  MemoryForm& Run(const char* volume, const char* term, const char* instalment) {
    // Reuses an open form, so a second Run sees the texts, status and bar left by the first. A
    // test that needs a clean start has to create a new Effective.
    MemoryForm& f = form ? *form : Open();
    f.Type(kVolume, volume);
    f.Type(kTerm, term);
    f.Type(kInstalment, instalment);
    f.Press(kCalculate);
    return f;
  }
};

const std::string kGaveUpMessage =
    "Effektivzins größer 30%\r\nFinaro läßt keine Renditeanalyse dieser Größenordnung zu.\r\nKontaktieren Sie das "
    "Finaro Team." +
    SupportLine();
const std::string kRatesTooSmallMessage =
    "Effektivzinsberechnung ist gescheitert\r\nFinaro kann die Analyse nicht durchführen,\r\nda die Summe der Raten "
    "kleiner dem Kreditbetrag ist." +
    SupportLine();

// The instalment is shown with a comma as "522,50" but stored and put into the document as
// "522.50". A successful search ends with a full bar and an empty status text.
TEST(CreditEffectiveForm, FirstRunGives16Point47) {
  Effective c;
  MemoryForm& f = c.Open();
  EXPECT_EQ(f.Text(kVolume), "15000.00");
  EXPECT_EQ(f.Text(kTerm), "36");
  EXPECT_EQ(f.Text(kInstalment), "522,50");
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/d.htm");
  EXPECT_FALSE(f.IsEnabled(kSearchStatus));
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kEffectiveRate), "16.47");
  EXPECT_EQ(f.Text(kPlausibility), "OK!");
  EXPECT_EQ(f.Text(kSearchStatus), "");
  EXPECT_EQ(f.State(kProgress).progress, 100);
  EXPECT_EQ(f.Text(kProgress), "100");
  EXPECT_EQ(c.store.ReadText("rkredit4", "rate"), "522.50");
  EXPECT_EQ(c.store.ReadText("rkredit4", "kreditbetrag"), "15000.00");
  EXPECT_EQ(c.store.ReadText("rkredit4", "laufzeit"), "36");
  EXPECT_EQ(c.doc.Text("m_strInstalment"), "522.50");
  EXPECT_TRUE(c.doc.IsModified());
}

TEST(CreditEffectiveForm, OutcomesOfTheSearchAndTheLimits) {
  // The message is only the expected beginning of the verdict, and a progress of -1 means that the
  // exact bar position is not compared.
  struct Case {
    const char *volume, *term, *instalment;
    std::string result, message, status;
    int progress;
  };
  const Case cases[] = {
      // One pass: rates below the amount.
      {"15000", "36", "400", "?", kRatesTooSmallMessage, "", 0},
      // Past 30 %: the bar would stand at 247.
      {"15000", "36", "700", "?", kGaveUpMessage, kSearchGaveUpText, 100},
      // No search above 1000000; the message for rates too small is the last.
      {"2000000", "36", "522.50", "?", kRatesTooSmallMessage, "", 0},
      {"100001", "120", "5000", "?", "Kreditvolumen größer 100000", kSearchGaveUpText, -1},
      {"15000", "121", "522.50", "?", "Laufzeit größer 10 Jahre", kSearchGaveUpText, -1},
      // An amount of 0 gives up at 30 % instead of searching for ever.
      {"0", "36", "522.50", "?", kGaveUpMessage, kSearchGaveUpText, 100},
      {"-100", "36", "522.50", "?", kGaveUpMessage, kSearchGaveUpText, 99},
      {"15000", "0", "522.50", "?", kRatesTooSmallMessage, "", 0},
      // Too long to search: only the term message.
      {"15000", "2000000000", "522.50", "?", "Laufzeit größer 10 Jahre", "", 0},
  };
  for (const auto& k : cases) {
    // A new form per case, since a case without a search would otherwise show the status and bar
    // of the one before.
    Effective c;
    MemoryForm& f = c.Run(k.volume, k.term, k.instalment);
    const auto where = ::testing::Message() << k.volume << " / " << k.term << " / " << k.instalment;
    EXPECT_EQ(f.Text(kEffectiveRate), k.result) << where;
    // rfind with position 0 can match only at the start, so this tests for a prefix. Limit
    // messages may be followed by further text.
    EXPECT_EQ(f.Text(kPlausibility).rfind(k.message, 0), 0u) << where << f.Text(kPlausibility);
    EXPECT_EQ(f.Text(kSearchStatus), k.status) << where;
    if (k.progress >= 0) {
      EXPECT_EQ(f.State(kProgress).progress, k.progress) << where;
    }
    // Holds for the cases with -1 too: whatever the search did, the bar stays within its range.
    EXPECT_GE(f.State(kProgress).progress, 0);
    EXPECT_LE(f.State(kProgress).progress, 100);
    EXPECT_EQ(c.doc.Text("m_strCreditVolume"), k.volume) << where;
  }
}

TEST(CreditEffectiveForm, AmountAboveTheStartValueLeavesBarAndStatusAlone) {
  Effective c;
  MemoryForm& f = c.Run("15000", "36", "700");
  ASSERT_EQ(f.Text(kSearchStatus), kSearchGaveUpText);
  // Same form, second calculation. Above 1000000 no search runs, so nothing updates the status or
  // the bar: both still show the outcome of the 700 instalment, while the verdict is new. On a
  // fresh form the same input leaves an empty status and a bar at 0.
  c.Run("2000000", "36", "522.50");
  EXPECT_EQ(f.Text(kSearchStatus), kSearchGaveUpText);
  EXPECT_EQ(f.State(kProgress).progress, 100);
  EXPECT_EQ(f.Text(kPlausibility), kRatesTooSmallMessage);
}

TEST(CreditEffectiveForm, StartValuesDoNotCalculate) {
  Effective c;
  MemoryForm& f = c.Run("20000", "48", "500");
  const std::string before = f.Text(kEffectiveRate);
  // Changes the store behind the form's back. The button has to bring 15000.00 and not this 1,
  // which proves that it takes the built-in values, and the 1 has to survive, which proves that it
  // does not save.
  c.store.WriteText("rkredit4", "kreditbetrag", "1");
  f.Press(kStartValues);
  EXPECT_EQ(f.Text(kVolume), "15000.00");
  EXPECT_EQ(f.Text(kTerm), "36");
  EXPECT_EQ(f.Text(kInstalment), "522,50");
  EXPECT_EQ(f.Text(kEffectiveRate), before);
  EXPECT_EQ(c.store.ReadText("rkredit4", "kreditbetrag"), "1");
  // The document also keeps the amount of the last calculation; the start values would reach it
  // only with the next one.
  EXPECT_EQ(c.doc.Text("m_strCreditVolume"), "20000");
}

TEST(CreditEffectiveForm, ReportNamesTheRegulation) {
  Effective c;
  // The 34 dashes underline the title, which is 34 characters long. The instalment is printed as
  // the field shows it, with its comma, next to the calculated rate.
  ExpectOnPage(c.PrintedReport(),
               {"Effektivzinsberechnung Ratenkredit", std::string(34, '-'), "Rate (monatlich):", "522,50", "16.47",
                "Preisangabenverordnung der Bundesrepublik Deutschland", "(Richtlinie der Europäischen Union)"});
}

}  // namespace
}  // namespace fa3
