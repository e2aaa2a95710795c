// The offer comparison through its form, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>

#include "app/document_classes.h"
#include "calc/compare/compare_form.h"
#include "common/number_text.h"
#include "tests/calc/compare/compare_reference.h"
#include "tests/calc/headless_calculator.h"

namespace fa3 {
namespace {

using namespace compare_ids;

// Exercises the comparison form from typed text to displayed text: a test opens the form in a
// headless session, types into controls addressed by offer and field, presses a button and reads
// the results back. The same fixture exposes messages, settings store, document, charts and
// printed pages, so a test can check these beside the texts. Tests, table cases and random runs
// each build their own Compare, so typed and stored values do not carry over between them. The
// last test gives random offers to both the form and a month-by-month reference and compares the
// two text by text.
int Id(int offer, int field) { return OfferControl(offer, field); }

// Hides the base's Open so that a test needs no factory argument. The session, store and document
// the tests reach through this object are inherited.
struct Compare : HeadlessCalculator {
  Compare() : HeadlessCalculator("CFADoc17") {}
  MemoryForm& Open() { return HeadlessCalculator::Open(MakeCompareForm); }
};

// The results of one offer in field order, from "Monatsrate" to the mark.
std::vector<std::string> Results(const MemoryForm& f, int offer) {
  std::vector<std::string> out;
  // Relies on the result fields having consecutive ids. The range holds eight texts with the mark
  // last, and tests below count on that length and on the mark's position.
  for (int field = kMonthlyRate; field <= kMark; ++field) out.push_back(f.Text(Id(offer, field)));
  return out;
}

TEST(CompareForm, FirstRunShowsTheThreeOffersAndMarksBankC) {
  Compare c;
  MemoryForm& f = c.Open();
  EXPECT_EQ(f.Text(kVolume), "250000");
  EXPECT_EQ(f.Text(kFollowUpRate), "6.0");
  EXPECT_EQ(f.Text(kCurrency), "Euro");
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/vergleich.htm");
  // The field id is also the column index here, so this works only while the name is field 0 and
  // the four conditions follow in this order. The blank fourth row is the unused offer.
  const std::vector<std::vector<std::string>> inputs = {
      {"Bank A", "100", "3.5", "2.0", "10"}, {"Bank B", "98", "3.3", "2.0", "10"},
      {"Bank C", "100", "3.9", "2.0", "15"}, {"", "", "", "", ""}};
  for (int k = 0; k < 4; ++k)
    for (int field = kName; field <= kFixedYears; ++field)
      EXPECT_EQ(f.Text(Id(k, field)), inputs[k][field]) << k << " " << field;
  EXPECT_EQ(f.Text(Id(0, kMonthlyRate)), "");  // opening does not calculate

  ASSERT_TRUE(f.Press(kCalculate));
  // 250000 * (3.5 + 2.0) / 1200 = 1145.83 a month. Over 120 months that is 137500 paid, of which
  // 59763.55 reduced the debt, leaving 77736.45 interest. At full payout the total cost equals the
  // interest.
  EXPECT_EQ(Results(f, 0), (std::vector<std::string>{"1145.83", "190236.45", "3.56", "77736.45", "39 Jahre 8 Monate",
                                                     "294754.37", "294754.37", ""}));
  // The payout of 98 % withholds 2 % of 250000, so the total cost is the interest plus 5000:
  // 324612.63 + 5000 = 329612.63.
  EXPECT_EQ(Results(f, 1), (std::vector<std::string>{"1104.17", "190857.84", "3.62", "73357.84", "43 Jahre 5 Monate",
                                                     "324612.63", "329612.63", ""}));
  EXPECT_EQ(Results(f, 2), (std::vector<std::string>{"1229.17", "148296.27", "3.97", "119546.27",
                                                     "30 Jahre 6 Monate", "199071.93", "199071.93",
                                                     "günstigstes Angebot"}));
  // An unused offer shows blanks, not "?", which is kept for figures that cannot be given.
  EXPECT_EQ(Results(f, 3), std::vector<std::string>(8, ""));
  EXPECT_EQ(f.Text(kPlausibility), "OK");
  EXPECT_TRUE(c.session.messages.empty());

  // Stored in its own section and in the document.
  EXPECT_EQ(c.store.ReadText(kCompareSection, "kreditbetrag"), "250000");
  // Keys and document members number the offers from 1 while Id counts from 0, so "bezeichnung3"
  // belongs to offer 2 in the calls above.
  EXPECT_EQ(c.store.ReadText(kCompareSection, "anschlusszins"), "6.0");
  EXPECT_EQ(c.store.ReadText(kCompareSection, "bezeichnung3"), "Bank C");
  EXPECT_EQ(c.store.ReadText(kCompareSection, "zinsbindung3"), "15");
  // The fallback "fehlt" tells a missing key from a stored blank: the unused offer must be written
  // as blank too, or reopening could not tell it from one that was never saved.
  EXPECT_EQ(c.store.ReadText(kCompareSection, "jnominal4", "fehlt"), "");
  EXPECT_EQ(c.doc.Text("m_strName2"), "Bank B");
  EXPECT_EQ(c.doc.Text("m_strPayoutRate2"), "98");
  EXPECT_EQ(c.doc.Text("m_strCurrency"), "Euro");
  EXPECT_TRUE(c.doc.IsModified());
}

TEST(CompareForm, TheChartFollowsEachDebtFromTheVolumeToZero) {
  Compare c;
  MemoryForm& f = c.Open();
  // Without a name the legend falls back to the offer's number, counted from 1.
  f.Type(Id(1, kName), "");
  f.Press(kCalculate);
  const Chart& chart = f.State(kChart).chart;
  EXPECT_EQ(chart.kind, ChartKind::Line);
  ASSERT_EQ(chart.series.size(), 3u);
  EXPECT_EQ(chart.series[0].name, "Bank A");
  EXPECT_EQ(chart.series[1].name, "Angebot 2");
  const ChartSeries& bankC = chart.series[2];
  EXPECT_EQ(bankC.name, "Bank C");
  // One point a month including month 0: 30 years 6 months are 366 months, hence 367 points. The
  // index is therefore the month, and point 180 is the end of the 15 fixed years, where the debt
  // must equal the residual shown.
  ASSERT_EQ(bankC.points.size(), 367u);
  EXPECT_EQ(bankC.points.front(), std::make_pair(0.0, 250000.0));
  EXPECT_EQ(bankC.points[180].first, 180.0);
  EXPECT_EQ(FormatResult("%.2f", bankC.points[180].second), "148296.27");
  EXPECT_EQ(bankC.points.back(), std::make_pair(366.0, 0.0));
  // 39 years 8 months: 39 * 12 + 8 = 476.
  EXPECT_EQ(chart.series[0].points.back(), std::make_pair(476.0, 0.0));

  // An offer whose figures are "?" draws no line; without a volume there is none.
  f.Type(Id(0, kPayoutRate), "70");
  f.Press(kCalculate);
  // A payout of 70 % lies below the limit of 80 %, so Bank A loses its line while the other two
  // keep theirs.
  EXPECT_EQ(f.State(kChart).chart.series.size(), 2u);
  f.Type(kVolume, "0");
  f.Press(kCalculate);
  EXPECT_TRUE(f.State(kChart).chart.series.empty());
}

TEST(CompareForm, InputsAreReadAsTheLoanFormReadsThem) {
  Compare c;
  MemoryForm& f = c.Open();
  f.Type(kVolume, "250000,00");
  f.Type(Id(0, kNominalRate), "3,5");
  f.Type(Id(1, kPayoutRate), "98x");
  f.Press(kCalculate);
  // Neither the decimal commas nor the trailing zeros raise a message; the single one comes from
  // "98x".
  ASSERT_EQ(c.session.messages.size(), 1u);
  EXPECT_EQ(c.session.messages[0].text, "Fehlerhafte Eingabe!");
  EXPECT_EQ(f.Text(Id(0, kMonthlyRate)), "1145.83");
  // The same total as with a clean 98, so the leading number is still used after the message.
  EXPECT_EQ(f.Text(Id(1, kTotalCost)), "329612.63");
  // The field keeps what was typed, while store and document receive the form with a decimal
  // point.
  EXPECT_EQ(f.Text(kVolume), "250000,00");
  EXPECT_EQ(c.store.ReadText(kCompareSection, "kreditbetrag"), "250000.00");
  EXPECT_EQ(c.doc.Text("m_strNominalRate1"), "3.5");
  // The fields of an offer without a nominal rate are not checked.
  f.Type(Id(3, kPayoutRate), "abc");
  f.Press(kCalculate);
  // The count is cumulative: one message from the first press and one from this one, so "abc" in
  // the fourth offer added none.
  EXPECT_EQ(c.session.messages.size(), 2u);  // only the payout of offer 2 again
  // Unchecked text is still saved as typed.
  EXPECT_EQ(c.doc.Text("m_strPayoutRate4"), "abc");
}

struct PlausibilityCase {
  const char* name;
  // Changes typed over the first-run values; whatever is not listed keeps its default.
  std::vector<std::pair<int, const char*>> typed;
  // The whole text of the plausibility field. Several problems are joined by a line break in the
  // order of the fields.
  const char* verdict;
  std::vector<int> questioned;  // offers whose results all show "?"
  int marked;                   // the offer with the mark, -1 for none
};

TEST(CompareForm, ImplausibleInputsLeaveQuestionMarksAndNameTheOffer) {
  // Several values sit on or just past a limit: 10000000.01 is one cent too much and a rate of 25
  // is already out, because that bound is exclusive. With Bank C ruled out the mark goes to Bank
  // A, whose 294754.37 beats Bank B's 329612.63. A nominal rate of one blank counts as empty.
  const PlausibilityCase cases[] = {
      {"volume 0", {{kVolume, "0"}}, "Kreditvolumen außerhalb der Grenzen (über 0 bis 10000000)", {0, 1, 2}, -1},
      {"volume too large",
       {{kVolume, "10000000.01"}},
       "Kreditvolumen außerhalb der Grenzen (über 0 bis 10000000)",
       {0, 1, 2},
       -1},
      {"payout of B",
       {{Id(1, kPayoutRate), "70"}},
       "Angebot 2 (Bank B): Auszahlungskurs außerhalb der Grenzen (80 bis 100 %)",
       {1},
       2},
      {"two problems of C, unnamed",
       {{Id(2, kName), ""}, {Id(2, kNominalRate), "25"}, {Id(2, kFixedYears), "0"}},
       "Angebot 3: Jahresnominalzins außerhalb der Grenzen (über 0 bis unter 25 %)\r\n"
       "Angebot 3: Zinsbindung außerhalb der Grenzen (1 bis 25 Jahre)",
       {2},
       0},
      {"repayment of the fourth",
       {{Id(3, kName), "Bank D"},
        {Id(3, kPayoutRate), "100"},
        {Id(3, kNominalRate), "3"},
        {Id(3, kRepayment), "11"},
        {Id(3, kFixedYears), "10"}},
       "Angebot 4 (Bank D): Tilgung außerhalb der Grenzen (0 bis 10 %)",
       {3},
       2},
      {"no offer",
       {{Id(0, kNominalRate), ""}, {Id(1, kNominalRate), " "}, {Id(2, kNominalRate), ""}},
       "Kein Angebot: bitte mindestens einen Jahresnominalzins eintragen",
       {},
       -1},
  };
  for (const auto& pc : cases) {
    // A fresh fixture for each case; otherwise the values stored by the previous case would
    // replace the defaults that the expectations assume.
    Compare c;
    MemoryForm& f = c.Open();
    for (const auto& [id, text] : pc.typed) f.Type(id, text);
    f.Press(kCalculate);
    EXPECT_EQ(f.Text(kPlausibility), pc.verdict) << pc.name;
    for (int k = 0; k < 4; ++k) {
      const bool questioned = std::find(pc.questioned.begin(), pc.questioned.end(), k) != pc.questioned.end();
      const auto results = Results(f, k);
      if (questioned) {
        // The last entry is the mark, which stays blank for a questioned offer, so only the seven
        // figures before it are compared with "?".
        EXPECT_EQ(std::vector<std::string>(results.begin(), results.end() - 1), std::vector<std::string>(7, "?"))
            << pc.name << " " << k;
      } else {
        for (const auto& text : results) EXPECT_NE(text, "?") << pc.name << " " << k;
      }
      // Checked for all four offers, so a mark on a second offer would fail too.
      EXPECT_EQ(f.Text(Id(k, kMark)), k == pc.marked ? kCheapestMark : "") << pc.name << " " << k;
    }
  }
}

TEST(CompareForm, FollowUpRateOutOfRangeLeavesTheYearsAfterTheFixedPeriodOpen) {
  Compare c;
  MemoryForm& f = c.Open();
  f.Type(kFollowUpRate, "0");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kPlausibility), "Anschlusszins außerhalb der Grenzen (über 0 bis unter 25 %)");
  // The figures of the fixed period do not depend on the follow-up rate and stay. The three that
  // reach to the end of the loan become "?", and without known totals no offer can be called
  // cheapest.
  EXPECT_EQ(Results(f, 0), (std::vector<std::string>{"1145.83", "190236.45", "3.56", "77736.45", "?", "?", "?", ""}));
  EXPECT_EQ(f.Text(Id(2, kMark)), "");
}

