/*
 * Drives the stock yield form without a window and checks what it shows, remembers, saves and
 * prints. A press of a button reads the fields, fills verdict, yield, message, grid and chart, and
 * writes the inputs to the store and the document; the tests look at each of these places. The
 * defaults are a price of 1000, a repayment of 800 and a term of 7 years, and most expected
 * figures follow from changing a few of them. Where a second form takes over a store or a saved
 * document, this is set up before Open, since opening reads the starting values.
 */
#include <string>
#include <vector>

#include "calc/securities/stock_yield_engine.h"
#include "calc/securities/stock_yield_form.h"
#include "calc/securities/year_fields.h"
#include "tests/calc/securities/securities_test_support.h"

namespace fa3 {
namespace {

using namespace stock_ids;

struct Stocks : Headless {
  Stocks() : Headless("CFADoc5") {}
  MemoryForm& Open() { return Headless::Open(MakeStockYieldForm()); }
  // Reads column 1 below the heading row, one cell per year. It goes through form, which is null
  // until Open has been called.
  std::vector<std::string> YieldColumn() const {
    std::vector<std::string> cells;
    const auto& grid = form->State(kGrid).cells;
    for (size_t row = 1; row < grid.size(); ++row) cells.push_back(form->Cell(kGrid, static_cast<int>(row), 1));
    return cells;
  }
};

using Cells = std::vector<std::string>;

TEST(StockYieldForm, FirstRunDefaultsOpenWithoutCalculating) {
  Stocks s;
  MemoryForm& f = s.Open();
  // Opening shows the default with its comma; the change to a point comes with the calculation.
  EXPECT_EQ(f.Text(kPrice), "1000,00");
  EXPECT_EQ(f.Text(kTerm), "7");
  EXPECT_EQ(f.Text(kRepayment), "800,00");
  EXPECT_EQ(f.Text(1039), "60");
  EXPECT_EQ(f.Text(1042), "90");
  EXPECT_EQ(f.Text(1059), "0");
  EXPECT_EQ(f.Text(kCurrency), "Euro");
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/e.htm");
  EXPECT_EQ(f.Text(kYield), "");
  // One heading row and seven years: the grid already follows the term although nothing has been
  // calculated.
  EXPECT_EQ(f.State(kGrid).cells.size(), 8u);
  EXPECT_EQ(f.Cell(kGrid, 0, 0), "Jahr");
  EXPECT_EQ(f.Cell(kGrid, 7, 0), "7");
  EXPECT_EQ(f.State(kGrid).columnWidths.at(1), 3000);
  EXPECT_FALSE(s.doc.IsModified());
}

// Every year has a bar: the grid's yield, a loss year its loss below the
// axis (what the loss verdict shows for a holding sold then); a year without
// a figure is named under the chart.
TEST(StockYieldForm, ChartDrawsLossesBelowTheAxisAndNamesYearsWithoutAFigure) {
  using Bars = std::vector<std::pair<double, double>>;
  const std::string lossNote = "Unter der Achse: Verlust, die durchschnittliche jährliche Rendite auf den Kaufpreis";
  // A loss bar is the total loss divided by the years held, as a percentage of the price. By
  // default year 1 gives (60 + 800 - 1000) / 1000 = -14 %; in the second case year 5 gives (50 +
  // 700 - 1000) / 1000 / 5 = -5 %. A profit bar is a compound yield: 60 + 650 after one year on
  // 500 is 42 %. In the third case year 2 would need a growth factor of about 316228 a year, far
  // beyond the limit of 1000000 %, so it gets no bar.
  const struct {
    const char* what;
    std::vector<std::pair<int, const char*>> typed;
    Bars bars;
    std::string note;
  } cases[] = {
      {"defaults: years 1 and 2 at a loss",
       {},
       {{1, -14.0}, {2, -3.5}, {3, 0.36}, {4, 2.66}, {5, 2.22}, {6, 1.9}, {7, 1.66}},
       lossNote},
      {"a loss throughout: the last bar is the yield shown",
       {{kTerm, "5"}, {kRepayment, "700"}, {1039, "10"}, {1040, "10"}, {1041, "10"}, {1042, "10"}, {1018, "10"}},
       {{1, -29.0}, {2, -14.0}, {3, -9.0}, {4, -6.5}, {5, -5.0}},
       lossNote},
      {"a loss, then a year beyond the rate limit",
       {{kPrice, "1"}, {kTerm, "2"}, {kRepayment, "0.5"}, {1039, "0"}, {1040, "100000000000"}},
       {{1, -50.0}},
       lossNote + "; Jahr 2 ohne Balken: nicht berechenbar"},
      {"every year beyond the rate limit", {{kPrice, "0.00000001"}, {kTerm, "3"}}, {}, "Jahre 1, 2, 3 ohne Balken: nicht berechenbar"},
      {"profit in every year", {{kPrice, "500"}, {kTerm, "2"}, {kRepayment, "650"}}, {{1, 42.0}, {2, 26.15}}, ""},
  };
  for (const auto& c : cases) {
    Stocks s;
    MemoryForm& f = s.Open();
    // The series exists before the first calculation, but without points.
    EXPECT_TRUE(f.State(kYieldChart).chart.series.at(0).points.empty());
    for (const auto& [id, text] : c.typed) f.Type(id, text);
    f.Press(kCalculate);
    const Chart& chart = f.State(kYieldChart).chart;
    EXPECT_EQ(chart.kind, ChartKind::Bars) << c.what;
    ASSERT_EQ(chart.series.size(), 1u) << c.what;
    // The doubles are compared exactly, so the points have to carry the figures already rounded to
    // two decimals, as the grid shows them.
    EXPECT_EQ(chart.series[0].points, c.bars) << c.what;
    EXPECT_EQ(chart.note, c.note) << c.what;
  }
}

TEST(StockYieldForm, DefaultsProfitWithEarlyYearsAtALoss) {
  Stocks s;
  MemoryForm& f = s.Open();
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kVerdict), "Gewinn");
  EXPECT_EQ(f.Text(kYield), "1.66");
  EXPECT_EQ(f.Text(kPlausibility), "OK!");
  // The holding as a whole makes a profit, so the grid has yields, and the two early loss years
  // show a word instead of a number. The last row equals the yield of the full term.
  EXPECT_EQ(s.YieldColumn(), (Cells{"Verlust", "Verlust", "0.36", "2.66", "2.22", "1.90", "1.66"}));
  EXPECT_EQ(f.Cell(kGrid, 0, 1), "Rendite");
  // Converted texts are remembered; the dividends as typed.
  EXPECT_EQ(s.store.ReadText(kStockSection, "Kaufpreis"), "1000.00");
  EXPECT_EQ(s.store.ReadText(kStockSection, "RB"), "800.00");
  EXPECT_EQ(s.doc.Text("m_strPrice"), "1000.00");
  EXPECT_EQ(s.doc.Text("m_strYear1"), "60");
  EXPECT_TRUE(s.doc.IsModified());

