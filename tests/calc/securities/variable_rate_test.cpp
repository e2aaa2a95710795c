/*
 * Drives the variable-rate form without a window, for both ways of paying interest: type 0
 * accumulates it and type 1 pays it out. A test sets the type, the term and the yearly rates,
 * presses calculate and reads the yield and the message. Further tests follow the values into the
 * settings store, the document, the saved bytes and the report page. Every form gets its own store
 * and document, so what one calculation remembers reaches another just where a test passes it on.
 */
#include <string>

#include "calc/securities/variable_rate_form.h"
#include "calc/securities/year_fields.h"
#include "tests/calc/securities/securities_test_support.h"

namespace fa3 {
namespace {

using namespace variable_rate_ids;

struct Variable : Headless {
  Variable() : Headless("CFADoc8") {}
  MemoryForm& Open() { return Headless::Open(MakeVariableRateForm()); }
};

// One set of inputs with the yield expected for each investment type.
struct VariableCase {
  const char* name;
  const char* term;
  const char* constantRate;  // every year's rate, or null for the defaults
  const char* accumulation;
  const char* payout;
  friend void PrintTo(const VariableCase& c, std::ostream* os) { *os << c.name; }
};

class VariableRateCases : public ::testing::TestWithParam<VariableCase> {};

TEST_P(VariableRateCases, BothInvestmentTypes) {
  const VariableCase& c = GetParam();
  // A new form for each type keeps the values remembered by the first calculation out of the
  // second.
  for (const int type : {0, 1}) {
    Variable v;
    MemoryForm& f = v.Open();
    f.Type(kTerm, c.term);
    if (c.constantRate)
      for (const int id : kYearFieldIds) f.Type(id, c.constantRate);
    f.Choose(kType, type);
    f.Press(kCalculate);
    EXPECT_EQ(f.Text(kYield), type == 0 ? c.accumulation : c.payout) << type;
    EXPECT_EQ(f.Text(kPlausibility), "OK!");
  }
}

// With equal rates both types must agree: ten years at 5 % grow by 1.05 to the tenth power, whose
// tenth root is 1.05, and a paper paying 5 a year on 100 is worth 100 at 5 %. The 400 % case makes
// the search go far beyond everyday rates.
INSTANTIATE_TEST_SUITE_P(Cases, VariableRateCases,
                         ::testing::Values(VariableCase{"FirstRunDefaults", "4", nullptr, "2.49", "2.47"},
                                           VariableCase{"TwentyYears", "20", nullptr, "10.35", "8.03"},
                                           VariableCase{"ConstantFive", "10", "5", "5.00", "5.00"},
                                           VariableCase{"HundredsOfPercent", "3", "400", "400.00", "400.00"}),
                         [](const auto& test) { return test.param.name; });

// A rateField of 0 leaves the default rates in place, and rate is then unused.
struct GuardCase {
  const char* name;
  int type;
  const char* term;
  int rateField;
  const char* rate;
  const char* yield;
  const char* line;
  friend void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }
};

class VariableRateGuards : public ::testing::TestWithParam<GuardCase> {};

TEST_P(VariableRateGuards, RefuseWithAMessage) {
  const GuardCase& c = GetParam();
  Variable v;
  MemoryForm& f = v.Open();
  f.Choose(kType, c.type);
  f.Type(kTerm, c.term);
  if (c.rateField) f.Type(c.rateField, c.rate);
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kYield), c.yield);
  EXPECT_TRUE(f.Text(kPlausibility).starts_with(std::string("Berechnung ungültig!\r\n") + c.line))
      << f.Text(kPlausibility);
}

// A rate of -200 % makes the first year's factor 1 - 2 = -1, so the capital ends below zero. A
// term of 21 is refused here, where the stock form goes on with 20 years. One year at 1e9 % passes
// the check on single rates, whose bound is 1e12, but its yield is above the limit of 1000000 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariableRateGuards,
    ::testing::Values(GuardCase{"PayoutTermZero", 1, "0", 0, "", "nicht berechenbar", "Laufzeit < 1 Jahr"},
                      GuardCase{"AccumulationTermEmpty", 0, "", 0, "", "nicht berechenbar", "Laufzeit < 1 Jahr"},
                      GuardCase{"TermAbove20", 1, "21", 0, "", "nicht berechenbar", "Laufzeit > 20 Jahre"},
                      GuardCase{"CapitalLost", 0, "4", 1039, "-200", "nicht berechenbar", "Kapital am Ende <= 0"},
                      GuardCase{"HugeRate", 1, "4", 1039, "1e200", "nicht berechenbar", "Zins > 1000000000000 %"},
                      GuardCase{"PayoutBeyondTheLimit", 1, "1", 1039, "1e9", "nicht berechenbar",
                                "Rendite über 1000000 % p.a."}),
    [](const auto& test) { return test.param.name; });

