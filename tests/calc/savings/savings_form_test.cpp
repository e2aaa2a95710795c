/*
 * Exercises the savings form and the yearly course dialog it opens. Changing one of the choice
 * lists calculates at once, while typed text waits for the next calculation; either way the inputs
 * then go to the settings store and the document. A new form starts from the store, but choices
 * held in an opened file take precedence. The course tests tie the dialog's last row to the result
 * fields of the form behind it.
 */
#include "calc/savings/savings_form.h"
#include "app/document_classes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/calc_file.h"
#include "calc/savings/savings_course_dialog.h"
#include "common/number_text.h"
#include "tests/calc/headless_calculator.h"

namespace fa3 {
namespace {

using namespace savings_ids;

struct Savings : HeadlessCalculator {
  Savings() : HeadlessCalculator("CFADoc9") {}
  MemoryForm& Open() { return HeadlessCalculator::Open(MakeSavingsForm); }
};

TEST(SavingsForm, FreshStoreShowsTheDefaultsAndTheFirstEntries) {
  Savings s;
  MemoryForm& f = s.Open();
  EXPECT_EQ(f.Text(kStartCapital), "0");
  EXPECT_EQ(f.Text(kMonthlyPayment), "200");
  EXPECT_EQ(f.Text(kAnnualRate), "5.0");
  EXPECT_EQ(f.Text(kTermMonths), "36");
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/i.htm");
  EXPECT_EQ(f.Text(kCurrency), "Euro");
  for (const int list : {kConvention, kCrediting, kInterestUse}) {
    EXPECT_EQ(f.Selection(list), 0) << list;
    EXPECT_TRUE(f.IsEnabled(list)) << list;
  }
  EXPECT_EQ(f.Entries(kCrediting), (std::vector<std::string>{"Taggenau", "Monatlich", "Jährlich"}));
  // Filling the fields with defaults does not count as a change by the user.
  EXPECT_FALSE(s.doc.IsModified());
}

TEST(SavingsForm, CalculatesStoresAndEveryChoiceRecalculates) {
  Savings s;
  MemoryForm& f = s.Open();
  f.Type(kStartCapital, "1000");
  f.Type(kMonthlyPayment, "0");
  f.Type(kAnnualRate, "12");
  f.Type(kTermMonths, "12");
  f.Choose(kCrediting, 1);  // choosing calculates at once
  EXPECT_EQ(f.Text(kFinalCapital), "1126.83");
  EXPECT_EQ(f.Text(kInterestSum), "126.83");
  EXPECT_EQ(f.Text(kPlausibility), "OK!");
  f.Choose(kConvention, 1);
  EXPECT_EQ(f.Text(kFinalCapital), "1120.00");
  EXPECT_EQ(f.Text(kInterestSum), "120.00");

  EXPECT_EQ(s.store.ReadText("sparen", "Jahreszins"), "12");
  // The fallback of -5 is no valid list position, so a missing entry cannot be mistaken for a
  // stored 0 or 1.
  EXPECT_EQ(s.store.ReadWhole("sparen", "Zinsanwendung", -5), 1);
  EXPECT_EQ(s.store.ReadWhole("sparen", "Verrechnung", -5), 1);
  EXPECT_EQ(s.store.ReadWhole("sparen", "Zinsanlageoderausschuettung", -5), 0);
  EXPECT_EQ(s.doc.Selection("m_nCompounding"), 1);
  EXPECT_EQ(s.doc.Text("m_strStartCapital"), "1000");
  EXPECT_EQ(s.doc.Text("m_strCurrency"), "Euro");
  EXPECT_TRUE(s.doc.IsModified());

  // Typing alone does not recalculate; the two choices below do. Monthly crediting is still set,
  // so each month pays out 0.5 percent of 1000, and two months give 10.00.
  f.Type(kAnnualRate, "6");
  f.Type(kTermMonths, "2");
  f.Choose(kConvention, 0);
  f.Choose(kInterestUse, 1);
  EXPECT_EQ(f.Text(kFinalCapital), "1010.00");
  EXPECT_EQ(f.Text(kInterestSum), "10.00");
}

TEST(SavingsForm, YearlyCreditingDisablesTheConventionAndWantsWholeYears) {
  Savings s;
  MemoryForm& f = s.Open();
  f.Type(kStartCapital, "0");
  f.Type(kMonthlyPayment, "100");
  f.Type(kAnnualRate, "12");
  f.Type(kTermMonths, "12");
  f.Choose(kCrediting, 2);
  EXPECT_FALSE(f.IsEnabled(kConvention));
  EXPECT_EQ(f.Text(kFinalCapital), "1344.00");
  EXPECT_EQ(f.Text(kInterestSum), "144.00");
  // The figure stands, and the line says what it rests on.
  EXPECT_EQ(f.Text(kPlausibility), std::string("OK!\r\n") + kYearlySimplificationText);
  // Bad input replaces the first line of the plausibility text, but the note on yearly crediting
  // stays beneath it.
  f.Type(kMonthlyPayment, "x100");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kPlausibility),
            std::string("Fehlerhafte Eingabe >>ungültige Daten<<\r\n") + kYearlySimplificationText);
  f.Type(kMonthlyPayment, "100");

