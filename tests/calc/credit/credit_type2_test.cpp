/*
 * Checks the type 2 credit form, which charges interest on the full volume for the whole term and
 * adds a one-time fee. The tests type into a headless form, press calculate and compare fields,
 * store and document with fixed figures or with the CreditType2 engine. Limits and a zero term
 * affect the rate alone, so the costs are checked in those cases too.
 */
#include "calc/credit/credit_type2_engine.h"
#include "calc/credit/credit_type2_form.h"
#include "tests/calc/credit/credit_test_support.h"

namespace fa3 {
namespace {

using namespace credit_type2_ids;

struct Type2 : Calculator {
  Type2() : Calculator("CFADoc3", MakeCreditType2Form) {}
};

TEST(CreditType2, FirstRunGivesTheFiveResults) {
  Type2 c;
  MemoryForm& f = c.Open();
  EXPECT_EQ(f.Text(kVolume), "15000.00");
  EXPECT_EQ(f.Text(kMonthlyRate), "0.65");
  EXPECT_EQ(f.Text(kFee), "2.0");
  EXPECT_EQ(f.Text(kTerm), "36");
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/c.htm");

  f.Press(kCalculate);
  // Interest is 15000 * 0.65 % * 36 = 3510 and the fee 2 % of 15000 = 300. Together they are 3810,
  // the debt is 18810, and a 36th of it is 522.50.
  EXPECT_EQ(f.Text(kInterest), "3510.00");
  EXPECT_EQ(f.Text(kFeeCosts), "300.00");
  EXPECT_EQ(f.Text(kCosts), "3810.00");
  EXPECT_EQ(f.Text(kTotalDebt), "18810.00");
  EXPECT_EQ(f.Text(kRate), "522.50");
  EXPECT_EQ(f.Text(kPlausibility), "OK!");
  for (const auto& [key, value] : {std::pair{"kreditbetrag", "15000.00"},
                                   {"jnominal", "0.65"},
                                   {"bearbeitung", "2.0"},
                                   {"laufzeit", "36"},
                                   {"ergebnis", "522.50"}})
    EXPECT_EQ(c.store.ReadText("rkredit2", key), value) << key;
  EXPECT_EQ(c.doc.Text("m_strFee"), "2.0");
  EXPECT_TRUE(c.doc.IsModified());
}

// A limit hides only the rate; the costs stay, and the rate is stored.
TEST(CreditType2, LimitsHideTheRateButNotTheCosts) {
  const std::string monthly =
      "Der Nominalzins ist größer als 2.0 % pro Monat.\r\nFinaro läßt keine Ratenkredite dieser Zinslast "
      "zu.\r\nKontaktieren Sie das Finaro Team, falls Sie eine\r\nweitergehende Lösung benötigen." +
      SupportLine();
  struct Case {
    const char *volume, *monthlyRate, *term;
    std::string startOfMessage;
  };
  // A monthly rate of exactly 2.0 is still accepted. The last case breaks all three limits and
  // keeps the message of the interest rate.
  const Case cases[] = {
      {"15000", "2.0", "36", "OK!"},
      {"15000", "2.01", "36", monthly},
      {"100000.5", "0.65", "36", "Kreditvolumen größer 100000"},
      {"15000", "0.65", "121", "Laufzeit größer 10 Jahre"},
      {"150000", "2.5", "121", monthly},
  };
  for (const auto& k : cases) {
    Type2 c;
    MemoryForm& f = c.Open();
    f.Type(kVolume, k.volume);
    f.Type(kMonthlyRate, k.monthlyRate);
    f.Type(kTerm, k.term);
    f.Press(kCalculate);
    // Searching backwards from position 0 can match only at the start, so the table may hold a
    // whole message or just its beginning.
    EXPECT_EQ(f.Text(kPlausibility).rfind(k.startOfMessage, 0), 0u) << k.volume << " " << f.Text(kPlausibility);
    // The fee of 2.0 is the form's default, which this test leaves untouched; the engine must be
    // given the same value.
    const CreditType2Costs costs = CreditType2(std::stod(k.volume), std::stod(k.monthlyRate), 2.0, std::stoi(k.term));
    EXPECT_EQ(f.Text(kInterest), FormatResult("%6.2f", costs.interest));
    EXPECT_EQ(f.Text(kTotalDebt), FormatResult("%6.2f", costs.totalDebt));
    EXPECT_EQ(f.Text(kRate), k.startOfMessage == "OK!" ? FormatResult("%6.2f", costs.rate) : "?");
    EXPECT_EQ(c.store.ReadText("rkredit2", "ergebnis"), FormatResult("%6.2f", costs.rate));
  }
}

TEST(CreditType2, TermZeroShowsATextInsteadOfInfinity) {
  Type2 c;
  MemoryForm& f = c.Open();
  f.Type(kTerm, "0");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kRate), kNotComputable);
  // The format pads to six characters, hence the two leading spaces. With no months there is no
  // interest, but the fee is still due: 15000 + 300 = 15300.
  EXPECT_EQ(f.Text(kInterest), "  0.00");
  EXPECT_EQ(f.Text(kTotalDebt), "15300.00");
  EXPECT_EQ(c.store.ReadText("rkredit2", "ergebnis"), kNotComputable);
}

TEST(CreditType2, ReportHoldsEveryFigure) {
  Type2 c;
  ExpectOnPage(c.PrintedReport(),
               {"Konditionen eines Ratenkredites (Typ 2)", "Bearbeiungsgebühr:", "3510.00", "300.00", "3810.00",
                "18810.00", "522.50", "einmalig auf Grundlage der Gesamtschuld durchgeführt."});
  // PrintedReport has opened the form and left it in c.form, so the balloon button can be pressed
  // without another Open.
  c.form->Press(kBalloon);
  ASSERT_EQ(c.session.messages.size(), 1u);
  EXPECT_EQ(c.session.messages[0].icon, MessageIcon::Stop);
}

}  // namespace
}  // namespace fa3
