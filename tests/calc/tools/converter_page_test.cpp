/*
 * Drives the converter page through an in-memory form: a test opens the page in a headless
 * session, chooses currencies, types an amount and reads the result, route and notice fields back.
 * No button is pressed to convert, so these fields must follow each change at once. Other tests
 * compare the rate grid, the accessible names in the page's specification and the button that
 * starts the calculator.
 */
#include "calc/tools/converter_page.h"

#include <gtest/gtest.h>

#include "forms/accessible_name.h"
#include "forms/input_check.h"
#include "tests/calc/headless_calculator.h"

namespace fa3 {
namespace {

using namespace converter_ids;

struct Converter : HeadlessCalculator {
  Converter() : HeadlessCalculator("CFADoc13") {}
};

// Positions in both currency lists. In the rate grid the heading takes row 0, where the lists have
// the euro, so the same number finds an old currency in either: 7 is the lira in the lists and in
// the grid.
constexpr int kEUR = 0, kDEM = 1, kFRF = 6, kITL = 7, kHRK = 20;

TEST(ConverterPage, ShowsItsHelpPageBelowTheProgramFolder) {
  Converter c;
  MemoryForm& f = c.session.Open(MakeConverterPage());
  EXPECT_EQ(f.Text(kPane), "/opt/fa3/htmlframes/euro.htm");
  EXPECT_FALSE(c.doc.HasMembers());
  EXPECT_FALSE(c.doc.IsModified());
}

TEST(ConverterPage, OpensConvertingHundredMarksIntoEuro) {
  Converter c;
  MemoryForm& f = c.session.Open(MakeConverterPage());
  for (int list : {kFrom, kTo}) {
    const auto names = f.Entries(list);
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names[kEUR], "Euro (EUR)");
    EXPECT_EQ(names[kDEM], "Deutsche Mark (DEM)");
    EXPECT_EQ(names[kHRK], "Kroatische Kuna (HRK)");
  }
  EXPECT_EQ(f.Selection(kFrom), kDEM);
  EXPECT_EQ(f.Selection(kTo), kEUR);
  EXPECT_EQ(f.Text(kAmount), "100");
  EXPECT_EQ(f.Text(kResult), "51,13 EUR");
  EXPECT_EQ(f.Text(kRoute), "");
  EXPECT_EQ(f.Text(kNotice), "");
}

TEST(ConverterPage, ConvertsAsTheUserTypesAndChooses) {
  const struct {
    const char* amount;
    int from, to;
    const char* result;
    // Filled only when neither side is the euro. The target is worked out from the rounded euro
    // figure shown here: 2500 DEM / 1.95583 = 1278.2297, shown as 1278.230, and 1278.230 * 1936.27
    // = 2474998.40. The unrounded figure would give 2474997.83.
    const char* route;
  } cases[] = {
      {"1000", kFRF, kDEM, "298,16 DEM", "über 152,449 EUR"},
      {"1.000.000,00", kITL, kEUR, "516,46 EUR", ""},
      {"1.250,50", kEUR, kDEM, "2.445,77 DEM", ""},
      {"2500", kDEM, kITL, "2.474.998,40 ITL", "über 1.278,230 EUR"},
      {"0", kHRK, kFRF, "0,00 FRF", "über 0,000 EUR"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.amount);
    // A new page for each case, so no field can still hold text from the case before.
    Converter c;
    MemoryForm& f = c.session.Open(MakeConverterPage());
    ASSERT_TRUE(f.Choose(kFrom, k.from));
    ASSERT_TRUE(f.Choose(kTo, k.to));
    ASSERT_TRUE(f.Type(kAmount, k.amount));
    EXPECT_EQ(f.Text(kResult), k.result);
    EXPECT_EQ(f.Text(kRoute), k.route);
    EXPECT_EQ(f.Text(kNotice), "");
  }
}

TEST(ConverterPage, AskForAnAmountWhenTheTextIsNone) {
  Converter c;
  MemoryForm& f = c.session.Open(MakeConverterPage());
  f.Choose(kFrom, kFRF);
  f.Choose(kTo, kDEM);
  // Empty text, letters and a negative number share the general request for an amount, while
  // "1,2,3" below gets a message that quotes it. In both cases the old result must go, so that no
  // figure stands beside a text it does not belong to.
  for (const char* text : {"", "abc", "-5"}) {
    ASSERT_TRUE(f.Type(kAmount, text));
    EXPECT_EQ(f.Text(kResult), "") << text;
    EXPECT_EQ(f.Text(kRoute), "") << text;
    EXPECT_EQ(f.Text(kNotice), kNoAmount) << text;
  }
  // A text that is no number in either form is named.
  ASSERT_TRUE(f.Type(kAmount, "1,2,3"));
  EXPECT_EQ(f.Text(kResult), "");
  EXPECT_EQ(f.Text(kNotice), NotANumberMessage("Betrag", "1,2,3"));
  ASSERT_TRUE(f.Type(kAmount, "100"));
  EXPECT_EQ(f.Text(kNotice), "");
  EXPECT_EQ(f.Text(kResult), "29,82 DEM");
  // Bad input is reported in the notice field alone; typing must not raise a message box.
  EXPECT_TRUE(c.session.messages.empty());
}

TEST(ConverterPage, ListsTheFixedRatesOfTheOldCurrencies) {
  Converter c;
  MemoryForm& f = c.session.Open(MakeConverterPage());
  const struct {
    int row;
    const char* currency;
    const char* rate;
  } rows[] = {{0, "Währung", "Kurs"},
              {1, "Deutsche Mark", "1.95583"},
              {7, "Italienische Lire", "1936.27"},
              {11, "Irische Pfund", "0.787564"},
              {15, "Maltesische Lira", "0.4293"},
              {20, "Kroatische Kuna", "7.5345"}};
  // The grid shows rates with a decimal point, unlike the amounts on the page, which use a comma.
  for (const auto& r : rows) {
    EXPECT_EQ(f.Cell(kRates, r.row, 0), r.currency);
    EXPECT_EQ(f.Cell(kRates, r.row, 1), r.rate);
  }
  const auto table = f.GridTable();
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->rows.size(), 21u);  // the heading and twenty currencies; the euro is the unit
}