  // The next form starts from what was remembered.
  Stocks next;
  // The new form shows the price with a point, which tells the remembered text from the built-in
  // default with a comma.
  next.store = s.store;
  EXPECT_EQ(next.Open().Text(kPrice), "1000.00");
}

TEST(StockYieldForm, SetDefaultsGivesTheKnifeEdgeFortyTwo) {
  Stocks s;
  MemoryForm& f = s.Open();
  // This button also calculates: verdict, yield and grid are filled without a press of kCalculate.
  // The first row is (60 + 650) / 500 = 1.42, hence 42.00.
  f.Press(kSetDefaults);
  EXPECT_EQ(f.Text(kPrice), "500");
  EXPECT_EQ(f.Text(kTerm), "4");
  EXPECT_EQ(f.Text(kRepayment), "650");
  EXPECT_EQ(f.Text(kVerdict), "Gewinn");
  EXPECT_EQ(s.YieldColumn(), (Cells{"42.00", "26.15", "21.84", "20.13"}));
  EXPECT_EQ(f.Text(kYield), "20.13");
}

TEST(StockYieldForm, LossShowsAverageReturnAndNoYearlyYields) {
  Stocks s;
  MemoryForm& f = s.Open();
  f.Type(kTerm, "5");
  f.Type(kRepayment, "700");
  // Fills all the year fields, but only the five within the term count: (5 * 10 + 700 - 1000) /
  // 1000 / 5 = -5.00 %.
  for (const int id : kYearFieldIds) f.Type(id, "10");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kVerdict), "Verlust");
  EXPECT_EQ(f.Text(kYield), "-5.00");
  // When the full term ends in a loss, every row gets this text, unlike the single loss years of a
  // profitable holding.
  EXPECT_EQ(s.YieldColumn(), Cells(5, "nicht verfügbar"));
}