// No selection, -1, is calculated as a payout: 2.47 and not 2.49. The document keeps the -1 and
// does not turn it into a type.
TEST(VariableRateForm, NothingSelectedPaysOut) {
  Variable v;
  MemoryForm& f = v.Open();
  EXPECT_EQ(f.Selection(kType), 0);
  EXPECT_EQ(f.Entries(kType), (std::vector<std::string>{"Zinsansammlung", "Zinsauszahlung"}));
  f.SetSelection(kType, -1);
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kYield), "2.47");
  EXPECT_EQ(v.doc.Selection("m_nInvestmentType"), -1);
}

// The default term is 4, so 99 in the last year field leaves 2.49 unchanged.
TEST(VariableRateForm, RatesAfterTheTermChangeNothingButArePrinted) {
  Variable v;
  MemoryForm& f = v.Open();
  f.Type(1059, "99");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kYield), "2.49");
  f.Press(kPrintReport);
  ASSERT_EQ(v.session.pages.size(), 1u);
  EXPECT_EQ(v.session.pages[0][0].text, "Wertpapier mit variablem Zins");
  // The underline is as long as the title, 29 characters.
  EXPECT_EQ(v.session.pages[0][1].text, std::string(29, '-'));
  ASSERT_TRUE(v.Drawn("Zinsansammlung"));
  EXPECT_EQ(v.Drawn("Zinsansammlung")->y, 1210);
  ASSERT_TRUE(v.Drawn("Verzinsung in den einzelnen Jahren:"));
  ASSERT_TRUE(v.Drawn("Jahr 1:"));
  EXPECT_EQ(v.Drawn("Jahr 1:")->y, 1100 + 5 * 110);
  ASSERT_TRUE(v.Drawn("99"));
  EXPECT_EQ(v.Drawn("99")->x, 3600);
  ASSERT_TRUE(v.Drawn("2.49"));
  EXPECT_EQ(v.Drawn("2.49")->y, 3300);
}

TEST(VariableRateForm, SavedFileCarriesTheTwelfthRateTwiceAndReopens) {
  Variable v;
  MemoryForm& f = v.Open();
  f.Choose(kType, 1);
  f.Type(1051, "4,5");
  f.Press(kCalculate);
  // Unlike the stock form's dividends, a rate typed with a comma is stored with a point.
  EXPECT_EQ(v.store.ReadText(kVariableRateSection, "Zins12"), "4.5");
  EXPECT_EQ(v.store.ReadWhole(kVariableRateSection, "Typ", -1), 1);
  EXPECT_EQ(v.doc.Text("m_strYear12"), "4.5");
  ExpectByteForByteRoundTrip(v.doc);
  const std::string bytes = std::get<std::string>(EncodeDocument(v.doc));
  // Byte 3 is the length in front of each "4.5". The literal is split because a hex escape takes
  // in every hex digit after it, so "\x034" would be read as one character.
  EXPECT_NE(bytes.find("\x03"
                       "4.5\x03"
                       "4.5"),
            std::string::npos);

  Variable fresh;  // a new form after a payout calculation elsewhere
  fresh.store = v.store;
  EXPECT_EQ(fresh.Open().Selection(kType), 1);

  // This form has a store of its own without the earlier values, so the rate and the type must
  // come from the decoded bytes.
  Variable reopened;
  ASSERT_FALSE(DecodeDocument(bytes, reopened.doc));
  MemoryForm& g = reopened.Open();
  EXPECT_EQ(g.Text(1051), "4.5");
  EXPECT_EQ(g.Selection(kType), 1);
}

}  // namespace
}  // namespace fa3
