#include "calc/savings/savings_form.h"
#include "app/document_classes.h"

#include <gtest/gtest.h>

#include "app/calc_file.h"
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
  EXPECT_EQ(s.store.ReadWhole("sparen", "Zinsanwendung", -5), 1);
  EXPECT_EQ(s.store.ReadWhole("sparen", "Verrechnung", -5), 1);
  EXPECT_EQ(s.store.ReadWhole("sparen", "Zinsanlageoderausschuettung", -5), 0);
  EXPECT_EQ(s.doc.Selection("m_nCompounding"), 1);
  EXPECT_EQ(s.doc.Text("m_strStartCapital"), "1000");
  EXPECT_EQ(s.doc.Text("m_strCurrency"), "Euro");
  EXPECT_TRUE(s.doc.IsModified());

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

  f.Type(kTermMonths, "18");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kPlausibility), kNotWholeYearsText);
  EXPECT_EQ(f.Text(kFinalCapital), "0.00");
  EXPECT_EQ(f.Text(kInterestSum), "0.00");

  // A new form after a yearly calculation opens with the list disabled.
  CalcDocument doc2(*FindDocumentClass("CFADoc9"));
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
  EXPECT_EQ(std::get<std::string>(EncodeDocument(reopened)), bytes);
}

}  // namespace
}  // namespace fa3