TEST(CompareForm, NeverAndBeyondAHundredYearsLeaveTheSumsOpen) {
  Compare c;
  MemoryForm& f = c.Open();
  f.Type(kVolume, "100000");
  // A: 2 % and 0.5 % repayment, at 6 % afterwards the rate falls short of the interest.
  f.Type(Id(0, kNominalRate), "2");
  // The payment is 100000 * 2.5 / 1200 = 208.33. After ten years about 94470 is still owed, and 6
  // % on that is some 472 a month, so the debt would grow.
  f.Type(Id(0, kRepayment), "0.5");
  // B: 1 % and 0.1 %, one year fixed, at 1.05 % afterwards.
  f.Type(kFollowUpRate, "6");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(Id(0, kDebtFree)), "nie");
  EXPECT_EQ(f.Text(Id(0, kTotalInterest)), "?");
  EXPECT_EQ(f.Text(Id(0, kTotalCost)), "?");
  EXPECT_NE(f.Text(Id(0, kFixedInterest)), "?");
  // An offer without a known total drops out of the ranking but does not stop the others from
  // being ranked.
  EXPECT_EQ(f.Text(Id(2, kMark)), kCheapestMark);

  // Offer B now pays 91.67 a month. After the fixed year about 99900 is owed, costing some 87.41
  // interest at 1.05 %, so the debt does fall, but by only about 4 a month at first: far too
  // slowly for 100 years.
  f.Type(kFollowUpRate, "1.05");
  f.Type(Id(1, kNominalRate), "1");
  f.Type(Id(1, kRepayment), "0.1");
  f.Type(Id(1, kFixedYears), "1");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(Id(1, kDebtFree)), "nicht innerhalb von 100 Jahren");
  EXPECT_EQ(f.Text(Id(1, kTotalInterest)), "?");
  EXPECT_EQ(f.Text(Id(1, kTotalCost)), "?");
  // Both outcomes follow from inputs within their limits, so they are results and not plausibility
  // errors.
  EXPECT_EQ(f.Text(kPlausibility), "OK");
}

