/*
 * Tests the quick calculations on two levels: through their dialogs in a headless session and
 * directly as formulas. A dialog is opened by pressing its button on the tools page; the test then
 * types or chooses inputs, presses OK and reads the result field and, for refusals, the problem
 * line. The formulas return a value together with a problem text, which is null when there is a
 * figure to show. Most tests start from a new Tools object, so dialogs open with their example
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "app/document_classes.h"
#include "calc/tools/quick_dialogs.h"
#include "calc/tools/quick_formulas.h"
#include "calc/tools/tools_page.h"
#include "forms/memory_form.h"

namespace fa3 {
namespace {

using namespace quick_ids;
using namespace tools_ids;

// Members are initialised in the order they are declared, and this order matters: the session is
// built from the store and the document, and the page is opened by the session.
struct Tools {
  MemorySettingsStore store;
  CalcDocument doc{*FindDocumentClass("CFADoc14")};
  HeadlessSession session{store, doc};
  MemoryForm& page = session.Open(MakeToolsPage());

  // Opens the dialog of a button; it stays on top until a closing button is pressed.
  MemoryForm& OpenDialog(int button) {
    page.Press(button);
    // Top is whatever form lies uppermost, so if the button opened nothing this would be the tools
    // page itself. The example test compares the two addresses for that reason.
    return *session.Top();
  }
};

struct Example {
  int button;
  const char* result;
};
// Names the case in test lists by its button and the figure it must show.
void PrintTo(const Example& e, std::ostream* os) { *os << "button " << e.button << " -> " << e.result; }

class QuickExamples : public ::testing::TestWithParam<Example> {};

TEST_P(QuickExamples, ExampleValuesGiveTheKnownResultAndOkKeepsTheDialogOpen) {
  Tools t;
  MemoryForm& d = t.OpenDialog(GetParam().button);
  ASSERT_NE(&d, &t.page);
  // The result stands in a different field from dialog to dialog, so it is looked up by way of the
  // button.
  const int result = QuickDialogResultField(QuickDialogOfButton(GetParam().button));
  EXPECT_EQ(d.Text(result), "");
  d.Press(kOk);
  EXPECT_EQ(d.Text(result), GetParam().result);
  // A second OK must repeat the figure, which shows that calculating does not change the inputs.
  d.Press(kOk);
  EXPECT_EQ(d.Text(result), GetParam().result);
  EXPECT_TRUE(d.IsOpen());
  // The form is still asked for its state after this press, so the object has to outlive its
  // closing.
  d.Press(kCancel);
  EXPECT_FALSE(d.IsOpen());
  EXPECT_TRUE(t.store.All().empty());  // nothing is stored
}

INSTANTIATE_TEST_SUITE_P(Dialogs, QuickExamples,
                         ::testing::Values(Example{kMonthlyRate, "0.948879"}, Example{kDailyRate, "0.031485"},
                                           Example{kOverdraft, "4.32"}, Example{kRentIncrease, "22.73"},
                                           Example{kPerpetualAnnuity, "171428.57"},
                                           Example{kLimitedAnnuity, "51181.22"}, Example{kPresentValue, "443756.88"}));

TEST(QuickCalculations, PresentValueByFrequencyAndTiming) {
  Tools t;
  MemoryForm& d = t.OpenDialog(kPresentValue);
  EXPECT_EQ(d.Text(kField1), "5000");
  EXPECT_EQ(d.Text(kField2), "100");
  EXPECT_EQ(d.Text(kField3), "3");
  // Entry 1 is payment in arrears. The money comes later and is worth less: 442665.23 against
  // 443756.88 for payment in advance.
  d.Choose(kTiming, 1);
  d.Press(kOk);
  EXPECT_EQ(d.Text(kField4), "442665.23");
  // Entry 3 is yearly, which makes 100 yearly payments in advance: 5000 * 1.03 * (1 - 1.03^-100) /
  // 0.03 = 162734.36.
  d.Choose(kFrequency, 3);
  d.Choose(kTiming, 0);
  d.Press(kOk);
  EXPECT_EQ(d.Text(kField4), "162734.36");
  // -1 removes the selection. The figure of the previous calculation has to disappear along with
  // it, not stay beside the message.
  d.Choose(kFrequency, -1);
  d.Press(kOk);
  EXPECT_EQ(d.Text(kField4), "");
  EXPECT_EQ(d.Text(kProblem), kQuickNoFrequency);
}

// Both lists take typed text: an entry's name (blanks and case aside) counts as choosing it,
// any other text is named in a message and leaves no result.
TEST(QuickCalculations, PresentValueListsTakeTypedText) {
  struct Case {
    const char* frequency;
    const char* timing;
    const char* result;
    const char* problem;
  };
  // The upper-case row holds an Ü that must match ü, so ignoring case has to work beyond ASCII. An
  // empty text gets the request to choose, while an unknown one is quoted along with the entries
  // that exist.
  const Case cases[] = {
      {"jährlich", "vorschüssig", "162734.36", ""},
      {"  Monatlich ", "NACHSCHÜSSIG", "442665.23", ""},
      {"monatlich", " nachschüssig", "442665.23", ""},
      {"wöchentlich", "vorschüssig", "",
       "Die Zahlung „wöchentlich“ gibt es nicht. Bitte wählen Sie monatlich, 1/4 jährlich, 1/2 jährlich oder jährlich."},
      {"", "vorschüssig", "", kQuickNoFrequency},
      {"monatlich", "", "", "Bitte wählen Sie die Zahlweise: vorschüssig oder nachschüssig."},
      {"monatlich", "später", "",
       "Die Zahlweise „später“ gibt es nicht. Bitte wählen Sie vorschüssig oder nachschüssig."},
  };
  for (const Case& c : cases) {
    Tools t;
    MemoryForm& d = t.OpenDialog(kPresentValue);
    ASSERT_TRUE(d.Type(kFrequency, c.frequency));
    ASSERT_TRUE(d.Type(kTiming, c.timing));
    d.Press(kOk);
    EXPECT_EQ(d.Text(kField4), c.result) << c.frequency << " / " << c.timing;
    EXPECT_EQ(d.Text(kProblem), c.problem) << c.frequency << " / " << c.timing;
  }
  // A number after a message clears it.
  Tools t;
  MemoryForm& d = t.OpenDialog(kPresentValue);
  d.Type(kFrequency, "wöchentlich");
  d.Press(kOk);
  // Only the frequency is corrected; the timing is still the one the dialog opened with, so the
  // example result returns.
  d.Type(kFrequency, "monatlich");
  d.Press(kOk);
  EXPECT_EQ(d.Text(kField4), "443756.88");
  EXPECT_EQ(d.Text(kProblem), "");
  EXPECT_EQ(EntryNamed({"a", "b"}, "B"), 1);
  // A blank text names no entry and gives -1, the same value that stands for no selection.
  EXPECT_EQ(EntryNamed({"a", "b"}, " "), -1);
}

TEST(QuickCalculations, InputsAreReadWithoutTheCommaConversion) {
  Tools t;
  MemoryForm& d = t.OpenDialog(kRentIncrease);
  d.Type(kField1, "3000,99");
  d.Press(kOk);
  EXPECT_EQ(d.Text(kField3), "22.73");
  // In this dialog a text without a number counts as 0 and gives a figure, whereas the perpetual
  // annuity dialog refuses such input by name.
  d.Type(kField1, "abc");
  d.Press(kOk);
  EXPECT_EQ(d.Text(kField3), "0.00");
}

TEST(QuickCalculations, PlaceholderClosesOnEitherButton) {
  // OK closes this dialog because it has nothing to calculate; in the calculating dialogs it
  // leaves the form open.
  for (const int button : {kOk, kCancel}) {
    Tools t;
    MemoryForm& d = t.OpenDialog(kFundYield);
    EXPECT_EQ(d.Table().title, "Rendite aus Fonds");
    d.Press(button);
    EXPECT_FALSE(d.IsOpen());
  }
}

// Rates of 0 and of -100 % or below, an "Umlage" of 0, overflow: a text, never inf or nan.
TEST(QuickCalculations, FormulasWithoutANumberGiveAText) {
  struct Case {
    QuickResult r;
    const char* problem;
  };
  // At -100 % the yearly growth factor 1 + rate / 100 is 0, and at -250 % it is -1.5, which has no
  // real twelfth root. The last three rows exceed the range of a double: 1e308 / 1e-308 would be
  // 1e616, and 1.03 to the power of a million is larger still.
  const Case cases[] = {
      {PerpetualAnnuityCapital(1000, 0), kQuickZeroRate},
      {LimitedAnnuityCapital(500, 0, 10), kQuickZeroRate},
      {PresentValueOfPayments(5000, 100, 0, 12, true), kQuickZeroRate},
      {RentIncrease(3000, 0), kQuickZeroShare},
      {MonthlyFromYearlyRate(-100), kQuickRateAtMinus100},
      {DailyFromYearlyRate(-250), kQuickRateAtMinus100},
      {OverdraftCost(1000, 14, -100), kQuickRateAtMinus100},
      {LimitedAnnuityCapital(500, -150, 2.5), kQuickRateAtMinus100},
      {PresentValueOfPayments(5000, 100, -100, 12, false), kQuickRateAtMinus100},
      {PresentValueOfPayments(5000, 100, 3, 0, true), kQuickNoFrequency},
      {OverdraftCost(1e308, 1e308, 5), kQuickTooLarge},
      {RentIncrease(1e308, 1e-308), kQuickTooLarge},
      {LimitedAnnuityCapital(500, 3, -1e6), kQuickTooLarge},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.r.problem, c.problem);
    // The value must be finite even beside a problem text, so a caller that shows it by mistake
    // never prints inf or nan.
    EXPECT_TRUE(std::isfinite(c.r.value));
  }
  EXPECT_EQ(PerpetualAnnuityCapital(1000, -7).problem, nullptr);  // negative, but a number
}

TEST(QuickCalculations, ZeroRateShowsTheTextInTheDialog) {
  Tools t;
  MemoryForm& d = t.OpenDialog(kPerpetualAnnuity);
  d.Type(kField2, "0");
  d.Press(kOk);
  // The field holds numbers only; the text stands in full on a line of its own.
  EXPECT_EQ(d.Text(kField3), "");
  EXPECT_EQ(d.Text(kProblem), kQuickZeroRate);
  const ControlSpec* line = d.Table().Find(kProblem);
  ASSERT_NE(line, nullptr);
  // The line needs room for the whole sentence, which the narrow number field would cut off.
  EXPECT_GE(line->rect.width, 250);
}

// German numbers are read as meant; a text that is no number is named and
// gives no figure.
TEST(QuickCalculations, ReadGermanNumbersAndNameWhatIsNone) {
  // The rent counts twelve times a year: 1500 * 12 / 0.035 = 514285.71. "1.500" is read as 1500
  // because three digits follow the point, while "3.5" keeps its point as the decimal sign.
  struct Case {
    const char* rent;
    const char* rate;
    const char* result;  // empty: refused
  };
  for (const Case& c : {Case{"1.500,00", "3,5", "514285.71"}, Case{"1.500", "3.5", "514285.71"},
                        Case{"1500", "3,5", "514285.71"}, Case{"1,000.50", "3,5", ""}, Case{"1500", "3,5,0", ""}}) {
    Tools t;
    MemoryForm& d = t.OpenDialog(kPerpetualAnnuity);
    d.Type(kField1, c.rent);
    d.Type(kField2, c.rate);
    d.Press(kOk);
    EXPECT_EQ(d.Text(kField3), c.result) << c.rent << " " << c.rate;
    if (*c.result) {
      EXPECT_EQ(d.Text(kProblem), "") << c.rent;
    } else {
      EXPECT_TRUE(d.Text(kProblem).starts_with("Fehlerhafte Eingabe!")) << d.Text(kProblem);
      // Picks the input the message must quote: the rate if it is the malformed "3,5,0", otherwise
      // the rent. A new case with another bad rate needs this condition extended.
      const std::string named = std::string(c.rate) == "3,5,0" ? c.rate : c.rent;
      EXPECT_NE(d.Text(kProblem).find("„" + named + "“"), std::string::npos) << d.Text(kProblem);
    }
  }
}

}  // namespace
}  // namespace fa3
