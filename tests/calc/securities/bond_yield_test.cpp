/*
 * Tests the bond yield form and the zero bond dialog that it opens. A table of typed texts is run
 * through each, and the yield and its message are compared as the user would see them. The form
 * keeps its inputs in the settings and the document and can print and save them, whereas the
 * dialog leaves both untouched. The dialog is run once through the form's button, with scripted
 * steps, and otherwise opened directly.
 */
#include <string>
#include <vector>

#include "calc/securities/bond_yield_engine.h"
#include "calc/securities/bond_yield_form.h"
#include "calc/securities/zero_bond_dialog.h"
#include "tests/calc/securities/securities_test_support.h"

namespace fa3 {
namespace {

using namespace bond_ids;

struct Bonds : Headless {
  Bonds() : Headless("CFADoc6") {}
  // This Open hides the one in the base, which takes a form; a test that wants another form must
  // name the base explicitly.
  MemoryForm& Open() { return Headless::Open(MakeBondYieldForm()); }
};

struct BondCase {
  const char* name;
  const char* issue;
  const char* repayment;
  const char* term;
  const char* coupon;
  const char* yield;
  const char* plausibility;  // start of the field's text
  // Without this, a failing case would be printed as raw bytes instead of by its name.
  friend void PrintTo(const BondCase& c, std::ostream* os) { *os << c.name; }
};

class BondYieldCases : public ::testing::TestWithParam<BondCase> {};

TEST_P(BondYieldCases, YieldAndVerdict) {
  const BondCase& c = GetParam();
  Bonds b;
  MemoryForm& f = b.Open();
  f.Type(kIssuePrice, c.issue);
  f.Type(kRepaymentPrice, c.repayment);
  f.Type(kTerm, c.term);
  f.Type(kCoupon, c.coupon);
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kYield), c.yield);
  // Only the beginning of the text is compared, so a case may leave out the rest of a longer
  // message.
  EXPECT_TRUE(f.Text(kPlausibility).starts_with(c.plausibility)) << f.Text(kPlausibility);
}

// The yield is the rate at which the coupons and the repayment are worth the issue price: four
// coupons of 5 and a repayment of 102, discounted at 8.49 percent, come to about 90. "Loss"
// returns 95 + 2 * 1 = 97 for 100. "TinyIssuePrice" turns 0.0001 into 100 within a year, about
// 100000000 percent and so above the limit, while a price of 1 with a coupon of 5 gives 500.
INSTANTIATE_TEST_SUITE_P(Cases, BondYieldCases,
                         ::testing::Values(BondCase{"FirstRunDefaults", "90,00", "102,00", "4", "5,00", "8.49", "OK!"},
                                           BondCase{"AtPar", "100", "100", "5", "5", "5.00", "OK!"},
                                           BondCase{"Loss", "100", "95", "2", "1", "<= 0.0", "Verlustrechnung"},
                                           BondCase{"ForbiddenCharacterStillComputes", "100", "100", "5", "5%", "5.00",
                                                    "Fehlerhafte Eingabe >>ungültige Daten<<"},
                                           BondCase{"IssuePriceZero", "0", "100", "5", "5", "nicht berechenbar",
                                                    "Berechnung ungültig!\r\nAusgabekurs <= 0 %"},
                                           BondCase{"IssuePriceNegative", "-5", "100", "5", "5", "nicht berechenbar",
                                                    "Berechnung ungültig!\r\nAusgabekurs <= 0 %"},
                                           BondCase{"TermZero", "90", "102", "0", "5", "nicht berechenbar",
                                                    "Berechnung ungültig!\r\nLaufzeit < 1 Jahr"},
                                           BondCase{"TermTooLong", "90", "102", "5000", "5", "nicht berechenbar",
                                                    "Berechnung ungültig!\r\nLaufzeit > 1000 Jahre"},
                                           BondCase{"TinyIssuePrice", "0.0001", "100", "1", "0", "nicht berechenbar",
                                                    "Berechnung ungültig!\r\nRendite über 1000000 % p.a."},
                                           BondCase{"SmallIssuePriceIsFast", "1", "100", "10", "5", "500.00", "OK!"},
                                           BondCase{"HugeCoupon", "90", "102", "4", "1e300", "nicht berechenbar",
                                                    "Berechnung ungültig!\r\nKurs oder Zins"}),
                         [](const auto& test) { return test.param.name; });

TEST(BondYieldForm, OpensFromSettingsStoresConvertedTextsAndResets) {
  Bonds b;
  MemoryForm& f = b.Open();
  EXPECT_EQ(f.Text(kIssuePrice), "90,00");
  EXPECT_EQ(f.Text(kRepaymentPrice), "102,00");
  EXPECT_EQ(f.Text(kTerm), "4");
  EXPECT_EQ(f.Text(kCoupon), "5,00");
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/g.htm");
  f.Type(kIssuePrice, "100");
  f.Press(kCalculate);
  // The comma is converted on the way to the store, so "5,00" in the field is kept as "5.00".
  EXPECT_EQ(b.store.ReadText(kBondSection, "Zins"), "5.00");
  EXPECT_EQ(b.store.ReadText(kBondSection, "Auszahlungskurs"), "100");
  EXPECT_EQ(b.doc.Text("m_strNominalRate"), "5.00");
  // Setting the defaults also calculates and stores: the yield is back at 8.49 without Calculate,
  // and the 100 saved before is overwritten by 90.00.
  f.Press(kSetDefaults);
  EXPECT_EQ(f.Text(kIssuePrice), "90,00");
  EXPECT_EQ(f.Text(kYield), "8.49");
  EXPECT_EQ(b.store.ReadText(kBondSection, "Auszahlungskurs"), "90.00");
}