TEST(CompareForm, ARepaymentBeforeTheEndOfTheFixedPeriodShowsNoResidual) {
  Compare c;
  MemoryForm& f = c.Open();
  f.Type(kVolume, "100000");
  f.Type(Id(0, kNominalRate), "10");
  // 20 % of 100000 a year is 1666.67 a month, which repays the loan in its 84th month, well before
  // the 300 fixed months are over. Both interest sums then cover the same months.
  f.Type(Id(0, kRepayment), "10");
  f.Type(Id(0, kFixedYears), "25");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(Id(0, kResidual)), "0.00");
  EXPECT_EQ(f.Text(Id(0, kFixedInterest)), f.Text(Id(0, kTotalInterest)));
}

TEST(CompareForm, AnOfferLeftEmptyStaysEmptyAndAFileShowsItsOwnOffers) {
  Compare c;
  MemoryForm& f = c.Open();
  for (int field = kName; field <= kFixedYears; ++field) f.Type(Id(2, field), "");
  f.Press(kCalculate);
  EXPECT_EQ(Results(f, 2), std::vector<std::string>(8, ""));
  // With Bank C gone, Bank A has the lower total of the two left.
  EXPECT_EQ(f.Text(Id(0, kMark)), kCheapestMark);

  // A new form starts from what was stored, the empty offer too.
  CalcDocument fresh(*FindDocumentClass("CFADoc17"));
  // Shares the first session's store but has an untouched document, so what the form shows must
  // come from the store.
  HeadlessSession next(c.store, fresh);
  MemoryForm& g = next.Open(MakeCompareForm());
  EXPECT_EQ(g.Text(Id(2, kName)), "");
  EXPECT_EQ(g.Text(Id(2, kNominalRate)), "");
  EXPECT_EQ(g.Text(Id(0, kName)), "Bank A");

  // A document shows its own offers, whatever the store holds.
  CalcDocument file(*FindDocumentClass("CFADoc17"));
  // The texts are set before the form opens, since they are what it is to be filled from.
  file.SetText("m_strVolume", "300000");
  file.SetText("m_strName4", "Sparkasse");
  file.SetText("m_strNominalRate4", "3.1");
  HeadlessSession opened(c.store, file);
  MemoryForm& h = opened.Open(MakeCompareForm());
  EXPECT_EQ(h.Text(kVolume), "300000");
  // Fields the document leaves blank stay blank; neither the store's "Bank A" nor its follow-up
  // rate is mixed in.
  EXPECT_EQ(h.Text(Id(0, kName)), "");
  EXPECT_EQ(h.Text(Id(3, kName)), "Sparkasse");
  EXPECT_EQ(h.Text(kFollowUpRate), "");

  // "Setze Ausgangswerte" brings the first-run offers back.
  h.Press(kSetDefaults);
  EXPECT_EQ(h.Text(Id(0, kName)), "Bank A");
  EXPECT_EQ(h.Text(Id(3, kName)), "");
  EXPECT_EQ(h.Text(kVolume), "250000");
}