struct Implausible {
  const char* name;
  std::vector<std::pair<int, const char*>> typed;
  // 0 means that no field is checked for a question mark.
  int questionField;  // shows "?"
  const char* messageLine;
  const char* yield;
  // Counts the heading row, so 1 means that the grid holds no years.
  size_t gridRows;
  friend void PrintTo(const Implausible& c, std::ostream* os) { *os << c.name; }
};

class StockYieldImplausible : public ::testing::TestWithParam<Implausible> {};

TEST_P(StockYieldImplausible, SubstitutesOrRefusesWithAMessage) {
  const Implausible& c = GetParam();
  Stocks s;
  MemoryForm& f = s.Open();
  for (const auto& [id, text] : c.typed) f.Type(id, text);
  f.Press(kCalculate);
  if (c.questionField) {
    EXPECT_EQ(f.Text(c.questionField), "?");
  }
  const std::string message = f.Text(kPlausibility);
  // The line break after messageLine makes the comparison cover that whole line, not just its
  // beginning.
  EXPECT_TRUE(message.starts_with(std::string("Berechnung ungültig!\r\n") + c.messageLine + "\r\n")) << message;
  EXPECT_NE(message.find("Online Support: "), std::string::npos);
  EXPECT_EQ(f.Text(kYield), c.yield);
  EXPECT_EQ(f.State(kGrid).cells.size(), c.gridRows);
}

// The first three cases replace the bad value and still calculate: a term of 25 gives 21 rows, a
// heading and 20 years. A term below 1 or an amount above the limit stops the calculation and
// leaves the heading alone. The tiny price is accepted as input, so all 8 rows remain, but the
// first dividend of 60 on 0.00000001 already puts the yield beyond the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockYieldImplausible,
    ::testing::Values(
        Implausible{"TermAbove20", {{kTerm, "25"}}, kTerm, "Laufzeit > 20 Jahre", "0.64", 21},
        Implausible{"PriceZero", {{kPrice, "0"}}, kPrice, "Kaufpreis <= 0 [Währungseinheiten]", "133.40", 8},
        Implausible{"RepaymentNegative",
                    {{kRepayment, "-1"}},
                    kRepayment,
                    "Rückzahlungsbetrag <= 0 [Währungseinheiten]",
                    "-9.29",
                    8},
        Implausible{"TermZero", {{kTerm, "0"}}, 0, "Laufzeit < 1 Jahr", "nicht berechenbar", 1},
        Implausible{"TermEmpty", {{kTerm, ""}}, 0, "Laufzeit < 1 Jahr", "nicht berechenbar", 1},
        Implausible{
            "HugeDividend", {{1039, "1e13"}}, 0, "Betrag > 1000000000000 [Währungseinheiten]", "nicht berechenbar", 1},
        Implausible{"TinyPriceBeyondTheRateLimit",
                    {{kPrice, "0.00000001"}},
                    0,
                    "Rendite über 1000000 % p.a. nicht berechenbar",
                    "nicht berechenbar",
                    8}),
    [](const auto& test) { return test.param.name; });

TEST(StockYieldForm, QuestionMarkLeftByATermAbove20IsATermBelowOneNextTime) {
  Stocks s;
  MemoryForm& f = s.Open();
  f.Type(kTerm, "25");
  f.Press(kCalculate);
  EXPECT_EQ(s.store.ReadText(kStockSection, "Laufzeit"), "25");  // the text read, not the "?"
  // The field now holds the question mark, not 25, so this press reads a term below 1.
  f.Press(kCalculate);
  EXPECT_TRUE(f.Text(kPlausibility).find("Laufzeit < 1 Jahr") != std::string::npos);
  EXPECT_TRUE(f.Text(kPlausibility).starts_with("Fehlerhafte") ||
              f.Text(kPlausibility).starts_with("Berechnung ungültig!"));
}

