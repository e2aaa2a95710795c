// The financing plan through its form, without a window, held to the plain
// reference on the first-run plan and on generated ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "calc/plan/plan_form.h"
#include "common/recording_canvas.h"
#include "forms/accessible_name.h"
#include "tests/calc/headless_calculator.h"
#include "tests/reference/plan_reference.h"

namespace fa3 {
namespace {

using namespace plan_ids;
using reference::RefPlan;
using reference::RefPlanPart;
using reference::RefPlanShown;

int Id(int part, int field) { return PartControl(part, field); }

// Open() without arguments hides the one of the base class, so each test gets the plan form and
// cannot pass another.
struct Plan : HeadlessCalculator {
  Plan() : HeadlessCalculator("CFADoc18") {}
  MemoryForm& Open() { return HeadlessCalculator::Open(MakePlanForm); }
};

std::string Number(double v) {
  char buf[64];
  // Ten significant digits write an amount such as 400999.99 in full and leave off needless zeros.
  // Plain %g would round it to 401000, and the form and the reference would calculate different
  // loans.
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// Types a plan into the form; a part not given is emptied.
void Enter(MemoryForm& f, const RefPlan& plan) {
  // All input fields except the kind are emptied before a part is typed, because the same form is
  // used for many plans in a row and a leftover value would count as input. The loop over the
  // fields relies on their identifiers following one another from kName to kFollowUpRepayment.
  f.Type(kPrice, Number(plan.price));
  f.Type(kCostsPercent, Number(plan.costs));
  f.Type(kEquity, Number(plan.equity));
  f.Type(kFollowUpRate, Number(plan.j));
  for (int k = 0; k < 4; ++k) {
    // The conditional makes a new optional, and binding it to a const reference keeps it alive for
    // the rest of the loop body.
    const std::optional<RefPlanPart>& p = k < static_cast<int>(plan.parts.size()) ? plan.parts[k] : std::nullopt;
    for (int field = kName; field <= kFollowUpRepayment; ++field)
      if (field != kKind) f.Type(Id(k, field), "");
    if (!p) continue;
    f.Type(Id(k, kName), "Teil " + std::to_string(k + 1));
    f.Choose(Id(k, kKind), p->full ? 1 : 0);
    f.Type(Id(k, kAmount), Number(p->B));
    f.Type(Id(k, kPayoutRate), Number(p->P));
    f.Type(Id(k, kNominalRate), Number(p->i));
    // Only the fields of the chosen kind are typed: term and free years for a full repayment, the
    // repayment rate for the other.
    if (p->full) {
      f.Type(Id(k, kTermYears), std::to_string(p->L));
      if (p->g) f.Type(Id(k, kFreeYears), std::to_string(p->g));
    } else {
      f.Type(Id(k, kRepayment), Number(p->t));
    }
    f.Type(Id(k, kFixedYears), std::to_string(p->n));
    // Values equal to the form's own assumption are left out, so the runs also show that an empty
    // field means payout in month 1, no free months, no commitment interest and no special
    // repayment. The last line asks whether there is a value, not whether it is different from 0:
    // a follow-up repayment of 0 means never repaid, an empty one does not.
    if (p->d != 1) f.Type(Id(k, kPayoutMonth), std::to_string(p->d));
    if (p->f) f.Type(Id(k, kFreeMonths), std::to_string(p->f));
    if (p->bz) f.Type(Id(k, kCommitmentRate), Number(p->bz));
    if (p->S) f.Type(Id(k, kSpecialRepayment), Number(p->S));
    if (p->t2) f.Type(Id(k, kFollowUpRepayment), Number(*p->t2));
  }
}

// What the form shows, in the reference's shape.
RefPlanShown Shown(const MemoryForm& f) {
  RefPlanShown s;
  s.need = f.Text(kNeed);
  s.payout = f.Text(kPayout);
  s.totalCost = f.Text(kTotalCost);
  s.effective = f.Text(kEffectiveRate);
  s.debtFree = f.Text(kDebtFree);
  for (int k = 0; k < 4; ++k)
    s.parts.push_back({f.Text(Id(k, kMonthlyRate)), f.Text(Id(k, kResidual)), f.Text(Id(k, kFixedInterest)),
                       f.Text(Id(k, kCommitmentInterest)), f.Text(Id(k, kPartDebtFree)),
                       f.Text(Id(k, kTotalInterest)), f.Text(Id(k, kPartTotalCost))});
  // Row 0 holds the headings, so reading starts at 1 and ends at the first row whose first cell is
  // empty.
  for (int row = 1; !f.Cell(kPhases, row, 0).empty(); ++row)
    s.phases.push_back({f.Cell(kPhases, row, 0), f.Cell(kPhases, row, 1), f.Cell(kPhases, row, 2)});
  return s;
}

// Compares the texts shown rather than numbers, so rounding, "?" and "nie" have to agree as well.
// The form has four columns of parts while the reference may list fewer; a part it does not list
// is expected to be empty throughout.
void ExpectAgreement(const RefPlanShown& want, const RefPlanShown& got, const std::string& what) {
  EXPECT_EQ(got.need, want.need) << what;
  EXPECT_EQ(got.payout, want.payout) << what;
  EXPECT_EQ(got.totalCost, want.totalCost) << what;
  EXPECT_EQ(got.effective, want.effective) << what;
  EXPECT_EQ(got.debtFree, want.debtFree) << what;
  for (int k = 0; k < 4; ++k) {
    const reference::RefPartShown empty{};
    const auto& w = k < static_cast<int>(want.parts.size()) ? want.parts[k] : empty;
    const auto& g = got.parts[k];
    const std::string where = what + " part " + std::to_string(k + 1);
    EXPECT_EQ(g.monthlyRate, w.monthlyRate) << where;
    EXPECT_EQ(g.residual, w.residual) << where;
    EXPECT_EQ(g.fixedInterest, w.fixedInterest) << where;
    EXPECT_EQ(g.commitment, w.commitment) << where;
    EXPECT_EQ(g.debtFree, w.debtFree) << where;
    EXPECT_EQ(g.totalInterest, w.totalInterest) << where;
    EXPECT_EQ(g.totalCost, w.totalCost) << where;
  }
  EXPECT_EQ(got.phases, want.phases) << what;
}

RefPlan FirstRunPlan() {
  // The same plan as the form's first-run values, written out a second time. The first test types
  // nothing and compares the two, so a change of the defaults has to be made here too.
  RefPlan plan{400000, 10, 80000, 5, {}};
  RefPlanPart bank;
  bank.B = 260000, bank.P = 100, bank.i = 3.6, bank.t = 2, bank.n = 15;
  RefPlanPart promo;
  promo.full = true, promo.B = 100000, promo.P = 100, promo.i = 2.5, promo.L = 25, promo.g = 3, promo.n = 10;
  promo.d = 7, promo.f = 3, promo.bz = 0.25;
  plan.parts = {bank, promo, std::nullopt, std::nullopt};
  return plan;
}

TEST(PlanForm, FirstRunPlanAgreesWithTheReferenceAndListsItsPhases) {
  Plan p;
  MemoryForm& f = p.Open();
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/finanzierungsplan.htm");
  EXPECT_EQ(f.Text(Id(1, kName)), "Förderkredit");
  EXPECT_EQ(f.Selection(Id(1, kKind)), 1);
  EXPECT_EQ(f.Text(Id(2, kAmount)), "");
  ASSERT_TRUE(f.Press(kCalculate));
  const RefPlanShown got = Shown(f);
  ExpectAgreement(reference::PlanReference(FirstRunPlan()), got, "first run");
  EXPECT_EQ(got.need, "360000.00");
  EXPECT_EQ(got.payout, "360000.00");
  EXPECT_EQ(f.Text(kPlausibility), "OK");
  // Bank alone, then the commitment interest from month 4, the interest-only
  // years from month 7, the annuity from month 43, the follow-up rate from month 127.
  const std::vector<std::array<std::string, 3>> phases = {
      {"1", "3", "1213.33"},     {"4", "6", "1463.33"},     {"7", "42", "1421.67"},   {"43", "126", "1706.17"},
      {"127", "306", "1797.83"}, {"307", "365", "1213.33"}, {"366", "366", "1105.41"}};
  // Each step is a sum of both parts. The bank costs 260000 * 5.6 % / 12 = 1213.33. The second
  // part adds 250 commitment interest, then 100000 * 2.5 % / 12 = 208.33, then its annuity of
  // 492.84, and from month 127 584.50, worked out again at 5 % so that the debt is gone by month
  // 306. From 307 the bank is alone again, and month 366 takes only what is left.
  EXPECT_EQ(got.phases, phases);
  EXPECT_EQ(f.Text(Id(1, kCommitmentInterest)), "750.00");
  EXPECT_EQ(f.Text(Id(1, kPartDebtFree)), "25 Jahre 6 Monate");
  EXPECT_EQ(f.Text(kDebtFree), "30 Jahre 6 Monate");
  EXPECT_TRUE(p.session.messages.empty());
}

// Plans of every kind the form knows, within its limits: both kinds, stages
// and commitment interest, special repayments, a new repayment after the
// fixed period (0 too: never repaid), n < L and n >= L, i = 0, unused parts.
RefPlan Generated(std::mt19937& rng) {
  // Both ends of the range can be drawn, so chance(30) holds for 30 of 100 values. Adding or
  // removing a draw shifts all later ones and changes the plans that follow.
  auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  auto chance = [&](int percent) { return pick(1, 100) <= percent; };
  RefPlan plan;
  plan.price = pick(100, 900) * 1000.0;
  plan.costs = pick(0, 150) / 10.0;
  plan.equity = pick(0, 200) * 1000.0;
  plan.j = chance(10) ? 0.0 : pick(0, 900) / 100.0;
  bool any = false;
  for (int k = 0; k < 4; ++k) {
    // About three parts in ten stay empty. If the first three were, the last one is always filled,
    // so every plan has at least one loan.
    if (chance(30) && !(k == 3 && !any)) {
      plan.parts.emplace_back();
      continue;
    }
    any = true;
    RefPlanPart p;
    p.full = chance(45);
    p.B = pick(10, 400) * 1000.0 + (chance(30) ? pick(1, 99999) / 100.0 : 0.0);
    p.P = chance(60) ? 100.0 : pick(9000, 10000) / 100.0;
    p.i = chance(12) ? 0.0 : pick(10, 800) / 100.0;
    p.n = pick(1, 40);
    if (p.full) {
      p.L = pick(1, 40);
      // Follows the form's rule for the free years: below the term and, where the fixed period is
      // shorter than the term, below that as well. With a term of 25 and a fixed period of 10 the
      // limit is 9. A term of 1 gives 0, which is still a valid range for pick.
      const int freeLimit = p.n < p.L ? std::min(p.n, p.L) - 1 : p.L - 1;
      p.g = chance(50) ? 0 : pick(0, freeLimit);
    } else {
      p.t = chance(10) ? 0.0 : pick(0, 600) / 100.0;
    }
    if (chance(50)) p.d = pick(1, 36);
    if (chance(50)) p.f = pick(0, 12);
    if (chance(50)) p.bz = pick(0, 50) / 100.0;
    if (chance(35)) p.S = pick(1, 20) * 500.0;
    if (chance(35)) p.t2 = chance(15) ? 0.0 : pick(0, 600) / 100.0;
    plan.parts.push_back(p);
  }
  return plan;
}

TEST(PlanForm, GeneratedPlansAgreeWithTheReference) {
  std::mt19937 rng(20261218);
  Plan p;
  MemoryForm& f = p.Open();
  // These count how often the interesting cases turn up. Agreement on 160 plans would mean little
  // if none of them had a full repayment outlasting its fixed period, a debt that is never repaid,
  // or a plan that can be worked out to its end.
  int fullBeforeFixedEnd = 0, never = 0, repaidPlans = 0;
  for (int run = 0; run < 160; ++run) {
    const RefPlan plan = Generated(rng);
    // One form serves all runs, so Enter has to clear what the plan before it left behind.
    Enter(f, plan);
    ASSERT_TRUE(f.Press(kCalculate));
    // The reference works from the numbers and the form from the typed texts, so reading the
    // fields is tested along with the calculation.
    const RefPlanShown want = reference::PlanReference(plan);
    ExpectAgreement(want, Shown(f), "plan " + std::to_string(run));
    ASSERT_TRUE(p.session.messages.empty()) << run;
    // Each condition gives true or false and is added as 1 or 0. An empty part stops at the first
    // operand, so it is not dereferenced.
    for (const auto& part : plan.parts) fullBeforeFixedEnd += part && part->full && part->n < part->L;
    for (const auto& part : want.parts) never += part.debtFree == "nie";
    repaidPlans += want.totalCost != "?";
  }
  // The generator reaches what it is meant to.
  EXPECT_GT(fullBeforeFixedEnd, 20);
  EXPECT_GT(never, 3);
  EXPECT_GT(repaidPlans, 80);
}

// Odd texts in every field: each run ends, and no figure is written as inf or nan.
TEST(PlanForm, OddInputsNeitherHangNorWriteNonNumbers) {
  // Holds ordinary values beside limits, values just past them, signs, letters and a number near
  // the top of a double. All fields draw from the same list, so an odd value also meets sensible
  // neighbours and gets further into the calculation.
  const char* const odd[] = {"", "0", "-1", "1e308", "abc", "0.0001", "1", "3", "40", "41", "120", "25", "2,5",
                             "1.5", "99999999999", "100", "0.25"};
  std::mt19937 rng(7);
  auto any = [&rng, &odd] { return odd[std::uniform_int_distribution<size_t>(0, std::size(odd) - 1)(rng)]; };
  // inf and nan count only when no letter touches them. German words contain both, "Finanzierung"
  // for one has "nan", and would otherwise be reported.
  const std::regex nonNumber("(^|[^A-Za-z])(inf|nan)([^A-Za-z]|$)", std::regex::icase);
  Plan p;
  MemoryForm& f = p.Open();
  for (int run = 0; run < 150; ++run) {
    for (const int id : {kPrice, kCostsPercent, kEquity, kFollowUpRate}) f.Type(id, any());
    for (int k = 0; k < 4; ++k) {
      f.Choose(Id(k, kKind), static_cast<int>(rng() % 2));
      for (int field = kAmount; field <= kFollowUpRepayment; ++field) f.Type(Id(k, field), any());
    }
    ASSERT_TRUE(f.Press(kCalculate));
    // Walks through the form's own table, so a result field added later is covered without a
    // change here. The phases are a grid and are read cell by cell below.
    for (const ControlSpec& c : f.Table().controls) {
      if (c.kind != ControlKind::Result) continue;
      const std::string text = f.Text(c.id);
      EXPECT_FALSE(std::regex_search(text, nonNumber)) << run << " " << c.id << " " << text;
    }
    for (int row = 1; !f.Cell(kPhases, row, 0).empty(); ++row)
      EXPECT_EQ(f.Cell(kPhases, row, 2).find_first_not_of("-0123456789."), std::string::npos) << run;
  }
}

// Each case spoils one field of the second part and leaves the rest of the first-run plan alone,
// so the named line can come only from that field.
TEST(PlanForm, ImplausiblePartsAreNamedAndLeaveQuestionMarks) {
  const struct {
    int field;
    const char* text;
    const char* line;
  } cases[] = {
      {kAmount, "-5", "Baustein 2 (Förderkredit): Darlehensbetrag außerhalb der Grenzen (über 0 bis 100000000)"},
      {kPayoutRate, "", "Baustein 2 (Förderkredit): Auszahlungskurs fehlt"},
      {kPayoutRate, "101", "Baustein 2 (Förderkredit): Auszahlungskurs außerhalb der Grenzen (über 0 bis 100 %)"},
      {kNominalRate, "26", "Baustein 2 (Förderkredit): Sollzins außerhalb der Grenzen (0 bis 25 %)"},
      {kTermYears, "25,5",
       "Baustein 2 (Förderkredit): Laufzeit außerhalb der Grenzen (ganze Zahl von 1 bis 40 Jahren)"},
      {kTermYears, "", "Baustein 2 (Förderkredit): Laufzeit fehlt"},
      {kFreeYears, "10",  // not below the fixed period of 10 years, which ends before the term
       "Baustein 2 (Förderkredit): Tilgungsfreie Jahre außerhalb der Grenzen (ganze Zahl ab 0, kleiner als die "
       "Laufzeit und, wo die Zinsbindung kürzer ist, kleiner als die Zinsbindung)"},
      {kFixedYears, "41", "Baustein 2 (Förderkredit): Zinsbindung außerhalb der Grenzen (ganze Zahl von 1 bis 40 Jahren)"},
      {kPayoutMonth, "0", "Baustein 2 (Förderkredit): Auszahlung im Monat außerhalb der Grenzen (ganze Zahl von 1 bis 120)"},
      {kFreeMonths, "1.5",
       "Baustein 2 (Förderkredit): Bereitstellungszinsfreie Monate außerhalb der Grenzen (ganze Zahl ab 0)"},
      {kCommitmentRate, "3", "Baustein 2 (Förderkredit): Bereitstellungszins außerhalb der Grenzen (0 bis 2 % pro Monat)"},
      {kSpecialRepayment, "-1", "Baustein 2 (Förderkredit): Sondertilgung pro Jahr außerhalb der Grenzen (nicht unter 0)"},
      {kFollowUpRepayment, "11",
       "Baustein 2 (Förderkredit): Tilgung nach Zinsbindung außerhalb der Grenzen (0 bis 10 %)"},
  };
  for (const auto& c : cases) {
    Plan p;
    MemoryForm& f = p.Open();
    f.Type(Id(1, c.field), c.text);
    ASSERT_TRUE(f.Press(kCalculate));
    // Only the beginning is compared, because a note on need and payout may follow on the next
    // line. The part's line has to come first.
    EXPECT_EQ(f.Text(kPlausibility).substr(0, std::string(c.line).size()), c.line) << c.text;
    for (const int field : {kMonthlyRate, kResidual, kPartDebtFree, kPartTotalCost})
      EXPECT_EQ(f.Text(Id(1, field)), "?") << c.text;
    EXPECT_EQ(f.Text(Id(0, kMonthlyRate)), "1213.33") << c.text;  // the other part still calculates
    // Figures for the whole plan need every part, so one that cannot be calculated leaves them
    // open, and the list of phases stays empty.
    for (const int id : {kTotalCost, kEffectiveRate, kDebtFree}) EXPECT_EQ(f.Text(id), "?") << c.text;
    EXPECT_EQ(f.Cell(kPhases, 1, 0), "") << c.text;
  }
}

TEST(PlanForm, TheFieldsOfTheOtherKindAreIgnored) {
  Plan p;
  MemoryForm& f = p.Open();
  // The first part has no term and the second no repayment rate of its own. Either text would be
  // refused in a field that counts, so "OK" and the unchanged 3.81 show that neither was looked
  // at.
  f.Type(Id(0, kTermYears), "abc");
  f.Type(Id(1, kRepayment), "99");
  ASSERT_TRUE(f.Press(kCalculate));
  EXPECT_EQ(f.Text(kPlausibility), "OK");
  EXPECT_EQ(f.Text(kEffectiveRate), "3.81");
}

TEST(PlanForm, AFollowUpRateOutOfRangeLeavesEveryResultOpen) {
  Plan p;
  MemoryForm& f = p.Open();
  f.Type(kFollowUpRate, "26");
  ASSERT_TRUE(f.Press(kCalculate));
  EXPECT_EQ(f.Text(kPlausibility), "Anschlusszins außerhalb der Grenzen (0 bis 25 %)");
  // The follow-up rate is shared by all parts, so even the monthly rates stay open, although they
  // belong to the fixed period. Parts 3 and 4 are unused and left out of the loop. The need
  // depends only on price, costs and equity and is still shown.
  for (int k = 0; k < 2; ++k)
    for (int field = kMonthlyRate; field <= kPartTotalCost; ++field) EXPECT_EQ(f.Text(Id(k, field)), "?");
  for (const int id : {kPayout, kTotalCost, kEffectiveRate, kDebtFree}) EXPECT_EQ(f.Text(id), "?");
  EXPECT_EQ(f.Text(kNeed), "360000.00");
}

TEST(PlanForm, TheNeedAgainstThePayoutIsNotedAndStillCalculated) {
  Plan p;
  MemoryForm& f = p.Open();
  f.Type(Id(1, kPayoutRate), "98");
  ASSERT_TRUE(f.Press(kCalculate));
  // 98 % of 100000 pays out 98000, together 358000 against a need of 360000. With 90000 of equity
  // the need falls to 350000 and the same payout is 8000 too much.
  EXPECT_EQ(f.Text(kPlausibility), "Es fehlen 2000.00 zur Finanzierung.");
  EXPECT_EQ(f.Text(kPayout), "358000.00");
  EXPECT_NE(f.Text(kEffectiveRate), "?");
  f.Type(kEquity, "90000");
  ASSERT_TRUE(f.Press(kCalculate));
  EXPECT_EQ(f.Text(kPlausibility), "Die Auszahlung übersteigt den Finanzierungsbedarf um 8000.00.");
  // An implausible part's line comes first.
  f.Type(Id(0, kFixedYears), "0");
  ASSERT_TRUE(f.Press(kCalculate));
  // The payout is still added up over both parts although the first one is implausible; otherwise
  // the second line would report a shortfall.
  EXPECT_EQ(f.Text(kPlausibility),
            "Baustein 1 (Bank): Zinsbindung außerhalb der Grenzen (ganze Zahl von 1 bis 40 Jahren)\r\n"
            "Die Auszahlung übersteigt den Finanzierungsbedarf um 8000.00.");
}

TEST(PlanForm, NeverAndBeyondAHundredYearsLeaveThePlanOpen) {
  Plan p;
  MemoryForm& f = p.Open();
  f.Type(Id(1, kFollowUpRepayment), "0");  // interest only after the fixed period
  ASSERT_TRUE(f.Press(kCalculate));
  // "nie" is a result and not an input error, so the plausibility stays "OK" and the payout is
  // shown. Interest without end has no total, which leaves the part's sums and the plan's figures
  // open.
  EXPECT_EQ(f.Text(Id(1, kPartDebtFree)), "nie");
  EXPECT_EQ(f.Text(Id(1, kTotalInterest)), "?");
  EXPECT_EQ(f.Text(Id(1, kPartTotalCost)), "?");
  for (const int id : {kTotalCost, kEffectiveRate, kDebtFree}) EXPECT_EQ(f.Text(id), "?");
  EXPECT_EQ(f.Text(kPayout), "360000.00");
  EXPECT_EQ(f.Cell(kPhases, 1, 0), "");
  EXPECT_EQ(f.Text(kPlausibility), "OK");

  // The second part has to be put in order first, or it would go on leaving the effective rate
  // open and hide what the first one does.
  f.Type(Id(1, kFollowUpRepayment), "");
  f.Type(Id(0, kRepayment), "0.1");  // 0.1 % at 3.7 %: beyond a hundred years
  f.Type(kFollowUpRate, "3.7");
  ASSERT_TRUE(f.Press(kCalculate));
  // The monthly rate of 260000 * 3.7 % / 12 = 801.67 is what 3.7 % would ask in interest on the
  // full loan. After 15 years about 5200 is repaid, so only some 16 a month go towards the debt at
  // first, and it takes well over a hundred years in all.
  EXPECT_EQ(f.Text(Id(0, kPartDebtFree)), "nicht innerhalb von 100 Jahren");
  EXPECT_EQ(f.Text(kEffectiveRate), "?");

  // Interest only within the fixed period is a plan, not "nie".
  f.Type(Id(0, kRepayment), "0");
  f.Type(kFollowUpRate, "3");
  f.Type(Id(0, kFollowUpRepayment), "2");
  ASSERT_TRUE(f.Press(kCalculate));
  // Nothing is repaid in the fixed 15 years, so the whole loan is left at their end; the new
  // repayment of 2 % then brings it down.
  EXPECT_EQ(f.Text(Id(0, kResidual)), "260000.00");
  EXPECT_NE(f.Text(Id(0, kPartDebtFree)), "nie");
}

TEST(PlanForm, EachPartIsNamedByItsColumnForAReader) {
  Plan p;
  MemoryForm& f = p.Open();
  const FormSpec& table = f.Table();
  // The name of a part is read from the form at the moment of asking, so a renamed part is
  // announced under its new name.
  auto shown = [&f](int id) { return f.Text(id); };
  EXPECT_EQ(AccessibleName(table, *table.Find(Id(1, kAmount)), shown), "Darlehensbetrag, Baustein 2 (Förderkredit)");
  EXPECT_EQ(AccessibleName(table, *table.Find(Id(0, kKind)), shown), "Art, Baustein 1 (Bank)");
  // The fourth part has no name yet, so the brackets are left out. The plan's own total has the
  // same label as the parts' totals and gets no column.
  EXPECT_EQ(AccessibleName(table, *table.Find(Id(3, kPartTotalCost)), shown), "Gesamtkosten, Baustein 4");
  EXPECT_EQ(AccessibleName(table, *table.Find(kTotalCost), shown), "Gesamtkosten");
  ASSERT_TRUE(f.Press(kCalculate));
  EXPECT_EQ(p.session.announcements.back(), "Berechnet: Effektivzins des Plans 3.81, Plausibilität OK");
}

TEST(PlanForm, APartLeftEmptyStaysEmptyAndAFileShowsItsOwnParts) {
  Plan p;
  MemoryForm& f = p.Open();
  // An empty amount is enough to make the part unused, although its name and its other fields are
  // still filled in.
  f.Type(Id(0, kAmount), "");
  f.Type(Id(1, kSpecialRepayment), "2000");
  f.Choose(Id(1, kKind), 0);
  // The changed kind asks for a repayment rate, which the first-run plan leaves empty for this
  // part.
  f.Type(Id(1, kRepayment), "3");
  ASSERT_TRUE(f.Press(kCalculate));
  EXPECT_EQ(f.Text(Id(0, kMonthlyRate)), "");
  // Member names count the parts from 1, Id() from 0: m_strAmount1 belongs to Id(0, kAmount) and
  // m_nKind2 to Id(1, kKind).
  EXPECT_EQ(p.doc.Text("m_strAmount1"), "");
  EXPECT_EQ(p.doc.Selection("m_nKind2"), 0);
  // A fresh window on the store shows the part left empty, empty.
  Plan again;
  // The store is copied before Open(), since the form takes its values from it while opening. The
  // document stays new, so what appears can only come from the store.
  again.store = p.store;
  MemoryForm& g = again.Open();
  // An amount stored as empty has to be told from one never stored; otherwise the default of
  // 260000 would come back and the unused part with it.
  EXPECT_EQ(g.Text(Id(0, kAmount)), "");
  EXPECT_EQ(g.Text(Id(0, kName)), "Bank");
  EXPECT_EQ(g.Selection(Id(1, kKind)), 0);
  EXPECT_EQ(g.Text(Id(1, kSpecialRepayment)), "2000");
  // "Setze Ausgangswerte" brings the first-run plan back.
  ASSERT_TRUE(g.Press(kSetDefaults));
  EXPECT_EQ(g.Text(Id(0, kAmount)), "260000");
  EXPECT_EQ(g.Selection(Id(1, kKind)), 1);
  EXPECT_EQ(g.Text(Id(1, kSpecialRepayment)), "");
}

TEST(PlanForm, TheShortReportFitsOnePageWithTheParts) {
  Plan p;
  // The page size has to be set before printing. Calculate is not pressed, so the figures searched
  // for below show that printing calculates by itself.
  p.session.pageSize = std::make_pair(4800, 6600);
  MemoryForm& f = p.Open();
  ASSERT_TRUE(f.Logic().OnPrint(f, PrintMode::Direct));
  ASSERT_EQ(p.session.pages.size(), 1u);
  std::string all;
  int lowest = 0;
  // All texts of the page are gathered into one string, each on its own line, so the search does
  // not depend on where they are drawn and a wanted text cannot be pieced together from two
  // neighbours.
  for (const DrawOp& op : p.session.pages[0])
    if (op.kind == DrawOp::Kind::Text) {
      all += op.text + "\n";
      lowest = std::max(lowest, op.y);
    }
  for (const char* want : {"Finanzierungsplan", "360000.00", "Förderkredit", "Volltilg.", "1-3", "1797.83",
                           "238829.68", "3.81", "30 Jahre 6 Monate", "Letzte Rate in Monat:", "306"})
    EXPECT_NE(all.find(want), std::string::npos) << want << "\n" << all;
}

}  // namespace
}  // namespace fa3