TEST(BondYieldForm, ReportAndFile) {
  Bonds b;
  MemoryForm& f = b.Open();
  f.Type(kNotes, "Anleihe");
  f.Press(kPrintReport);
  ASSERT_EQ(b.session.pages.size(), 1u);
  EXPECT_EQ(b.session.pages[0][0].text, "Festverzinsliche Wertpapiere");
  // The underline has as many dashes as the title has characters, here 28.
  EXPECT_EQ(b.session.pages[0][1].text, std::string(28, '-'));
  // Asserting that the text was drawn comes before its position is read, since the result is
  // dereferenced next. Lines are 110 apart, so this one stands three lines below 1100.
  ASSERT_TRUE(b.Drawn("Jahreszins:"));
  EXPECT_EQ(b.Drawn("Jahreszins:")->y, 1100 + 3 * 110);
  ASSERT_TRUE(b.Drawn("8.49"));
  EXPECT_EQ(b.Drawn("8.49")->y, 3300);
  ASSERT_TRUE(b.Drawn("Währung:"));
  EXPECT_EQ(b.Drawn("Währung:")->y, 3410);
  ExpectByteForByteRoundTrip(b.doc);
}

// Pressing the button runs the dialog to its end before it returns, so the test acts from inside a
// callback that plays one step per call. The alias is needed because both forms have a kTerm and a
// kYield. The expected yield is (100 / 50)^(1/10) - 1 = 7.18 percent.
TEST(ZeroBondDialog, CalculatesUntilCancelled) {
  namespace z = zero_bond_ids;
  Bonds b;
  MemoryForm& f = b.Open();
  std::vector<std::string> seen;
  int step = 0;
  b.session.runNextStep = [&] {
    // The dialog does not exist before the button is pressed, so it has to be looked up within
    // each step.
    MemoryForm& d = *b.session.Top();
    switch (step++) {
      case 0:
        seen = {d.Table().title, d.Text(z::kPurchasePrice), d.Text(z::kRedemptionPrice), d.Text(z::kTerm),
                d.Text(z::kYield)};
        d.Press(z::kOk);
        seen.push_back(d.Text(z::kYield));
        return true;
      case 1:
        d.Press(z::kOk);  // unchanged values, same result, still open
        seen.push_back(d.Text(z::kYield));
        // OK calculates and leaves the dialog open; Cancel is what closes it in the next step.
        seen.push_back(d.IsOpen() ? "open" : "closed");
        return true;
      case 2:
        d.Press(z::kCancel);
        return true;
    }
    return false;
  };
  f.Press(kZeroBonds);
  // The counter rises with each call, so 3 also shows that no further step was asked for after
  // Cancel.
  EXPECT_EQ(step, 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"Null-Kupon Anleihe (Zero Bonds)", "50,0", "100,0", "10", "", "7.18",
                                            "7.18", "open"}));
  EXPECT_EQ(b.session.Top(), &f);
  EXPECT_TRUE(b.store.ReadText(kBondSection, "Zins").empty());  // the dialog keeps nothing
  EXPECT_FALSE(b.doc.IsModified());
}

struct ZeroCase {
  const char* name;
  const char* price;
  const char* redemption;
  const char* term;
  const char* yield;
  const char* message;
  friend void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.name; }
};

class ZeroBondCases : public ::testing::TestWithParam<ZeroCase> {};

// The message field is rewritten as the inputs are checked in turn. A bad character in the price
// is reported first and then cleared by the good fields after it, while one in the term, which
// comes last, stays visible. The numbers are used in both cases, so the yield is 7.18.
TEST_P(ZeroBondCases, LastFieldsVerdictRemains) {
  const ZeroCase& c = GetParam();
  Bonds b;
  MemoryForm& d = b.Headless::Open(MakeZeroBondDlg());
  d.Type(zero_bond_ids::kPurchasePrice, c.price);
  d.Type(zero_bond_ids::kRedemptionPrice, c.redemption);
  d.Type(zero_bond_ids::kTerm, c.term);
  d.Press(zero_bond_ids::kOk);
  EXPECT_EQ(d.Text(zero_bond_ids::kYield), c.yield);
  EXPECT_EQ(d.Text(zero_bond_ids::kMessage), c.message);
}

// A negative redemption price leads to the square root of -100 / 50 = -2, which is not a number:
// the yield is refused, but the message stays empty.
INSTANTIATE_TEST_SUITE_P(Cases, ZeroBondCases,
                         ::testing::Values(ZeroCase{"ForbiddenInPriceIsCleared", "50x", "100", "10", "7.18", ""},
                                           ZeroCase{"ForbiddenInTermStays", "50", "100", "10x", "7.18",
                                                    "Fehlerhafte Eingabe! Zahlen nicht erkannt."},
                                           ZeroCase{"TermZero", "50", "100", "0", "nicht berechenbar",
                                                    "Kaufkurs <= 0 oder Laufzeit < 1 Jahr: keine Rendite berechenbar."},
                                           ZeroCase{"PriceZero", "0", "100", "10", "nicht berechenbar",
                                                    "Kaufkurs <= 0 oder Laufzeit < 1 Jahr: keine Rendite berechenbar."},
                                           ZeroCase{"NegativeRedemption", "50", "-100", "2", "nicht berechenbar", ""}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace fa3
