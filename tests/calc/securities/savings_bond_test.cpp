/*
 * Drives the savings bond form without a window: a test picks a type, types into fields, presses a
 * button and compares the texts shown. The table of cases covers the calculation for both types
 * and its refusals; the single tests after it cover a missing type, where starting values come
 * from, and the printed report. Every test builds its own store, document and form. State passes
 * between two forms only where a test copies a store or decodes a saved document, and that has to
 * happen before Open.
 */
#include <string>

#include "calc/securities/savings_bond_form.h"
#include "tests/calc/securities/securities_test_support.h"

namespace fa3 {
namespace {

using namespace savings_bond_ids;

struct SavingsBonds : Headless {
  SavingsBonds() : Headless("CFADoc7") {}
  // Hides Headless::Open, so the base version needs its qualified name. The session inside this
  // object takes over the form logic, so the returned reference must not outlive the object.
  MemoryForm& Open() { return Headless::Open(MakeSavingsBondForm()); }
};

struct SavingsCase {
  const char* name;
  int type;
  // Typed in this order after the type is chosen. Fields not listed keep their defaults, so {}
  // tests the defaults alone. The texts are bare pointers, so a string passed through c_str() has
  // to outlive the tests.
  std::vector<std::pair<int, const char*>> typed;
  const char* yield;
  const char* earned;
  const char* note;
  const char* plausibility;  // start of the field's text
  // GoogleTest finds this through argument-dependent lookup and prints the case name instead of
  // the struct's bytes.
  friend void PrintTo(const SavingsCase& c, std::ostream* os) { *os << c.name; }
};

class SavingsBondCases : public ::testing::TestWithParam<SavingsCase> {};

// 1e300 as the field takes it: digits only.
const std::string kHugeAmount = "1" + std::string(300, '0');

TEST_P(SavingsBondCases, YieldAndReturn) {
  const SavingsCase& c = GetParam();
  SavingsBonds s;
  MemoryForm& f = s.Open();
  f.Choose(kType, c.type);
  for (const auto& [id, text] : c.typed) f.Type(id, text);
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kYield), c.yield);
  EXPECT_EQ(f.Text(kReturn), c.earned);
  EXPECT_EQ(f.Text(kReturnNote), c.note);
  // Only the start is compared, so a case can leave out whatever follows its first lines; the full
  // text is printed on failure.
  EXPECT_TRUE(f.Text(kPlausibility).starts_with(c.plausibility)) << f.Text(kPlausibility);
}

// Type A leaves kRate7 out of its sum, so six zeros are enough for a return of 0.00.
const std::vector<std::pair<int, const char*>> kAllRatesZero = {{kRate1, "0"}, {kRate2, "0"}, {kRate3, "0"},
                                                                {kRate4, "0"}, {kRate5, "0"}, {kRate6, "0"}};

// Type A adds up interest on the default amount of 1000: six years at 500 % give 6 * 5000 =
// 30000.00. Type B compounds: the defaults end at 1256.05 with nothing earned in year 7, so 5 %
// there gives 1256.05 * 1.05 = 1318.85, a return of 318.85. In TypeBCapitalLost the first factor
// changes from 1.0275 to -0.5, and 1256.05 / 1.0275 * -0.5 - 1000 = -1611.22; the return is still
// shown although a negative final capital has no yield.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavingsBondCases,
    ::testing::Values(
        SavingsCase{"TypeADefaults", 0, {}, "3.83", "232.50", "nach 6 Jahren", "OK!"},
        SavingsCase{"TypeBDefaults", 1, {}, "3.31", "256.05", "nach 7 Jahren", "OK!"},
        SavingsCase{"TypeBSeventhYear", 1, {{kRate7, "5"}}, "4.03", "318.85", "nach 7 Jahren", "OK!"},
        SavingsCase{"TypeAIgnoresTheSeventhYear", 0, {{kRate7, "50"}}, "3.83", "232.50", "nach 6 Jahren", "OK!"},
        SavingsCase{"TypeAAllZero", 0, kAllRatesZero, "0.00", "0.00", "nach 6 Jahren", "OK!"},
        SavingsCase{
            "TypeAHundredsOfPercent",
            0,
            {{kRate1, "500"}, {kRate2, "500"}, {kRate3, "500"}, {kRate4, "500"}, {kRate5, "500"}, {kRate6, "500"}},
            "500.00",
            "30000.00",
            "nach 6 Jahren",
            "OK!"},
        SavingsCase{"TypeABeyondTheLimit",
                    0,
                    {{kRate1, "1e11"}},
                    "nicht berechenbar",
                    "1000000000205.00",
                    "nach 6 Jahren",
                    "Berechnung ungültig!\r\nRendite über 1000000 % p.a."},
        SavingsCase{"TypeBWithoutAmount",
                    1,
                    {{kAmount, "0"}},
                    "nicht berechenbar",
                    "0.00",
                    "nach 7 Jahren",
                    "Berechnung ungültig!\r\nAnlagebetrag = 0"},
        SavingsCase{"TypeBCapitalLost",
                    1,
                    {{kRate1, "-150"}},
                    "nicht berechenbar",
                    "-1611.22",
                    "nach 7 Jahren",
                    "Berechnung ungültig!\r\nAnlagebetrag = 0 oder Kapital <= 0"},
        SavingsCase{"HugeAmount",
                    1,
                    {{kAmount, kHugeAmount.c_str()}},
                    "nicht berechenbar",
                    "nicht berechenbar",
                    "",
                    "Berechnung ungültig!\r\nBetrag oder Zins"},
        SavingsCase{"ForbiddenCharacter",
                    0,
                    {{kRate2, "3,25%"}},
                    "3.83",
                    "232.50",
                    "nach 6 Jahren",
                    "Fehlerhafte Eingabe >>ungültige Daten<<"}),
    [](const auto& test) { return test.param.name; });

