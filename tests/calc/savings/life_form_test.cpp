/*
 * Drives the life insurance form without a window: texts are typed into fields, a button is
 * pressed, and the result fields, message boxes, settings store and document are read back.
 * Pressing Calculate carries the inputs into the store and the document, whereas restoring the
 * defaults touches neither. The last test follows the data on to the printed page and through the
 * file format.
 */
#include "calc/savings/life_form.h"
#include "app/document_classes.h"

#include <gtest/gtest.h>

#include "app/calc_file.h"
#include "tests/calc/headless_calculator.h"

namespace fa3 {
namespace {

using namespace life_ids;

struct Life : HeadlessCalculator {
  Life() : HeadlessCalculator("CFADoc11") {}
  MemoryForm& Open() { return HeadlessCalculator::Open(MakeLifeForm); }
};

TEST(LifeForm, DefaultsCalculateAndTheCommaIsStoredAsAFullStop) {
  Life l;
  MemoryForm& f = l.Open();
  EXPECT_EQ(f.Text(kMonthlyPremium), "100");
  EXPECT_EQ(f.Text(kDynamics), "5,0");
  EXPECT_EQ(f.Text(kTermYears), "12");
  EXPECT_EQ(f.Text(kPayout), "35000");
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/l.htm");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kLastPremium), "171.03");
  EXPECT_EQ(f.Text(kSumPremiums), "19100.55");
  EXPECT_EQ(f.Text(kYield), "10.51");
  EXPECT_EQ(f.Text(kPlausibility), "OK");
  // The field keeps the comma as typed; the full stop appears in the store and in the document.
  EXPECT_EQ(f.Text(kDynamics), "5,0");
  EXPECT_EQ(l.store.ReadText("LV", "dyna"), "5.0");
  EXPECT_EQ(l.doc.Text("m_strDynamics"), "5.0");
  EXPECT_TRUE(l.doc.IsModified());
  EXPECT_TRUE(l.session.messages.empty());
}

TEST(LifeForm, ShortTermsWarnAboutTaxFirst) {
  Life l;
  MemoryForm& f = l.Open();
  f.Type(kTermYears, "11");
  f.Press(kCalculate);
  // Messages pile up in the session over the whole test, so the second calculation below is
  // expected to bring the count to 2. The assertion also guards the index that follows.
  ASSERT_EQ(l.session.messages.size(), 1u);
  EXPECT_EQ(l.session.messages[0].text, kLifeTaxText);
  EXPECT_EQ(l.session.messages[0].icon, MessageIcon::Stop);
  EXPECT_EQ(f.Text(kPlausibility), "OK");
  EXPECT_NE(f.Text(kYield), "?");

  f.Type(kTermYears, "1");
  f.Press(kCalculate);
  EXPECT_EQ(l.session.messages.size(), 2u);
  EXPECT_EQ(f.Text(kPlausibility), kLifeTermTooShortText);
  for (const int id : {kYield, kSumPremiums, kLastPremium}) EXPECT_EQ(f.Text(id), "?") << id;
}

TEST(LifeForm, VerdictsAndWhatTheResultFieldsShow) {
  struct Case {
    const char *premium, *dynamics, *term, *payout, *verdict, *yield, *sum;
  };
  // An empty yield and a question mark differ: a loss leaves the yield blank, while "?" marks a
  // figure that could not be had. The sum survives where it is known, as with dynamics of -100,
  // where the first year gives 12 * 100 = 1200 and the later years add nothing.
  const Case cases[] = {
      {"100", "0", "12", "20000", "OK", "5.31", "14400.00"},
      {"100", "0", "12", "14400", "OK", "0.00", "14400.00"},
      {"100", "5", "12", "1000", kLifeLossText, "", "19100.55"},
      {"0", "5", "12", "35000", kLifeNoPremiumText, "?", "0.00"},
      {"100", "-100", "12", "35000", kLifeVanishingText, "?", "1200.00"},
      {"100", "0", "12", "1e20", kLifeNoYieldText, "?", "14400.00"},
      {"100", "5", "10000", "35000", kLifeTermTooLongText, "?", "?"},
      {"100", "999999", "400", "35000", kLifeOverflowText, "?", "?"},
  };
  for (const auto& c : cases) {
    Life l;
    MemoryForm& f = l.Open();
    f.Type(kMonthlyPremium, c.premium);
    f.Type(kDynamics, c.dynamics);
    f.Type(kTermYears, c.term);
    f.Type(kPayout, c.payout);
    f.Press(kCalculate);
    EXPECT_EQ(f.Text(kPlausibility), c.verdict) << c.payout;
    EXPECT_EQ(f.Text(kYield), c.yield) << c.payout;
    EXPECT_EQ(f.Text(kSumPremiums), c.sum) << c.payout;
  }
}

// The empty yield shows that no calculation ran, and the empty store entry and document text show
// that the typed 250 was not kept either.
TEST(LifeForm, RestoringTheDefaultsNeitherCalculatesNorStores) {
  Life l;
  MemoryForm& f = l.Open();
  f.Type(kMonthlyPremium, "250");
  f.Type(kTermYears, "30");
  f.Press(kDefaults);
  EXPECT_EQ(f.Text(kMonthlyPremium), "100");
  EXPECT_EQ(f.Text(kDynamics), "5,0");
  EXPECT_EQ(f.Text(kTermYears), "12");
  EXPECT_EQ(f.Text(kPayout), "35000");
  EXPECT_EQ(f.Text(kYield), "");
  EXPECT_EQ(l.store.ReadText("LV", "anlage"), "");
  EXPECT_EQ(l.doc.Text("m_strMonthlyPremium"), "");
}

TEST(LifeForm, BadCharactersGiveOneBoxEach) {
  Life l;
  MemoryForm& f = l.Open();
  f.Type(kMonthlyPremium, "100€");
  f.Type(kPayout, "35000x");
  f.Press(kCalculate);
  ASSERT_EQ(l.session.messages.size(), 1u);  // the euro sign is allowed by this check
  EXPECT_EQ(l.session.messages[0].text, "Fehlerhafte Eingabe!");
  // The leading digits of both texts still count, so the result is that of 100 and 35000.
  EXPECT_EQ(f.Text(kYield), "10.51");
}

TEST(LifeForm, ReportAndFileRoundTrip) {
  Life l;
  MemoryForm& f = l.Open();
  f.Type(kNotes, "Police 42");
  l.session.pageSize = std::make_pair(4800, 6600);
  f.Press(kPrintReport);
  // Calculate is never pressed here, so printing has to produce the 10.51 itself.
  ASSERT_EQ(l.session.pages.size(), 1u);
  bool title = false, yield = false;
  for (const auto& op : l.session.pages[0]) {
    // The page is 6600 high, so the title belongs at a tenth of it and the yield at half. The
    // longest label ends at 200 + 34 * 65 = 2410, just past the half width of 2400; with two
    // blanks more the values start at 2540.
    title |= op.text == "Rendite einer Kapitallebensversicherung" && op.y == 660;
    // The values stand right of "Monatlicher Anlagebetrag (Prämie):" (34 characters of 65
    // units) and two blanks, not at half the width, where that label would run into them.
    yield |= op.text == "10.51" && op.x == 200 + 36 * 65 && op.y == 3300;
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(yield);

  // EncodeDocument returns a variant, and std::get throws if it does not hold the bytes.
  // DecodeDocument reports success as an empty optional. Encoding the reopened document must give
  // the same bytes, so nothing is lost or reformatted on the way.
  const std::string bytes = std::get<std::string>(EncodeDocument(l.doc));
  CalcDocument reopened(*FindDocumentClass("CFADoc11"));
  ASSERT_EQ(DecodeDocument(bytes, reopened), std::nullopt);
  EXPECT_EQ(reopened.Text("m_strNotes"), "Police 42");
  EXPECT_EQ(std::get<std::string>(EncodeDocument(reopened)), bytes);
}

}  // namespace
}  // namespace fa3