// A dividend is an amount like any other: "2,50" is 2.5 and "1.000" a thousand.
TEST(StockYieldForm, DividendsReadAsAmountsAndYearsAfterTheTermAreIgnored) {
  // Price and repayment are both 100 and the term is one year, so the yield in percent equals the
  // dividend: 2.50 gives 2.50 %. The 500 in later belongs to year 2 and would change the result if
  // it counted.
  Stocks comma, point, whole, later;
  for (auto* s : {&comma, &point, &whole, &later}) {
    s->Open();
    s->form->Type(kPrice, "100");
    s->form->Type(kTerm, "1");
    s->form->Type(kRepayment, "100");
  }
  comma.form->Type(1039, "2,50");
  point.form->Type(1039, "2.50");
  whole.form->Type(1039, "2");
  later.form->Type(1039, "2");
  later.form->Type(1040, "500");
  for (auto* s : {&comma, &point, &whole, &later}) s->form->Press(kCalculate);
  EXPECT_EQ(comma.form->Text(kYield), point.form->Text(kYield));
  EXPECT_EQ(comma.form->Text(kYield), "2.50");
  EXPECT_EQ(whole.form->Text(kYield), "2.00");
  EXPECT_EQ(later.form->Text(kYield), "2.00");
  // The document keeps the dividend as typed, with its comma, although it was calculated as 2.5.
  EXPECT_EQ(comma.doc.Text("m_strYear1"), "2,50");
}

TEST(StockYieldForm, ReportListsInputsAllTwentyDividendsAndTheYield) {
  Stocks s;
  MemoryForm& f = s.Open();
  // Year 20 lies outside the term of 7, so 77 is printed but leaves the yield at 1.66. The number
  // also makes the cell easy to find by its text.
  f.Type(1059, "77");
  f.Press(kPrintReport);
  ASSERT_EQ(s.session.pages.size(), 1u);
  const auto& ops = s.session.pages[0];
  EXPECT_EQ(ops[0].text, "Renditeberechnung Aktie");
  EXPECT_EQ(ops[1].text, "-----------------------");
  ASSERT_TRUE(s.Drawn("Rückzahlungsbetrag:"));
  // Rows are 110 apart from 1100 down, so the yield at 3300 is row 20 and the disclaimer at 3960
  // is row 26.
  EXPECT_EQ(s.Drawn("Rückzahlungsbetrag:")->y, 1100 + 2 * 110);
  ASSERT_TRUE(s.Drawn("Dividende:"));
  EXPECT_EQ(s.Drawn("Dividende:")->y, 1100 + 4 * 110);
  ASSERT_TRUE(s.Drawn("Jahr 1:"));
  EXPECT_EQ(s.Drawn("Jahr 1:")->y, 1100 + 6 * 110);
  ASSERT_TRUE(s.Drawn("Jahr 20:"));
  // The page is 4800 wide, so this label starts the right half.
  EXPECT_EQ(s.Drawn("Jahr 20:")->x, 2400);
  ASSERT_TRUE(s.Drawn("77"));
  EXPECT_EQ(s.Drawn("77")->x, 3600);
  ASSERT_TRUE(s.Drawn("Effektivzins (Rendite):"));
  EXPECT_EQ(s.Drawn("Effektivzins (Rendite):")->y, 3300);
  ASSERT_TRUE(s.Drawn("1.66"));
  EXPECT_EQ(s.Drawn("1.66")->y, 3300);
  // The verdict stays on the form; the report gives just the yield.
  EXPECT_FALSE(s.Drawn("Gewinn"));
  ASSERT_TRUE(s.Drawn("Für die Richtigkeit der Berechnung kann keine"));
  EXPECT_EQ(s.Drawn("Für die Richtigkeit der Berechnung kann keine")->y, 3960);
}

TEST(StockYieldForm, SavedCalculationReopensByteForByte) {
  Stocks s;
  MemoryForm& f = s.Open();
  f.Type(kNotes, "Depot A");
  f.Type(1045, "3,5");
  f.Press(kCalculate);
  ExpectByteForByteRoundTrip(s.doc);
  const auto bytes = std::get<std::string>(EncodeDocument(s.doc));

  Stocks reopened;
  ASSERT_FALSE(DecodeDocument(bytes, reopened.doc));
  // A price that differs from the saved one, so the check below shows that the document takes
  // precedence over the settings.
  reopened.store.WriteText(kStockSection, "Kaufpreis", "1");
  MemoryForm& g = reopened.Open();
  EXPECT_EQ(g.Text(kPrice), "1000.00");
  EXPECT_EQ(g.Text(1045), "3,5");
  EXPECT_EQ(g.Text(kNotes), "Depot A");
}

}  // namespace
}  // namespace fa3