TEST(SavingsBondForm, NoTypeChosenKeepsTheResults) {
  SavingsBonds s;
  MemoryForm& f = s.Open();
  f.Choose(kType, 0);
  f.Press(kCalculate);
  // With 9 % in the first year the return would rise from 232.50 to 295.00, so an unchanged yield
  // shows that the second press calculated nothing. The inputs still reach the document.
  f.SetSelection(kType, -1);
  f.Type(kRate1, "9");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kYield), "3.83");
  EXPECT_EQ(s.doc.Selection("m_nBondType"), -1);
  EXPECT_EQ(s.doc.Text("m_strYear1"), "9");
}

TEST(SavingsBondForm, TypeComesFromSettingsUnlessTheDocumentHasOne) {
  SavingsBonds elsewhere;
  elsewhere.Open().Choose(kType, 1);
  elsewhere.form->Type(kRate1, "2,75");
  elsewhere.form->Press(kCalculate);
  EXPECT_EQ(elsewhere.store.ReadWhole(kSavingsBondSection, "Typ", -1), 1);
  EXPECT_EQ(elsewhere.store.ReadText(kSavingsBondSection, "Zins1"), "2.75");
  EXPECT_EQ(elsewhere.doc.Text("m_strYear1"), "2.75");

  SavingsBonds fresh;
  // The copy comes before Open, which reads the starting values from the store.
  fresh.store = elsewhere.store;
  EXPECT_EQ(fresh.Open().Selection(kType), 1);

  SavingsBonds typeA;
  typeA.Open().Choose(kType, 0);
  typeA.form->Press(kCalculate);
  ExpectByteForByteRoundTrip(typeA.doc);
  SavingsBonds reopened;
  // The settings now say type 1 and the document type 0, so the selection shows which of them
  // wins.
  reopened.store = elsewhere.store;
  ASSERT_FALSE(DecodeDocument(std::get<std::string>(EncodeDocument(typeA.doc)), reopened.doc));
  EXPECT_EQ(reopened.Open().Selection(kType), 0);
  EXPECT_EQ(reopened.form->Text(kRate1), "2.75");
}

TEST(SavingsBondForm, ReportOfTypeAMarksTheSeventhYearInactive) {
  SavingsBonds s;
  MemoryForm& f = s.Open();
  f.Choose(kType, 0);
  f.Type(kRate7, "5");
  // Printing calculates by itself: the return is on the page without a press of kCalculate, and it
  // is still 232.50 despite the 5 % typed for year 7.
  f.Press(kPrintReport);
  ASSERT_EQ(s.session.pages.size(), 1u);
  EXPECT_EQ(s.session.pages[0][0].text, "Bundesschatzbrief");
  EXPECT_EQ(s.session.pages[0][1].text, std::string(17, '-'));
  ASSERT_TRUE(s.Drawn("Typ A"));
  // Input rows start at 1100 and are 110 apart, so row 1 is at 1210 and the seventh year, row 8,
  // at 1980.
  EXPECT_EQ(s.Drawn("Typ A")->y, 1210);
  ASSERT_TRUE(s.Drawn("Verzinsung 7. Jahr:"));
  ASSERT_TRUE(s.Drawn("inaktiv"));
  EXPECT_EQ(s.Drawn("inaktiv")->y, 1100 + 8 * 110);
  // Drawn matches whole texts, so a 5 inside a longer number would not count.
  EXPECT_FALSE(s.Drawn("5"));
  ASSERT_TRUE(s.Drawn("Rendite in %:"));
  EXPECT_EQ(s.Drawn("Rendite in %:")->y, 2200);
  ASSERT_TRUE(s.Drawn("232.50"));
  EXPECT_EQ(s.Drawn("232.50")->y, 2310);
}

}  // namespace
}  // namespace fa3