TEST(CompareForm, TheShortReportTabulatesTheOffersAndStatesTheAssumption) {
  Compare c;
  c.session.pageSize = std::make_pair(4800, 6600);
  MemoryForm& f = c.Open();
  f.Type(Id(1, kName), "Bausparkasse Mustermann");
  // No calculation is requested first, yet the page carries results, so the report has to work
  // them out itself.
  ASSERT_TRUE(f.Press(kPrintReport));
  ASSERT_EQ(c.session.pages.size(), 1u);
  const auto& ops = c.session.pages[0];
  // Finds the first operation with exactly this text, or null. For a text printed more than once
  // it cannot tell which place it found; textAt below looks up by position instead.
  auto at = [&ops](const std::string& text) -> const DrawOp* {
    for (const auto& op : ops)
      if (op.text == text) return &op;
    return nullptr;
  };
  // step 110; the table below the two first lines, its columns from two blanks
  // right of the widest label ("Restschuld nach Bindung:", 1890), a third of the rest each.
  const std::pair<const char*, std::pair<int, int>> expected[] = {
      {"Vergleich von Hypothekenangeboten", {200, 660}},
      {"Kreditvolumen:", {200, 1100}},
      {"250000", {2400, 1100}},
      {"Anschlusszins in % p.a.:", {200, 1210}},
      {"Bezeichnung:", {200, 1430}},
      {"Bank A", {1890, 1430}},
      {"Angebot 2", {1890 + 970, 1430}},
      {"Bank C", {1890 + 2 * 970, 1430}},
      {"Sondertilgung pro Jahr:", {200, 1320 + 6 * 110}},
      {"Gesamtkosten:", {200, 1320 + 14 * 110}},
      {"329612.63", {2860, 1320 + 14 * 110}},
      {"Rate nach Bindung:", {200, 1320 + 15 * 110}},
      {"Bank A schuldenfrei nach:", {200, 3300}},
      {"39 Jahre 8 Monate", {2400, 3300}},
      {"Bank A günstigst bei:", {200, 3410}},
      {"0.01 – 3.82 %", {2400, 3410}},
      {"Angebot 2 schuldenfrei nach:", {200, 3520}},
      {"bei keinem Anschlusszins bis 15 %", {2400, 3630}},
      {"Günstigstes Angebot:", {200, 3960}},
      {"Währung:", {200, 4070}},
      // Up to ten lines above it: the basis from two thirds of the page.
      {"Grundlage des Angebotsvergleichs:", {200, 4400}},
      {"6.0 % p.a.; die Monatsrate bleibt gleich, außer bei einer", {200, 4400 + 2 * 110}},
      {"Für die Richtigkeit der Berechnung kann keine", {200, 4400 + 9 * 110}},
  };
  for (const auto& [text, xy] : expected) {
    const DrawOp* op = at(text);
    // Must stop the test here, because the next line dereferences the pointer.
    ASSERT_NE(op, nullptr) << text;
    EXPECT_EQ(std::make_pair(op->x, op->y), xy) << text;
  }
  // A name too long for its column is not cut but replaced by the number.
  EXPECT_EQ(at("Bausparkasse Mustermann"), nullptr);
  // The reverse lookup, needed because Bank C's interest and total cost are the same text in two
  // rows. The fallback text makes an empty position fail visibly.
  auto textAt = [&ops](int x, int y) {
    for (const auto& op : ops)
      if (op.x == x && op.y == y) return op.text;
    return std::string("(nichts)");
  };
  EXPECT_EQ(textAt(3830, 1320 + 13 * 110), "199071.93");  // interest to the end
  EXPECT_EQ(textAt(3830, 1320 + 14 * 110), "199071.93");  // total cost
  EXPECT_EQ(textAt(3830, 1320 + 15 * 110), "1229.17");    // the rate after the fixed period
  EXPECT_EQ(textAt(2400, 3960), "Bank C");
  // Nothing of the page runs into the footer.
  for (const auto& op : ops) {
    // Italic text is exempt. For everything else the limit is 5 * 6600 / 6 + 110 = 5610.
    if (!op.font.italic) {
      EXPECT_LT(op.y, 5 * 6600 / 6 + 110) << op.text;
    }
  }
}

