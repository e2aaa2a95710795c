/*
 * Checks the effective rate of a leasing contract on two levels. The engine tests turn
 * LeasingInputs into a series of monthly outlays and returns, search a grid of trial rates for the
 * first one that crosses, and hold the fast search to a plain scan that tries the grid point by
 * point. The form tests run the same calculation from typed texts and look at results, messages,
 * store and document. CheckLeasingInputs names the contracts for which a search makes no sense,
 * and the rate limit ends the searches that find no crossing.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "calc/credit/leasing_engine.h"
#include "calc/credit/leasing_form.h"
#include "common/rate_search/exact_search.h"
#include "common/rate_search/monthly_stream.h"
#include "common/rate_search/trial_rate_grid.h"
#include "tests/calc/credit/credit_test_support.h"
#include "tests/reference/reference_scans.h"

namespace fa3 {
namespace {

using namespace leasing_ids;

const LeasingInputs kExampleContract{50000.0, 8000.0, 36, 1200.0, 5000.0};

// Runs both searches over one series and demands equal results, down to the pass count and the
// progress shown. The plain scan's cost grows with the rate, about a million passes for every 100
// %, so a caller whose contract does not cross should hand in a small rateLimit.
void ExpectSameSearch(const LeasingInputs& in, double rateLimit = kLeasingRateLimit) {
  const LeasingSeries series = MakeLeasingSeries(in);
  const LeasingRateSearch fast = SearchLeasingRate(series, rateLimit);
  const LeasingRateSearch plain = SearchLeasingRatePlainScan(series, rateLimit);
  const auto where = ::testing::Message() << in.leaseSum << " / " << in.downPayment << " / " << in.termMonths << " / "
                                          << in.leaseRate << " / " << in.finalPayment << " limit " << rateLimit;
  EXPECT_EQ(fast.limitReached, plain.limitReached) << where;
  EXPECT_EQ(fast.rate, plain.rate) << where;  // the same grid point, bit for bit
  EXPECT_EQ(fast.passes, plain.passes) << where;
  EXPECT_EQ(fast.progress, plain.progress) << where;
}

TEST(LeasingSeries, MonthZeroCarriesSumAndStartPayment) {
  const LeasingSeries s = MakeLeasingSeries({100.0, 10.0, 3, 20.0, 50.0});
  // The series has one entry more than the term, since month 0 stands for the start of the
  // contract. The last month takes the rate and the final payment together, 20 + 50 = 70.
  EXPECT_EQ(s.outlays, (std::vector<double>{100.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(s.returns, (std::vector<double>{10.0, 20.0, 20.0, 70.0}));
  // Without a term the single month carries the rate and the final payment.
  const LeasingSeries none = MakeLeasingSeries({100.0, 10.0, 0, 20.0, 50.0});
  EXPECT_EQ(none.outlays, (std::vector<double>{100.0}));
  // The start payment of 10 is not in this figure: 20 + 50 = 70 takes the place of what month 0
  // would otherwise hold. A negative term gives empty vectors.
  EXPECT_EQ(none.returns, (std::vector<double>{70.0}));
  EXPECT_TRUE(MakeLeasingSeries({100.0, 10.0, -3, 20.0, 50.0}).outlays.empty());
  // 8000 + 36 * 1200 + 5000 = 56200.
  EXPECT_EQ(LeasingTotal(kExampleContract), 56200.0);
}

TEST(LeasingSearch, ExampleNeeds86661Passes) {
  const LeasingRateSearch s = SearchLeasingRate(MakeLeasingSeries(kExampleContract));
  EXPECT_FALSE(s.limitReached);
  // The first pass tries the rate 0, so pass 86661 stands 86660 steps of a millionth above it, at
  // 8.666 %, shown as 8.67.
  EXPECT_EQ(s.passes, 86661);
  EXPECT_EQ(FormatResult("%0.2f", s.rate * 100.0), "8.67");
  // The fast search has to reach that grid point with a few hundred evaluations; without this
  // bound a plain scan would pass the test as well.
  EXPECT_LT(s.evaluations + s.boundEvaluations, 300);
  ExpectSameSearch(kExampleContract);
}

TEST(LeasingSearch, RefusesWhatCanNeverCross) {
  EXPECT_EQ(CheckLeasingInputs(kExampleContract), LeasingRefusal::None);
  // With a term of 0 everything lies in month 0, where no rate discounts anything, so the outcome
  // is the same at every trial rate. 100 + 900 reaches 1000 and is refused, 1200 + 5000 stays
  // below 50000 and is let through. The start payment plays no part there, which is why 60000
  // passes with a term of 0 and is refused with 36. A sum of 0 is named before anything else, also
  // where the single month would reach it.
  const std::pair<LeasingInputs, LeasingRefusal> cases[] = {
      // A term of 0 loops only when the single month's return reaches the sum.
      {{50000.0, 8000.0, 0, 1200.0, 5000.0}, LeasingRefusal::None},
      {{50000.0, 60000.0, 0, 1200.0, 5000.0}, LeasingRefusal::None},
      {{1000.0, 0.0, 0, 100.0, 900.0}, LeasingRefusal::SingleMonth},
      {{1000.0, 0.0, 0, 0.0, 5000.0}, LeasingRefusal::SingleMonth},
      {{0.0, 0.0, 0, 0.0, 0.0}, LeasingRefusal::LeaseSum},
      {{50000.0, 8000.0, -36, 1200.0, 5000.0}, LeasingRefusal::Term},
      {{50000.0, 8000.0, 1201, 1200.0, 5000.0}, LeasingRefusal::Term},
      {{0.0, 0.0, 36, 0.0, 0.0}, LeasingRefusal::LeaseSum},
      {{-50000.0, 8000.0, 36, 1200.0, 5000.0}, LeasingRefusal::LeaseSum},
      {{50000.0, 50000.0, 36, 1200.0, 5000.0}, LeasingRefusal::DownPayment},
      {{50000.0, 60000.0, 36, 0.0, 0.0}, LeasingRefusal::DownPayment},
  };
  for (const auto& [in, refusal] : cases) EXPECT_EQ(CheckLeasingInputs(in), refusal) << in.leaseSum;
}

// Contracts that cannot reach the outlays below the limit stop there, fast,
// at the pass the scan would stop at.
TEST(LeasingSearch, StopsAtTheRateLimit) {
  // The last two contracts return too much too early. At 10000 % a year one month discounts by
  // 101^(-1/12), about 0.68, so 36 payments of 3000 are still worth about 6400; with 45000 at the
  // start that is more than the 50000 paid out, and no rate below the limit brings it down.
  for (const LeasingInputs& in :
       {LeasingInputs{50000.0, 0.0, 36, 0.0, 0.0}, LeasingInputs{50000.0, 49999.0, 36, 1200.0, 0.0},
        LeasingInputs{50000.0, 45000.0, 36, 3000.0, 0.0}}) {
    const LeasingRateSearch s = SearchLeasingRate(MakeLeasingSeries(in));
    EXPECT_TRUE(s.limitReached) << in.downPayment;
    EXPECT_EQ(s.passes, FirstIndexAtLeast(0.0, kLeasingRateStep, kLeasingRateLimit));  // about 10^8
    EXPECT_LT(s.evaluations + s.boundEvaluations, 2000);
    // A plain scan up to the real limit would take about 10^8 passes, so the comparison uses low
    // limits. 0.001 takes about a thousand passes, and 0.0123456 lies between two grid points,
    // which tests where the scan stops when the limit is not itself on the grid.
    for (const double limit : {0.001, 0.0123456}) ExpectSameSearch(in, limit);
  }
}

TEST(LeasingSearch, AFewHundredPercentStillComputes) {
  const LeasingRateSearch s = SearchLeasingRate(MakeLeasingSeries({50000.0, 40000.0, 36, 1200.0, 5000.0}));
  EXPECT_FALSE(s.limitReached);
  EXPECT_GT(s.rate, 1.0);
  EXPECT_LT(s.evaluations + s.boundEvaluations, 2000);
  // The grid point found crosses and the one before does not.
  const LeasingSeries series = MakeLeasingSeries({50000.0, 40000.0, 36, 1200.0, 5000.0});
  // The flow is built from raw pointers into the two vectors, so the series is kept in a local
  // that lives as long as the flow.
  const CashFlowPresentValues flow(series.outlays.data(), series.returns.data(), series.outlays.size());
  // Passes count from 1 and grid points from 0: the rate found is point passes - 1, its
  // predecessor passes - 2.
  EXPECT_TRUE(flow.At(TrialRateGrid::At(s.passes - 1, 0.0, kLeasingRateStep).Rate()).Crossed());
  EXPECT_FALSE(flow.At(TrialRateGrid::At(s.passes - 2, 0.0, kLeasingRateStep).Rate()).Crossed());
}

TEST(LeasingSearch, GeneratedContractsMatchThePlainScan) {
  // The fixed seed repeats the same contracts on every run with the same standard library. Drawn
  // yields stop at 10 %, which keeps the plain scan near 100000 passes per contract.
  std::mt19937_64 random(77);
  std::uniform_real_distribution<double> sums(1000.0, 100000.0);
  std::uniform_real_distribution<double> shares(0.0, 0.4);
  std::uniform_int_distribution<int> terms(1, 48);
  std::uniform_real_distribution<double> rates(0.0, 0.1);
  for (int k = 0; k < 25; ++k) {
    LeasingInputs in;
    in.leaseSum = std::round(sums(random));
    in.downPayment = std::round(in.leaseSum * shares(random));
    in.termMonths = terms(random);
    in.finalPayment = std::round(in.leaseSum * shares(random));
    // A rate that makes the contract yield about the drawn effective rate.
    const double v = std::pow(1.0 + rates(random), -1.0 / 12.0);
    // The yield is chosen first and the monthly rate worked out from it. annuity is the present
    // value of a payment of 1 in each month; rest is what the monthly rates still have to cover
    // once the start payment and the discounted final payment are taken off. Shares of at most 0.4
    // each leave roughly a fifth of the sum or more, so rest stays positive. Rounding to cents
    // moves the yield slightly off the drawn one.
    double annuity = 0.0;
    for (int i = 1; i <= in.termMonths; ++i) annuity += std::pow(v, i);
    const double rest = in.leaseSum - in.downPayment - in.finalPayment * std::pow(v, in.termMonths);
    in.leaseRate = std::round(std::max(rest / annuity, 1.0) * 100.0) / 100.0;
    ExpectSameSearch(in);
  }
  // Payments below the sum: the first pass crosses.
  ExpectSameSearch({50000.0, 0.0, 36, 1000.0, 0.0});
  ExpectSameSearch({50000.0, 8000.0, 36, -1200.0, 5000.0});
  // One month turns the 42000 still owed into 45000: (45/42)^12 is about 2.29, an effective rate
  // near 129 % and far above the generated contracts.
  ExpectSameSearch({50000.0, 8000.0, 1, 40000.0, 5000.0});
}

struct Leasing : Calculator {
  Leasing() : Calculator("CFADoc16", MakeLeasingForm) {}
};

TEST(LeasingForm, ExampleGives8Point67) {
  Leasing c;
  MemoryForm& f = c.Open();
  EXPECT_EQ(f.Text(kLeaseSum), "50000,00");
  EXPECT_EQ(f.Text(kDownPayment), "8000,00");
  EXPECT_EQ(f.Text(kTerm), "36");
  EXPECT_EQ(f.Text(kFinalPayment), "5000,00");
  EXPECT_EQ(f.Text(kLeaseRate), "1200,00");
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/f.htm");
  f.Press(kCalculate);
  // Results and stored values use a decimal point, while the example is filled in with a comma.
  EXPECT_EQ(f.Text(kLeasingCosts), "56200.00");
  EXPECT_EQ(f.Text(kEffectiveRate), "8.67");
  EXPECT_EQ(f.Text(kPlausibility), "OK");
  EXPECT_EQ(f.State(kProgress).progress, 0);
  for (const auto& [key, value] : {std::pair{"leasingsumme", "50000.00"},
                                   {"sonderzahlung", "8000.00"},
                                   {"monate", "36"},
                                   {"restwert", "5000.00"},
                                   {"leasingrate", "1200.00"}})
    EXPECT_EQ(c.store.ReadText("leasing", key), value) << key;
  EXPECT_EQ(c.doc.Text("m_strLeaseRate"), "1200.00");
  EXPECT_TRUE(c.doc.IsModified());
}

// A term of 0 whose single month falls short of the leasing sum is searched
// like any other: the rate 0 at the first pass, the costs the two special payments.
TEST(LeasingForm, TermOfZeroMonthsIsCalculated) {
  Leasing c;
  MemoryForm& f = c.Open();
  // The single month brings 100 + 200 = 300, below the sum of 1000, so the search may run. The
  // costs of 900 + 200 = 1100 are not below the sum either; the same term with 13000 in costs
  // against 50000 fails in the next test.
  for (const auto& [id, text] : {std::pair{kLeaseSum, "1000"},
                                 {kDownPayment, "900"},
                                 {kTerm, "0"},
                                 {kLeaseRate, "100"},
                                 {kFinalPayment, "200"}})
    f.Type(id, text);
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kPlausibility), "OK");
  EXPECT_EQ(f.Text(kEffectiveRate), "0.00");
  EXPECT_EQ(f.Text(kLeasingCosts), "1100.00");
  EXPECT_EQ(c.store.ReadText("leasing", "monate"), "0");
  EXPECT_TRUE(c.doc.IsModified());
}

TEST(LeasingForm, FailuresStoreNothing) {
  struct Case {
    const char *sum, *start, *term, *rate, *end;
    const char* message;  // its second line
    const char* costs;
  };
  // The costs column shows how far each case got. Where the inputs are refused outright it stays
  // "?". Where the payments add up to less than the sum, the total is still shown: 36 * 1000 =
  // 36000, or 8000 + 5000 = 13000 with no months to count. The last row has enough payments, 45000
  // + 36 * 3000 = 153000, and fails only when the search meets the rate limit.
  const Case cases[] = {
      {"50000", "0", "36", "1000", "0", "Finaro kann die Analyse nicht durchführen,", "36000.00"},
      {"50000", "0", "36", "0", "0", "Finaro kann die Analyse nicht durchführen,", "0.00"},
      {"50000", "50000", "36", "1200", "5000", "Die Sonderzahlung zu Beginn erreicht bereits die Leasingsumme;", "?"},
      {"0", "0", "36", "1200", "5000", "Die Leasingsumme muss größer als 0 sein.", "?"},
      {"50000", "8000", "0", "1200", "5000", "Finaro kann die Analyse nicht durchführen,", "13000.00"},
      {"1000", "0", "0", "100", "500", "Finaro kann die Analyse nicht durchführen,", "500.00"},
      {"1000", "0", "0", "100", "900", "Bei einer Laufzeit von 0 Monaten erreichen Sonderzahlung am Ende", "?"},
      {"0", "0", "0", "0", "0", "Die Leasingsumme muss größer als 0 sein.", "?"},
      {"50000", "8000", "-12", "1200", "5000", "Die Laufzeit muss zwischen 0 und 1200 Monaten liegen.", "?"},
      {"50000", "45000", "36", "3000", "0", "Der Effektivzins liegt über 10000 % p.a.;", "153000.00"},
  };
  for (const auto& k : cases) {
    Leasing c;
    MemoryForm& f = c.Open();
    // Both arms of the conditional must have the same type, hence the cast of Type's result to
    // void.
    for (const auto& [id, text] : {std::pair{kLeaseSum, k.sum},
                                   {kDownPayment, k.start},
                                   {kTerm, k.term},
                                   {kLeaseRate, k.rate},
                                   {kFinalPayment, k.end}})
      // The term field takes digits only; a negative term comes from a file.
      id == kTerm ? f.SetText(id, text) : (void)f.Type(id, text);
    f.Press(kCalculate);
    const std::string m = f.Text(kPlausibility);
    // rfind with position 0 tests for a beginning. The second check wants the message between two
    // line ends, so it has to be a full line of the text.
    EXPECT_EQ(m.rfind("Effektivzinsberechnung ist gescheitert\r\n", 0), 0u) << m;
    EXPECT_NE(m.find(std::string("\r\n") + k.message + "\r\n"), std::string::npos) << m;
    EXPECT_EQ(f.Text(kEffectiveRate), "?");
    EXPECT_EQ(f.Text(kLeasingCosts), k.costs) << k.sum;
    EXPECT_GE(f.State(kProgress).progress, 0);
    EXPECT_LE(f.State(kProgress).progress, 100);
    // The store and the document are new in each case, so an empty text means that the failed
    // calculation wrote nothing, not even the inputs that were in order.
    EXPECT_TRUE(c.store.ReadText("leasing", "leasingsumme").empty());
    for (const MemberSpec& member : c.doc.Members()) {
      if (member.kind == MemberKind::Text) {
        EXPECT_EQ(c.doc.Text(member.name), "") << member.name;
      }
    }
  }
}

TEST(LeasingForm, OneBoxPerBadFieldAndTheExampleWithoutCalculating) {
  Leasing c;
  MemoryForm& f = c.Open();
  f.Type(kLeaseSum, "50000x");
  f.Type(kLeaseRate, "1200 EUR");
  f.Press(kCalculate);
  ASSERT_EQ(c.session.messages.size(), 2u);
  EXPECT_EQ(c.session.messages[0].text, "Fehlerhafte Eingabe!");
  // Both fields are read up to the first bad character, as 50000 and 1200, which are the example's
  // own values, so the rate is the example's as well.
  EXPECT_EQ(f.Text(kEffectiveRate), "8.67");

  // The 48 is typed but not calculated. The example puts 36 back into the field, and the store
  // must not have picked up the 48 on the way.
  f.Type(kTerm, "48");
  f.Press(kExample);
  EXPECT_EQ(f.Text(kTerm), "36");
  EXPECT_EQ(f.Text(kLeaseSum), "50000,00");
  EXPECT_EQ(c.store.ReadText("leasing", "monate"), "36");
  f.Press(kHelpExample);
  EXPECT_EQ(c.session.messages.back().text, LeasingExampleText());
  EXPECT_NE(LeasingExampleText().find("\n\n\t*\tEin solcher Vertrag liefert dem Leasinggeber eine Rendite von: 8.67 % "
                                      "p.a.\t*\n\n"),
            std::string::npos);
  f.Press(kHelpFinalPayment);
  EXPECT_EQ(c.session.messages.back().text,
            "Geben Sie hier die Sonderzahlung zum Ende des Leasingvertrages ein. WICHTIG! In dieser Sonderzahlung ist "
            "NICHT die letze Leasing Ratenzahlung berücksichtigt!");
}

TEST(LeasingForm, ReportCalculatesOnThePage) {
  Leasing c;
  MemoryForm& f = c.Open();
  // The page size is set before printing, and Calculate is not pressed: the term in the store
  // shows that the preview ran the calculation itself.
  c.session.pageSize = std::pair{4800, 6600};
  ASSERT_TRUE(f.Logic().OnPrint(f, PrintMode::Preview));  // the menu's preview: the page calculates
  ASSERT_EQ(c.session.pages.size(), 1u);
  EXPECT_FALSE(c.store.ReadText("leasing", "monate").empty());
  ExpectOnPage(c.PrintedReport(), {"Leasing Effektivzinsberechnung", std::string(30, '-'),
                                   "Schlußrate:", "Effektivverzinsung in %:", "8.67",
                                   "Summe Leasingkosten:", "56200.00", "Grundlage der Effektivzinsberechnung:"});
}

}  // namespace
}  // namespace fa3