  f.Type(kTermMonths, "18");
  f.Press(kCalculate);
  // For a term of 18 months the note gives way to the verdict, and the figures become 0.00 rather
  // than a question mark.
  EXPECT_EQ(f.Text(kPlausibility), kNotWholeYearsText);
  EXPECT_EQ(f.Text(kFinalCapital), "0.00");
  EXPECT_EQ(f.Text(kInterestSum), "0.00");

  // A new form after a yearly calculation opens with the list disabled.
  CalcDocument doc2(*FindDocumentClass("CFADoc9"));
  // The second form shares the store but has a fresh document. That it shows 18 means the inputs
  // were stored although they gave no result.
  HeadlessSession second(s.store, doc2);
  MemoryForm& g = second.Open(MakeSavingsForm());
  EXPECT_FALSE(g.IsEnabled(kConvention));
  EXPECT_EQ(g.Text(kTermMonths), "18");

  f.Choose(kCrediting, 1);
  EXPECT_TRUE(f.IsEnabled(kConvention));
}

TEST(SavingsForm, BadInputIsReportedAndOddInputGivesAText) {
  Savings s;
  MemoryForm& f = s.Open();
  f.Type(kAnnualRate, "5%");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kPlausibility), "Fehlerhafte Eingabe >>ungültige Daten<<");
  EXPECT_EQ(f.Text(kFinalCapital), "7784.20");  // the 5 still counts

  // At -200 percent the exact convention would need a root of 1 - 2 = -1, so no figure exists and
  // the fields show a question mark. The choice below triggers the calculation.
  f.Type(kAnnualRate, "-200");
  f.Choose(kConvention, 1);
  EXPECT_EQ(f.Text(kPlausibility), kSavingsNotComputableText);
  EXPECT_EQ(f.Text(kFinalCapital), "?");
  f.Type(kAnnualRate, "5");
  f.Type(kTermMonths, "999999999");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kPlausibility), kSavingsTermTooLongText);
  EXPECT_EQ(f.Text(kInterestSum), "?");
}

TEST(SavingsForm, SavedCalculationReopensWithItsOwnChoicesByteForByte) {
  Savings s;
  MemoryForm& f = s.Open();
  f.Type(kAnnualRate, "3,5");
  f.Choose(kInterestUse, 1);
  // The notes are typed after the last calculation, so they must reach the document without
  // another one.
  f.Type(kNotes, "Bank A");
  const std::string bytes = std::get<std::string>(EncodeDocument(s.doc));
  // Other choices in the store must not win over the file's.
  s.store.WriteWhole("sparen", "Zinsanlageoderausschuettung", 0);
  CalcDocument reopened(*FindDocumentClass("CFADoc9"));
  ASSERT_EQ(DecodeDocument(bytes, reopened), std::nullopt);
  EXPECT_EQ(reopened.Text("m_strAnnualRate"), "3.5");
  HeadlessSession second(s.store, reopened);
  MemoryForm& g = second.Open(MakeSavingsForm());
  EXPECT_EQ(g.Selection(kInterestUse), 1);
  EXPECT_EQ(g.Text(kNotes), "Bank A");
  // A form has been opened on the document by now; opening it must leave the saved bytes as they
  // were.
  EXPECT_EQ(std::get<std::string>(EncodeDocument(reopened)), bytes);
}