TEST(ConverterPage, EveryControlIsNamedAsItsLabelReads) {
  const FormSpec& table = ConverterPageSpec();
  const struct {
    int id;
    const char* name;
  } names[] = {{kAmount, "Betrag"},     {kFrom, "von"},       {kTo, "nach"},
               {kResult, "Ergebnis"},   {kRoute, "Rechenweg"}, {kNotice, "Hinweis"},
               {kRates, "Feste Umrechnungskurse (1 Euro =)"}, {kCalculator, "Taschenrechner"}};
  for (const auto& n : names) {
    const ControlSpec* c = table.Find(n.id);
    ASSERT_NE(c, nullptr) << n.id;
    EXPECT_EQ(AccessibleName(table, *c), n.name);
  }
  // The lists and the amount have a label of their own to stand by them.
  for (int id : {kAmount, kFrom, kTo, kResult}) EXPECT_GT(table.Find(id)->labelRect.width, 0) << id;
}

TEST(ConverterPage, StartsTheCalculatorAndSaysWhenItCannot) {
  Converter c;
  MemoryForm& f = c.session.Open(MakeConverterPage());
  f.Press(kCalculator);
  EXPECT_EQ(c.session.openedWithDesktop, std::vector<std::string>{"calc.exe"});
  EXPECT_TRUE(c.session.messages.empty());
  // From here the session refuses to start programs. The first press left no message, so the
  // single one expected below comes from the second press.
  c.session.programsStart = false;
  f.Press(kCalculator);
  ASSERT_EQ(c.session.messages.size(), 1u);
  EXPECT_EQ(c.session.messages[0].text, kCalculatorNotStarted);
}

}  // namespace
}  // namespace fa3