// Every result of one offer, in the reference's order.
std::vector<std::string> AllResults(const MemoryForm& f, int offer) {
  // The order must match the indices of the reference's texts: 0 to 7 from Results, then 8 for the
  // payment after the fixed period and 9 for the follow-up rates at which the offer is cheapest.
  std::vector<std::string> out = Results(f, offer);
  out.push_back(f.Text(Id(offer, kFollowUpPayment)));
  out.push_back(f.Text(Id(offer, kCheapestAt)));
  return out;
}

TEST(CompareForm, GeneratedOffersAgreeWithTheReference) {
  // The fixed seed makes a failing run repeatable with the same standard library; the
  // distributions may yield other values with another one. Adding or reordering draws changes all
  // later offers.
  std::mt19937 rng(20261216);
  auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  // Values are rounded to text first, and form and reference both start from that text, so they
  // work on the same number.
  auto text = [](double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return std::string(buf);
  };
  int never = 0, beyond = 0, questioned = 0, marked = 0, inFixed = 0, special = 0, newRate = 0, switches = 0;
  for (int run = 0; run < 120; ++run) {
    Compare c;
    MemoryForm& f = c.Open();
    const double v = uniform(10000, 2000000);
    // About one run in ten has a volume outside the limits, which questions every used offer. The
    // amount v is drawn regardless, since it also scales the special repayments.
    const std::string volume = chance(5) ? "0" : chance(5) ? "10000000.50" : text(v, 2);
    const std::string followUp = chance(5) ? "25" : text(uniform(0.5, 12), 2);
    f.Type(kVolume, volume);
    f.Type(kFollowUpRate, followUp);
    std::vector<std::optional<reference::RefOffer>> offers(4);
    for (int k = 0; k < 4; ++k) {
      const bool used = !chance(20);
      // Each condition has a small chance of a value just outside its range, such as 79.5 against
      // a minimum of 80 or 26 years against 25.
      const std::string P = chance(5) ? "79.5" : text(uniform(80, 100), 1);
      const std::string i = used ? (chance(5) ? "25" : text(uniform(0.5, 12), 2)) : "";
      const std::string t = chance(5) ? "10.5" : text(uniform(0, 6), 2);
      const std::string n = std::to_string(chance(5) ? 26 : std::uniform_int_distribution<int>(1, 25)(rng));
      // Blank and "0" both mean no special repayment, while a negative amount is implausible.
      const std::string S = chance(50) ? "" : chance(10) ? "0" : chance(5) ? "-100" : text(uniform(0, 0.08 * v), 2);
      const std::string t2 = chance(50) ? "" : chance(5) ? "10.5" : text(uniform(0, 8), 2);
      for (const auto& [field, value] : std::vector<std::pair<int, std::string>>{{kPayoutRate, P},
                                                                                 {kNominalRate, i},
                                                                                 {kRepayment, t},
                                                                                 {kFixedYears, n},
                                                                                 {kSpecialRepayment, S},
                                                                                 {kFollowUpRepayment, t2}})
        f.Type(Id(k, field), value);
      // The other fields were typed all the same, so this also checks that an offer without a
      // nominal rate stays blank whatever else it holds.
      if (!used) continue;
      reference::RefOffer o;
      o.P = std::strtod(P.c_str(), nullptr);
      o.i = std::strtod(i.c_str(), nullptr);
      o.t = std::strtod(t.c_str(), nullptr);
      o.n = std::atoi(n.c_str());
      o.S = std::strtod(S.c_str(), nullptr);
      // A blank must stay unset: 0 would mean a new payment of interest alone, whereas unset keeps
      // the old payment.
      if (!t2.empty()) o.t2 = std::strtod(t2.c_str(), nullptr);
      offers[k] = o;
    }
    f.Press(kCalculate);
    const auto expected =
        reference::Compare(std::strtod(volume.c_str(), nullptr), std::strtod(followUp.c_str(), nullptr), offers);
    const Chart& chart = f.State(kCostChart).chart;
    // Counts the lines separately from the offers, because unused and questioned offers have none
    // and the later ones move up.
    size_t series = 0;
    for (int k = 0; k < 4; ++k) {
      const auto& e = expected.texts[k];
      EXPECT_EQ(AllResults(f, k), e) << "run " << run << " offer " << k;
      // An unused offer has a blank first text, not "?", so the slot must be tested as well.
      if (e[0] != "?" && offers[k]) {
        ASSERT_LT(series, chart.series.size()) << "run " << run;
        const auto& points = chart.series[series++].points;
        // May be zero on both sides: a plausible offer that is not repaid at any of the sampled
        // rates still has its series.
        ASSERT_EQ(points.size(), expected.chart[k].size()) << "run " << run << " offer " << k;
        for (size_t p = 0; p < points.size(); ++p) {
          EXPECT_EQ(points[p].first, expected.chart[k][p].first);
          // Costs are compared as displayed money, so tiny differences between the two ways of
          // summing do not matter.
          EXPECT_EQ(FormatResult("%.2f", points[p].second), reference::Money(expected.chart[k][p].second));
        }
      }
      never += e[4] == "nie";
      beyond += e[4] == "nicht innerhalb von 100 Jahren";
      questioned += e[0] == "?";
      marked += !e[7].empty();
      // A blank payment after the fixed period, together with a known end, means the loan was
      // repaid within that period.
      inFixed += offers[k] && e[0] != "?" && e[8].empty() && e[4] != "?";
      special += offers[k] && offers[k]->S > 0 && e[0] != "?";
      newRate += offers[k] && offers[k]->t2 && e[0] != "?";
      // A comma separates ranges, so it shows an offer that is cheapest in more than one stretch
      // of follow-up rates.
      switches += e[9].find(", ") != std::string::npos;
    }
    EXPECT_EQ(chart.series.size(), series) << "run " << run;
  }
  // The generated offers reach every kind of outcome.
  EXPECT_GT(never, 0);
  EXPECT_GT(questioned, 0);
  EXPECT_GT(marked, 40);
  EXPECT_GT(inFixed, 0);
  EXPECT_GT(special, 50);
  EXPECT_GT(newRate, 50);
  (void)beyond;
  (void)switches;
}

}  // namespace
}  // namespace fa3