// The course's last row is the form's own result, whatever the choices and term.
TEST(SavingsCourse, LastRowIsTheFormsResult) {
  struct Case {
    const char *start, *payment, *rate, *months;
    int convention, crediting, interestUse;
    size_t rows;
  };
  // A begun year gets a row of its own: 30 months make 3 rows and 7 months make 1. The last case
  // spans 10000 years, yet the course is held to 1000 rows and must still end at the full term.
  for (const Case& c : {Case{"0", "200", "5.0", "36", 0, 0, 0, 3}, Case{"1000", "50", "3.5", "30", 1, 1, 0, 3},
                        Case{"5000", "0", "4", "24", 0, 2, 0, 2}, Case{"100", "25", "6", "7", 0, 0, 1, 1},
                        Case{"100", "10", "2", "120000", 0, 1, 0, 1000}}) {
    Savings s;
    MemoryForm& f = s.Open();
    f.Type(kStartCapital, c.start);
    f.Type(kMonthlyPayment, c.payment);
    f.Type(kAnnualRate, c.rate);
    f.Type(kTermMonths, c.months);
    f.Choose(kConvention, c.convention);
    f.Choose(kCrediting, c.crediting);
    f.Choose(kInterestUse, c.interestUse);
    ASSERT_TRUE(f.Press(kCourse)) << c.months;
    // The dialog is found as the session's topmost form; if it were still the savings form itself,
    // nothing would have opened.
    MemoryForm* course = s.session.Top();
    ASSERT_NE(course, &f) << c.months;
    EXPECT_EQ(course->Table().title, "Verlauf");
    const auto& cells = course->State(savings_course_ids::kGrid).cells;
    // The grid has a heading row on top of the data rows, which is where the extra one comes from.
    ASSERT_EQ(cells.size(), c.rows + 1) << c.months;
    EXPECT_EQ(cells[0], (std::vector<std::string>{"Jahr", "Eingezahlt", "Zinsen bisher", "Kapital"}));
    EXPECT_EQ(cells.back()[3], f.Text(kFinalCapital)) << c.months;
    EXPECT_EQ(cells.back()[2], f.Text(kInterestSum)) << c.months;
    const Chart& chart = course->State(savings_course_ids::kCapitalChart).chart;
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.series[0].name, "Kapital");
    ASSERT_EQ(chart.series[0].points.size(), c.rows + 1);  // and year 0
    // The horizontal axis counts years, not rows, so a part year ends between whole numbers: 30
    // months end at 2.5.
    EXPECT_EQ(chart.series[0].points.back().first, std::stoi(c.months) / 12.0);
    EXPECT_EQ(FormatResult("%.2f", chart.series[0].points.back().second), f.Text(kFinalCapital));
  }
}

TEST(SavingsCourse, EachYearIsThePlanCutToIt) {
  SavingsInputs in;
  in.startCapital = 1000;
  in.monthlyPayment = 100;
  in.annualRate = 5;
  in.termMonths = 30;
  const auto rows = SavingsCourse(in);
  ASSERT_EQ(rows.size(), 3u);
  // Thirty months are cut at 12, 24 and 30. The paid-in column includes the starting capital: 1000
  // + 100 * 12 = 2200, then 3400, then 4000. Capital is compared exactly, so a row has to equal a
  // plain calculation with the shortened term.
  for (size_t k = 0; k < rows.size(); ++k) {
    SavingsInputs cut = in;
    cut.termMonths = std::min(30, 12 * static_cast<int>(k + 1));
    EXPECT_EQ(rows[k].months, cut.termMonths);
    EXPECT_EQ(rows[k].capital, CalculateSavings(cut).finalCapital);
    EXPECT_EQ(rows[k].paidIn, 1000 + 100.0 * cut.termMonths);
  }
  in.termMonths = 0;
  // No term means no years to list, not a single row with the starting capital.
  EXPECT_TRUE(SavingsCourse(in).empty());
}

TEST(SavingsCourse, NoCourseWhereThePlanHasNoResult) {
  Savings s;
  MemoryForm& f = s.Open();
  f.Type(kTermMonths, "30");
  f.Choose(kCrediting, 2);  // yearly crediting needs whole years
  ASSERT_TRUE(f.Press(kCourse));
  // The form is still on top, so the refusal comes as a message and no empty dialog is left open.
  EXPECT_EQ(s.session.Top(), &f);
  ASSERT_FALSE(s.session.messages.empty());
  EXPECT_EQ(s.session.messages.back().text, kNoCourseText);
}

}  // namespace
}  // namespace fa3
