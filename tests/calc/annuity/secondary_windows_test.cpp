/*
 * Drives the four secondary windows of the annuity calculation (schedule, special repayments,
 * tuning, statistics) without a display and compares their texts, charts, pages, files and
 * messages with worked figures. A test builds a Session, then reaches a window either through the
 * main form, which calculates and stores first, or directly over figures written to the settings
 * store. It types and presses by control id and reads the outcome from the form or from what the
 * headless session recorded. The store is the shared state, so it must be filled before a window
 * opens. Export tests also share the process's working directory.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/document_classes.h"
#include "calc/annuity/annuity_form.h"
#include "calc/annuity/annuity_tuning_dialog.h"
#include "calc/annuity/extra_repayments_dialog.h"
#include "calc/annuity/loan_schedule.h"
#include "calc/annuity/loan_statistics_dialog.h"
#include "calc/annuity/payment_schedule_dialog.h"
#include "common/atomic_file.h"
#include "common/product.h"
#include "forms/memory_form.h"

namespace fa3 {
namespace {

namespace fs = std::filesystem;

// The figures a calculation leaves in "annudat".
struct Stored {
  // The defaults fit together: 250000 at 5.25 + 2.0 percent a year gives 250000 * 7.25 / 1200 =
  // 1510.4166666667 a month, which leaves 184426.27 after 120 months. A test that changes one
  // figure for Direct gets no recalculation of the others here.
  std::string volume = "250000", payout = "90.0", nominal = "5.25", term = "10", repayment = "2.0";
  std::string rate = "1510.4166666667", residual = "184426.27";
};

// Members are built in this order because the headless session takes the store and the document by
// reference. The hook set in the constructor captures this, so a Session must stay where it was
// created and not be copied or moved.
struct Session {
  MemorySettingsStore store;
  CalcDocument doc{*FindDocumentClass("CFa3Doc")};
  HeadlessSession session{store, doc};
  std::deque<std::function<void(MemoryForm&)>> steps;  // run inside a modal window

  Session() {
    store.WriteText("Waehrung", "Name", "Euro");
    store.WriteText("dir", "start", "/opt/fa3");
    // Returning false with no step left lets the modal call come back with the window still open;
    // tests that queue nothing rely on this to inspect the window afterwards.
    session.runNextStep = [this] {
      if (steps.empty()) return false;
      auto step = std::move(steps.front());
      // The step leaves the queue before it runs, so a step that opens another modal window meets
      // the next step there and not itself again.
      steps.pop_front();
      step(*session.Top());
      return true;
    };
  }

  // Writes all seven values every time, so a second call in the same Session leaves nothing over
  // from the first.
  void Store(const Stored& s) {
    for (const auto& [key, value] : std::vector<std::pair<const char*, std::string>>{{"kreditbetrag", s.volume},
                                                                                     {"auszahlungskurs", s.payout},
                                                                                     {"jnominal", s.nominal},
                                                                                     {"fschreibung", s.term},
                                                                                     {"atilgung", s.repayment},
                                                                                     {"rate", s.rate},
                                                                                     {"restschuld", s.residual}})
      store.WriteText(kAnnuitySection, key, value);
  }

  // The window as the form opens it: inputs typed, then its button pressed.
  MemoryForm& ThroughForm(int button, std::vector<std::pair<int, std::string>> inputs = {}) {
    MemoryForm& form = session.Open(MakeAnnuityForm());
    for (const auto& [id, text] : inputs) form.Type(id, text);
    form.Press(button);
    // The newest window is last and the form is first. Closed windows stay in the list, so the
    // reference can still be asked for its state after a step has closed the window.
    return *session.Windows().back();
  }

  // Skips the form and its calculation, which lets a test present figures in any combination,
  // including ones that do not match each other.
  MemoryForm& Direct(std::unique_ptr<FormLogic> logic, const Stored& s = {}) {
    Store(s);
    return session.Open(std::move(logic));
  }

  // Keeps the order in which the messages appeared and includes questions as well as errors, so a
  // count of one also proves that nothing else was asked.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : session.messages) out.push_back(m.text);
    return out;
  }
};

// Texts drawn on a page, by position.
std::string TextAt(const std::vector<DrawOp>& ops, int x, int y) {
  for (const auto& op : ops)
    if (op.kind == DrawOp::Kind::Text && op.x == x && op.y == y) return op.text;
  // A readable marker instead of an empty text makes a wrong position show up plainly in the
  // failed comparison.
  return "<none>";
}

// Keeps the drawing order, which the statistics tests use to tell the bars apart.
std::vector<DrawOp> Rects(const std::vector<DrawOp>& ops) {
  std::vector<DrawOp> out;
  for (const auto& op : ops)
    if (op.kind == DrawOp::Kind::Rect) out.push_back(op);
  return out;
}

// ---- the form opens each window after calculating --------------------------

TEST(SecondaryWindows, FormCalculatesThenOpensTheWindowAndItsButtonClosesIt) {
  // The closing button is id 1 in two of the windows and id 2 in the other two, so it is part of
  // each case.
  struct Case {
    int button;
    const char* key;
    int closing;
  };
  for (const Case c :
       {Case{annuity_ids::kSchedule, "payment_schedule", 2},
        Case{annuity_ids::kSpecialRepayments, "special_repayments", 1}, Case{annuity_ids::kTuning, "annuity_tuning", 2},
        Case{annuity_ids::kStatistics, "loan_statistics", 1}}) {
    SCOPED_TRACE(c.key);
    Session s;
    // Runs inside ThroughForm while the window is modal. The captures by reference hold because
    // both s and c outlive that call.
    s.steps.push_back([&](MemoryForm& w) {
      EXPECT_EQ(w.Table().key, c.key);
      // The changed input reached the store before the window read it.
      EXPECT_EQ(s.store.ReadText(kAnnuitySection, "kreditbetrag"), "300000");
      w.Press(c.closing);
    });
    MemoryForm& window = s.ThroughForm(c.button, {{annuity_ids::kVolume, "300000"}});
    // Also catches a window that never opened: the last window would then be the form, which is
    // still open.
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(s.session.Windows().front()->IsOpen());
  }
}

// ---- payment schedule --------------------------------------------------------

TEST(PaymentSchedule, FirstRunGrid) {
  Session s;
  MemoryForm& w = s.ThroughForm(annuity_ids::kSchedule);
  using namespace payment_schedule_ids;
  const auto& cells = w.State(kGrid).cells;
  // One heading row, one row for month 0 and 120 months make 122 rows, so month k stands in row k
  // + 1.
  ASSERT_EQ(cells.size(), 122u);
  EXPECT_EQ(cells[0], (std::vector<std::string>{"Monat", "Restschuld", "Tilgung", "Zinsen", "Annuität"}));
  EXPECT_EQ(cells[1], (std::vector<std::string>{"", "250000", "", "", ""}));
  // First month: interest 250000 * 5.25 / 1200 = 1093.75, repayment 1510.42 - 1093.75 = 416.67,
  // residual 250000 - 416.67 = 249583.33.
  EXPECT_EQ(cells[2], (std::vector<std::string>{"1", "249583.33", "416.67", "1093.75", "1510.42"}));
  EXPECT_EQ(cells[121][0], "120");
  EXPECT_EQ(cells[121][1], "184426.27");
  EXPECT_EQ(w.State(kGrid).columnWidths.at(1), 1300);
  EXPECT_TRUE(s.session.messages.empty());
}

TEST(PaymentSchedule, ChartsFollowTheGrid) {
  Session s;
  MemoryForm& w = s.ThroughForm(annuity_ids::kSchedule);
  using namespace payment_schedule_ids;
  const auto& cells = w.State(kGrid).cells;
  const Chart& residual = w.State(kResidualChart).chart;
  EXPECT_EQ(residual.kind, ChartKind::Line);
  ASSERT_EQ(residual.series.size(), 1u);
  EXPECT_EQ(residual.series[0].name, "Restschuld");
  const auto& points = residual.series[0].points;
  ASSERT_EQ(points.size(), cells.size() - 1);  // month 0 to 120
  // Exact equality is intended: the chart must hold the amounts as the grid shows them, to the
  // cent, and not the unrounded ones.
  for (size_t k = 0; k < points.size(); ++k) {
    EXPECT_EQ(points[k].first, static_cast<double>(k));
    EXPECT_EQ(points[k].second, std::stod(cells[k + 1][1])) << "month " << k;
  }
  EXPECT_EQ(points.back().second, 184426.27);

  // Per year the twelve months' interest and repayment.
  const Chart& years = w.State(kYearsChart).chart;
  EXPECT_EQ(years.kind, ChartKind::StackedBars);
  ASSERT_EQ(years.series.size(), 2u);
  EXPECT_EQ(years.series[0].name, "Zinsen");
  EXPECT_EQ(years.series[1].name, "Tilgung");
  ASSERT_EQ(years.series[0].points.size(), 10u);
  for (size_t y = 0; y < 10; ++y) {
    double z = 0, t = 0;
    // Year y, counted from 0, covers rows 12y + 2 to 12y + 13. For y = 0 these are rows 2 to 13,
    // months 1 to 12, after the heading and the month 0 row.
    for (size_t m = 12 * y + 2; m < 12 * y + 14; ++m) {
      t += std::stod(cells[m][2]);
      z += std::stod(cells[m][3]);
    }
    EXPECT_EQ(years.series[0].points[y].first, static_cast<double>(y + 1));
    // Each of the twelve cells can be off by half a cent from rounding, and 12 * 0.005 = 0.06.
    EXPECT_NEAR(years.series[0].points[y].second, z, 0.06) << "year " << y + 1;
    EXPECT_NEAR(years.series[1].points[y].second, t, 0.06) << "year " << y + 1;
    // Interest and repayment make up the twelve annuities.
    EXPECT_NEAR(years.series[0].points[y].second + years.series[1].points[y].second, 12 * 1510.4166666667, 0.011);
  }
}

TEST(PaymentSchedule, ChartsHoldTheTermsYearsAndTheVolumeAlways) {
  Session s;
  // The windows pile up in one Session; each Direct call stores its own term first, so the earlier
  // windows do not matter. Term 3 gives 37 points and 3 bars, term 0 one point and no bar.
  for (const auto& [term, bars] : std::vector<std::pair<std::string, size_t>>{{"0", 0}, {"1", 1}, {"3", 3}}) {
    Stored figures;
    figures.term = term;
    MemoryForm& w = s.Direct(MakePaymentScheduleDlg(), figures);
    using namespace payment_schedule_ids;
    const Chart& residual = w.State(kResidualChart).chart;
    ASSERT_EQ(residual.series.size(), 1u);
    // Month 0 is the volume, shown even without months.
    EXPECT_EQ(residual.series[0].points.size(), 12 * bars + 1) << term;
    EXPECT_EQ(residual.series[0].points.front(), (std::pair<double, double>{0.0, 250000.0}));
    EXPECT_EQ(w.State(kYearsChart).chart.series[0].points.size(), bars) << term;
  }
}

TEST(PaymentSchedule, PrintsFiftyMonthsAPage) {
  struct Case {
    const char* term;
    std::vector<int> monthsPerPage;
  };
  // Ten years are 120 months, so the last page is part filled with 20. Twenty-five years are 300
  // months and fill exactly six pages, which would show up an empty seventh.
  for (const Case& c : {Case{"10", {50, 50, 20}}, Case{"25", {50, 50, 50, 50, 50, 50}}}) {
    SCOPED_TRACE(c.term);
    Session s;
    // The positions below follow from this size: margins of a tenth give 480 and 660, five columns
    // share 4800 - 960 = 3840 at 768 each, and fifty rows in 6600 - 1320 = 5280 get a whole step
    // of 105. The first month is drawn at 660 + 105 = 765.
    s.session.pageSize = {{4800, 6600}};
    Stored figures;
    figures.term = c.term;
    MemoryForm& w = s.Direct(MakePaymentScheduleDlg(), figures);
    w.Press(payment_schedule_ids::kPrint);
    ASSERT_EQ(s.session.pages.size(), c.monthsPerPage.size());
    // top 660, left 480, column 768, step 105; header at 495, title at 330.
    for (size_t p = 0; p < s.session.pages.size(); ++p) {
      const auto& page = s.session.pages[p];
      // Five texts for each month, plus five column headings and the title. A full page thus has
      // 256 drawing operations, the page with 20 months 106.
      EXPECT_EQ(page.size(), static_cast<size_t>(c.monthsPerPage[p]) * 5 + 6);
      EXPECT_EQ(TextAt(page, 480, 495), "Ende Monat");
      EXPECT_EQ(TextAt(page, 3552, 495), "Annuität");
      EXPECT_EQ(TextAt(page, 480, 330), "Zahlungsverlauf Annuitäten- hypothekendarlehen");
      EXPECT_EQ(TextAt(page, 480, 765), std::to_string(p * 50 + 1));  // the counter runs on
    }
    const auto& first = s.session.pages.front();
    EXPECT_EQ(TextAt(first, 1248, 765), "249583.33");
    EXPECT_EQ(TextAt(first, 2016, 765), "416.67");
    EXPECT_EQ(TextAt(first, 2784, 765), "1093.75");
    EXPECT_EQ(TextAt(first, 3552, 765), "1510.42");
  }
}

TEST(PaymentSchedule, TermsItCannotShowInFullAreExplained) {
  struct Case {
    const char* term;
    size_t rows;
    const char* message;  // start of it
  };
  // The rows are the heading and month 0, plus twelve for each year shown. The longest term is cut
  // to 1000 years: 12000 + 2 = 12002 rows. The largest int would overflow if it were multiplied by
  // 12 before being limited.
  for (const Case& c : {Case{"0", 2, "Die gespeicherte Laufzeit ist kleiner als 1 Jahr."},
                        Case{"-3", 2, "Die gespeicherte Laufzeit ist kleiner als 1 Jahr."},
                        Case{"2147483647", 12002, "Die gespeicherte Laufzeit ist länger als 1000 Jahre."}}) {
    SCOPED_TRACE(c.term);
    Session s;
    s.session.pageSize = {{4800, 6600}};
    Stored figures;
    figures.term = c.term;
    MemoryForm& w = s.Direct(MakePaymentScheduleDlg(), figures);
    EXPECT_EQ(w.State(payment_schedule_ids::kGrid).cells.size(), c.rows);
    EXPECT_EQ(w.Cell(payment_schedule_ids::kGrid, 1, 1), "250000");
    ASSERT_EQ(s.Messages().size(), 1u);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // message and leaves its remaining text open.
    EXPECT_EQ(s.Messages()[0].rfind(c.message, 0), 0u);
    w.Press(payment_schedule_ids::kPrint);
    // With only month 0 there is nothing to print and no page is made; 12000 months at fifty a
    // page make 240 pages.
    EXPECT_EQ(s.session.pages.size(), c.rows == 2 ? 0u : 240u);
  }
}

TEST(PaymentSchedule, AmountsBeyondTheNumbersAreNamed) {
  Session s;
  Stored figures;
  // Volume times interest rate goes far beyond the range of a double (about 1.8e308), so the
  // residual is no longer finite. The last month, row 121, must then show the text and not "inf"
  // or "nan".
  figures.volume = "1e308";
  figures.nominal = "1e300";
  MemoryForm& w = s.Direct(MakePaymentScheduleDlg(), figures);
  EXPECT_EQ(w.Cell(payment_schedule_ids::kGrid, 121, 1), kNotComputable);
}

// ---- special repayments --------------------------------------------------------

TEST(SpecialRepayments, OpensWithTheStoredFiguresAndTheResidualWithout) {
  Session s;
  MemoryForm& w = s.ThroughForm(annuity_ids::kSpecialRepayments);
  using namespace special_repayment_ids;
  EXPECT_EQ(w.Text(kVolume), "250000");
  EXPECT_EQ(w.Text(kRate), "1510.4166666667");
  EXPECT_EQ(w.Text(kResidualWithout), "184426.27");
  // With every yearly amount at 0 the result equals the residual without special repayments, so
  // the window already shows a calculated result when it opens.
  EXPECT_EQ(w.Text(kResult), "184426.27");
  for (const int id : kYears) EXPECT_EQ(w.Text(id), "0");
}

TEST(SpecialRepayments, OnlyTheYearsOfTheTermAreEditable) {
  struct Case {
    const char* term;
    int editable;
  };
  // There are 25 fields, so a term of 30 opens all of them and no more. Terms of 0 and below do
  // not lock the fields but leave all 25 editable.
  for (const Case& c : {Case{"10", 10}, Case{"11", 11}, Case{"1", 1}, Case{"24", 24}, Case{"25", 25}, Case{"30", 25},
                        Case{"0", 25}, Case{"-4", 25}}) {
    SCOPED_TRACE(c.term);
    Session s;
    Stored figures;
    figures.term = c.term;
    MemoryForm& w = s.Direct(MakeSpecialRepaymentDlg(), figures);
    for (int y = 0; y < 25; ++y)
      EXPECT_EQ(w.IsReadOnly(special_repayment_ids::kYears[static_cast<size_t>(y)]), y >= c.editable) << y + 1;
  }
}

TEST(SpecialRepayments, ResultByYearAmounts) {
  struct Case {
    int year;
    const char* amount;
    const char* result;
  };
  // An amount of year y comes off in month 12y + 1 and saves interest from the month after. 10000
  // in year 1 thus works for 107 months: 10000 * 1.004375^107 = 15953.68, and 184426.27 - 15953.68
  // = 168472.59. In the last year nothing is saved: 184426.27 - 50000 = 134426.27. Amounts above
  // the remaining debt end in the repaid text, not in a negative residual.
  for (const Case& c : {Case{1, "0", "184426.27"}, Case{10, "50000", "134426.27"},  // the last year's, after month 120
                        Case{9, "50000", "131966.68"}, Case{10, "200000", kRepaidText},
                        Case{1, "10000", "168472.59"}, Case{1, "250000", kRepaidText}}) {
    SCOPED_TRACE(c.amount);
    Session s;
    MemoryForm& w = s.Direct(MakeSpecialRepaymentDlg());
    w.Type(special_repayment_ids::kYears[static_cast<size_t>(c.year - 1)], c.amount);
    w.Press(special_repayment_ids::kCalculate);
    EXPECT_EQ(w.Text(special_repayment_ids::kResult), c.result);
  }
}

TEST(SpecialRepayments, ChartShowsTheResidualWithAndWithout) {
  Session s;
  MemoryForm& w = s.Direct(MakeSpecialRepaymentDlg());
  w.Type(special_repayment_ids::kYears[0], "10000");
  w.Press(special_repayment_ids::kCalculate);
  const Chart& chart = w.State(special_repayment_ids::kResidualChart).chart;
  ASSERT_EQ(chart.series.size(), 2u);
  const auto& without = chart.series[0].points;
  const auto& with = chart.series[1].points;
  ASSERT_EQ(without.size(), 121u);
  ASSERT_EQ(with.size(), 121u);
  EXPECT_EQ(without.front(), (std::pair<double, double>{0, 250000}));
  EXPECT_EQ(without.back().second, 184426.27);
  EXPECT_EQ(with.back().second, 168472.59);  // the window's own result
  EXPECT_EQ(with[12], without[12]);          // the first special repayment is due in month 13
  // In month 13 the curves part by the 10000 itself, as interest is saved only from month 14. The
  // bound is 9999 to leave room for rounding.
  EXPECT_LT(with[13].second, without[13].second - 9999);
}

TEST(SpecialRepayments, CsvKeepsTheDeductionOutOfTilgungThePrintoutPutsItIn) {
  Session s;
  s.session.pageSize = {{4800, 6600}};
  MemoryForm& w = s.Direct(MakeSpecialRepaymentDlg());
  w.Type(special_repayment_ids::kYears[0], "10000");
  w.Press(special_repayment_ids::kCalculate);
  // The cast is unchecked and holds only because the window was opened with
  // MakeSpecialRepaymentDlg.
  const std::string& csv = static_cast<CSpecialRepaymentDlg&>(w.Logic()).CsvLines();
  EXPECT_EQ(csv.rfind("1;249583.33;416.67;1093.75;1510.42;\n", 0), 0u);
  // The residual falls from 244877.92 by 439.08 and by the 10000, yet the repayment column names
  // only the 439.08. Interest is still taken on the full 244877.92, which gives 1071.34.
  EXPECT_NE(csv.find("\n13;234438.84;439.08;1071.34;1510.42;\n"), std::string::npos);

  w.Press(special_repayment_ids::kPrint);
  ASSERT_EQ(s.session.pages.size(), 3u);
  const auto& page = s.session.pages[0];
  // Month 1 is drawn at 765 and each later month 105 lower, so month 13 is at 2025, still on the
  // first page.
  const int month13 = 765 + 12 * 105;
  EXPECT_EQ(TextAt(page, 480, month13), "13");
  EXPECT_EQ(TextAt(page, 1248, month13), "234438.84");
  // 439.08 regular repayment plus the 10000, unlike in the CSV lines.
  EXPECT_EQ(TextAt(page, 2016, month13), "10439.08");
  EXPECT_EQ(TextAt(page, 480, 330), "Zahlungsverlauf Annuitäten- hypothekendarlehen (mit möglichen Sondertilgungen)");
  // Printing neither calculates nor changes the result.
  w.Type(special_repayment_ids::kYears[0], "0");
  w.Press(special_repayment_ids::kPrint);
  EXPECT_EQ(w.Text(special_repayment_ids::kResult), "168472.59");
}

// The last year's special repayment falls due after the last month of the
// term; the field, the CSV's and the printout's last month agree.
TEST(SpecialRepayments, LastYearsAmountIsBookedAfterTheLastMonth) {
  struct Case {
    const char* term;
    int year;
    const char* result;
    const char* csvLast;
    const char* printedRepayment;
  };
  // Year 10 of a ten-year term would fall due in month 121, which does not exist, so the amount is
  // booked in month 120. There the residual drops by 695.06 + 5000, and the printout shows
  // 5695.06. The monthly rate is 100000 * (3.97 + 5.63) / 1200 = 800.00.
  for (const Case& c : {Case{"10", 10, "26024.47", "120;26024.47;695.06;104.94;800.00;\n", "5695.06"},
                        Case{"1", 1, "89266.42", "12;89266.42;486.53;313.47;800.00;\n", "5486.53"}}) {
    SCOPED_TRACE(c.term);
    Session s;
    s.session.pageSize = {{4800, 6600}};
    MemoryForm& w = s.ThroughForm(annuity_ids::kSpecialRepayments, {{annuity_ids::kVolume, "100000"},
                                                                     {annuity_ids::kPayoutRate, "100"},
                                                                     {annuity_ids::kNominalRate, "3.97"},
                                                                     {annuity_ids::kTerm, c.term},
                                                                     {annuity_ids::kRepayment, "5.63"}});
    w.Type(special_repayment_ids::kYears[static_cast<size_t>(c.year - 1)], "5000");
    w.Press(special_repayment_ids::kCalculate);
    EXPECT_EQ(w.Text(special_repayment_ids::kResult), c.result);
    const std::string& csv = static_cast<CSpecialRepaymentDlg&>(w.Logic()).CsvLines();
    // The text ends with a line break, so the search starts one character before it and finds the
    // break that precedes the last line.
    const std::string last = csv.substr(csv.rfind('\n', csv.size() - 2) + 1);
    EXPECT_EQ(last, c.csvLast);

    w.Press(special_repayment_ids::kPrint);
    ASSERT_FALSE(s.session.pages.empty());
    const auto& page = s.session.pages.back();
    const int months = 12 * std::stoi(c.term);
    // Row of the last month on its own page: for 120 months (119 % 50) = 19, so 765 + 19 * 105 =
    // 2760; for 12 months it is 765 + 11 * 105 = 1920.
    const int lastRow = 765 + ((months - 1) % kMonthsPerPage) * 105;
    EXPECT_EQ(TextAt(page, 480, lastRow), std::to_string(months));
    EXPECT_EQ(TextAt(page, 1248, lastRow), c.result);
    EXPECT_EQ(TextAt(page, 2016, lastRow), c.printedRepayment);
  }
}

// Runs a test in a fresh working directory of its own.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    // mkdtemp replaces the six X in place with a unique ending, so the template must be a writable
    // string, and the name is taken from it only after the call.
    std::string tmpl = (fs::temp_directory_path() / "fa3-export-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // The working directory belongs to the whole process, so tests of this fixture must not run at
    // the same time in threads.
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the directory before it is deleted; otherwise the process would be left with a
    // working directory that no longer exists.
    fs::current_path(old_);
    // Gives the owner full rights again, in case a test took them away, since the contents could
    // not be deleted without them.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  fs::path old_, dir_;
};

TEST_F(InTempDir, ExportWritesTheScheduleAndOpensIt) {
  Session s;
  MemoryForm& w = s.Direct(MakeSpecialRepaymentDlg());
  s.session.chosenFile = (dir_ / kScheduleCsvName).string();
  w.Press(special_repayment_ids::kExport);
  // The file dialog proposed the name in the program folder.
  ASSERT_EQ(s.session.fileChoices.size(), 1u);
  EXPECT_TRUE(s.session.fileChoices[0].save);
  // The folder comes from the "start" entry that the Session constructor writes to the store.
  EXPECT_EQ(s.session.fileChoices[0].initialName, "/opt/fa3/Zahlungsverlauf.csv");
  EXPECT_NE(s.session.fileChoices[0].filter.find("*.csv"), std::string::npos);
  const auto bytes = ReadWholeFile((dir_ / kScheduleCsvName).string());
  ASSERT_TRUE(bytes);
  // Compared byte by byte: the file has CRLF line ends, whereas CsvLines has plain line feeds, and
  // the umlaut is the single byte E4 and not UTF-8. The escape ends before the "t" because that is
  // no hex digit.
  const std::string head =
      std::string("Ende Monat;Restschuld;Tilgung;Zinsen;Annuit\xE4t\r\n\r\nGenerated with Finaro.3.1 - ") +
      product::kWebAddress + "\r\n\r\n1;249583.33;416.67;1093.75;1510.42;\r\n";
  EXPECT_EQ(bytes->substr(0, head.size()), head);
  const std::string tail = "\r\n120;184426.27;700.49;809.93;1510.42;\r\n";
  EXPECT_EQ(bytes->substr(bytes->size() - tail.size()), tail);
  EXPECT_EQ(s.session.openedWithDesktop, (std::vector<std::string>{(dir_ / kScheduleCsvName).string()}));
  EXPECT_TRUE(s.session.messages.empty());
}

TEST_F(InTempDir, ExportThatCannotWriteSaysSoAndOpensNothing) {
  // A folder in the file's place cannot be replaced, whoever runs the test.
  fs::create_directory(dir_ / kScheduleCsvName);
  Session s;
  MemoryForm& w = s.Direct(MakeSpecialRepaymentDlg());
  // A name without a folder is looked up in the working directory, which SetUp has set to the
  // fresh one.
  s.session.chosenFile = kScheduleCsvName;
  w.Press(special_repayment_ids::kExport);
  // The known text, then which file and why.
  ASSERT_EQ(s.session.fileProblems.size(), 1u);
  // Equal lists mean that the problem was the only message: for a folder the question about
  // replacing must not come first.
  EXPECT_EQ(s.Messages(), s.session.fileProblems);
  EXPECT_EQ(s.Messages()[0].rfind(std::string(kCsvCannotOpen) + "\n\nDie Datei „Zahlungsverlauf.csv“", 0), 0u);
  EXPECT_NE(s.Messages()[0].find("Ordner"), std::string::npos);
  EXPECT_TRUE(s.session.openedWithDesktop.empty());
  EXPECT_TRUE(fs::is_directory(dir_ / kScheduleCsvName));
}

// A file of the chosen name is replaced only when the user says so; a
// cancelled dialog writes nothing.
TEST_F(InTempDir, ExportAsksBeforeReplacingAFile) {
  const std::string own = "meine eigene Tabelle";
  // The temporary stream is closed at the end of this statement, so the text is on disk before an
  // export looks at the file.
  std::ofstream(dir_ / kScheduleCsvName) << own;
  struct Case {
    std::optional<std::string> chosen;
    Answer answer;
    bool asked, replaced;
  };
  // The cases share one file, so the one that replaces it must come last. In the cancelled case
  // the answer Yes must have no effect, because no question is asked.
  for (const Case& c : {Case{std::nullopt, Answer::Yes, false, false},
                        Case{(dir_ / kScheduleCsvName).string(), Answer::No, true, false},
                        Case{(dir_ / kScheduleCsvName).string(), Answer::Yes, true, true}}) {
    Session s;
    MemoryForm& w = s.Direct(MakeSpecialRepaymentDlg());
    s.session.chosenFile = c.chosen;
    s.session.yesNoAnswer = c.answer;
    w.Press(special_repayment_ids::kExport);
    const auto bytes = ReadWholeFile((dir_ / kScheduleCsvName).string());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes != own, c.replaced) << c.chosen.value_or("-");
    EXPECT_EQ(s.session.openedWithDesktop.size(), c.replaced ? 1u : 0u);
    ASSERT_EQ(s.session.messages.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(s.session.messages[0].text,
                "Die Datei „Zahlungsverlauf.csv“ existiert bereits.\nSoll sie überschrieben werden?");
      EXPECT_EQ(s.session.messages[0].buttons, MessageButtons::YesNo);
    }
  }
  // A new file is written without a question.
  Session s;
  MemoryForm& w = s.Direct(MakeSpecialRepaymentDlg());
  s.session.chosenFile = (dir_ / "neu.csv").string();
  w.Press(special_repayment_ids::kExport);
  EXPECT_TRUE(s.session.messages.empty());
  EXPECT_TRUE(fs::exists(dir_ / "neu.csv"));
}

TEST_F(InTempDir, FailedExportLeavesTheEarlierFile) {
  Session s;
  MemoryForm& w = s.Direct(MakeSpecialRepaymentDlg());
  s.session.chosenFile = kScheduleCsvName;
  // This first export meets no file and so runs without a question; it accounts for the one opened
  // file counted at the end.
  w.Press(special_repayment_ids::kExport);
  const auto before = ReadWholeFile(kScheduleCsvName);
  ASSERT_TRUE(before);
  w.Type(special_repayment_ids::kYears[0], "10000");
  {
    // A file size limit makes the write fail, also for root.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights. A schedule of 120 months is far longer than 100 bytes.
    small.rlim_cur = 100;
    // By default SIGXFSZ ends the process. When it is ignored, the write returns an error instead,
    // which is what the export has to report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    w.Press(special_repayment_ids::kExport);
    // The limit applies to all files the process writes, so it is lifted at once, before a check
    // below can produce output of its own.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
  // The question before replacing, then why the file could not be written.
  ASSERT_EQ(s.Messages().size(), 2u);
  EXPECT_EQ(s.session.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(s.Messages()[1].rfind(kCsvCannotOpen, 0), 0u);
  EXPECT_NE(s.Messages()[1].find("zu groß"), std::string::npos);
  // The earlier file must keep its exact bytes, so a failed write may not have touched or
  // shortened it.
  EXPECT_EQ(ReadWholeFile(kScheduleCsvName), before);
  EXPECT_EQ(s.session.openedWithDesktop.size(), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temporary left
}

// ---- given-annuity tuning --------------------------------------------------------

TEST(AnnuityTuning, ResultsByAnnuity) {
  struct Case {
    const char* annuity;  // nullptr: as opened
    const char* residual;
    const char* term;
    const char* repayment;
  };
  using namespace annuity_tuning_ids;
  // Interest of the first month is 1093.75. Below that the annuity is too small; exactly at it the
  // debt stays at 250000 for good. 2000 repays (2000 - 1093.75) * 12 / 250000 = 4.35 percent a
  // year. The term counts whole months with debt left: 295 / 12 = 24.58 years, and 0 for 300000,
  // which clears the loan in the first month.
  for (const Case& c :
       {Case{nullptr, "184425.74", " 24.58 Jahre", "  2.00"}, Case{"2000", "107377.13", " 15.08 Jahre", "  4.35"},
        Case{"1000", nullptr, kAnnuityNeverRepays, kAnnuityTooSmall},
        Case{"1093.75", "250000.00", kAnnuityNeverRepays, "  0.00"},
        Case{"0", nullptr, kAnnuityNeverRepays, kAnnuityTooSmall},
        Case{"300000", kRepaidText, "  0.00 Jahre", "1434.75"}}) {
    SCOPED_TRACE(c.annuity ? c.annuity : "opened");
    Session s;
    MemoryForm& w = s.ThroughForm(annuity_ids::kTuning);
    if (c.annuity) {
      w.Type(kAnnuity, c.annuity);
      w.Press(kCalculate);
    } else {
      // The field holds the rate rounded up to the cent. That small surplus each month, with
      // interest, lowers the residual after ten years from 184426.27 to 184425.74.
      EXPECT_EQ(w.Text(kAnnuity), "1510.42");
    }
    if (c.residual) {
      EXPECT_EQ(w.Text(kResidual), c.residual);
    }
    EXPECT_EQ(w.Text(kTheoreticalTerm), c.term);
    EXPECT_EQ(w.Text(kInitialRepayment), c.repayment);
    EXPECT_TRUE(w.IsOpen());
  }
}

TEST(AnnuityTuning, RestoreBringsBackTheStoredRate) {
  Session s;
  MemoryForm& w = s.Direct(MakeAnnuityTuningDlg());
  using namespace annuity_tuning_ids;
  w.Type(kAnnuity, "2000");
  w.Press(kCalculate);
  // Calculate is not pressed again, so restoring must bring back the residual as well as the
  // annuity.
  w.Press(kRestore);
  EXPECT_EQ(w.Text(kAnnuity), "1510.42");
  EXPECT_EQ(w.Text(kResidual), "184425.74");
}

// Loops that would not end, or only after ages, end with a text.
TEST(AnnuityTuning, TheoreticalTermAlwaysEnds) {
  struct Case {
    const char* volume;
    const char* nominal;
    const char* annuity;
    const char* term;
    const char* repayment;
  };
  using namespace annuity_tuning_ids;
  // Neighbouring doubles near 10000000 are about 1.9e-9 apart, so taking off 1e-10 changes nothing
  // and the debt never falls. An annuity of 1093.7500001 repays almost nothing at first, but the
  // repayment grows with the saved interest and ends the loan after roughly 5300 months. A volume
  // of 0 needs no months, yet a repayment in percent of it cannot be formed.
  for (const Case& c : {
           Case{"10000000", "0", "0.0000000001", kAnnuityNeverRepays, "  0.00"},  // lost in rounding
           Case{"250000", "0", "1", kRepaymentTooLongText, "  0.00"},             // 250000 months
           Case{"250000", "5.25", "1093.7500001", nullptr, "  0.00"},             // long, but it ends
           Case{"0", "5.25", "100", "  0.00 Jahre", kNoVolume},
           Case{"-5000", "5.25", "100", kNoVolume, kNoVolume},
           Case{"1e308", "1e300", "100", kAnnuityNeverRepays, kNotComputable},
       }) {
    SCOPED_TRACE(std::string(c.volume) + " " + c.nominal + " " + c.annuity);
    Session s;
    Stored figures;
    figures.volume = c.volume;
    figures.nominal = c.nominal;
    MemoryForm& w = s.Direct(MakeAnnuityTuningDlg(), figures);
    w.Type(kAnnuity, c.annuity);
    w.Press(kCalculate);
    // Where no term is given, only the unit is looked for: the result must be a number of years,
    // whatever its value.
    const std::string term = c.term ? c.term : " Jahre";
    EXPECT_NE(w.Text(kTheoreticalTerm).find(term), std::string::npos) << w.Text(kTheoreticalTerm);
    EXPECT_EQ(w.Text(kInitialRepayment), c.repayment);
  }
}

// ---- statistics --------------------------------------------------------

TEST(LoanStatistics, FirstRunFiguresAndBars) {
  Session s;
  MemoryForm& w = s.ThroughForm(annuity_ids::kStatistics);
  using namespace loan_statistics_ids;
  // 120 rates of 1510.4166666667 make 181250.00; 250000 - 184426.27 = 65573.73 is repaid, and the
  // ratio of the two is 2.76. The term is 295 / 12 = 24.5833 years.
  EXPECT_EQ(w.Text(kSumOfRates), "181250.00");
  EXPECT_EQ(w.Text(kRepaidVolume), "65573.73");
  EXPECT_EQ(w.Text(kRatio), "  2.76");
  EXPECT_EQ(w.Text(kTheoreticalTerm), "ca. 24.5833");
  EXPECT_EQ(w.Text(kMessageLine), "");
  const auto rects = Rects(w.PaintedOps(kChart));
  ASSERT_EQ(rects.size(), 3u);
  // Bars are scaled to the largest amount, here the volume with 500, and cut to whole units: the
  // sum of the rates gives 181250 / 250000 * 500 = 362.5, so 362, and the residual 368.85, so 368.
  EXPECT_EQ(rects[0].right, 362);
  EXPECT_EQ(rects[0].color, (Color{255, 0, 0}));
  EXPECT_EQ(rects[1].right, 500);
  EXPECT_EQ(rects[1].color, (Color{0, 255, 0}));
  EXPECT_EQ(rects[2].right, 368);
  EXPECT_EQ(rects[2].color, kBlue);
  for (const auto& r : rects) EXPECT_EQ(r.left, 1);
  EXPECT_EQ(rects[2].top, 100);
  EXPECT_EQ(rects[2].bottom, 140);
}

TEST(LoanStatistics, BarsStayInsideTheChart) {
  struct Case {
    std::vector<std::pair<int, std::string>> inputs;
    std::vector<int> rights;  // red, green, blue; bars not drawn are left out
    const char* message;
  };
  using namespace annuity_ids;
  // In the first case the rate is 100000 * 12 / 1200 = 1000, with the form's own repayment of 2
  // percent. Its 300 rates add up to 300000 and take the full 500, and the volume gets 100000 /
  // 300000 * 500 = 166.
  for (const Case& c : {
           // Repaid early: the sum of the rates is the longer bar, no residual bar.
           Case{{{kVolume, "100000"}, {kPayoutRate, "100"}, {kNominalRate, "10"}, {kTerm, "25"}},
                {500, 166},
                kResidualBarInvalid},
           // A volume typed as 0 is computed as 100000 but reaches the window as 0.
           Case{{{kVolume, "0"}}, {500, 500}, kBarsOutOfScale},
       }) {
    Session s;
    MemoryForm& w = s.ThroughForm(kStatistics, c.inputs);
    std::vector<int> rights;
    for (const auto& r : Rects(w.PaintedOps(loan_statistics_ids::kChart))) {
      EXPECT_GE(r.right, 1);
      EXPECT_LE(r.right, kFullBar);
      rights.push_back(r.right);
    }
    EXPECT_EQ(rights, c.rights);
    EXPECT_EQ(w.Text(loan_statistics_ids::kMessageLine), c.message);
  }
}

TEST(LoanStatistics, UndefinedFiguresAreNamed) {
  struct Case {
    Stored figures;
    const char* ratio;
    const char* term;
    size_t bars;
    const char* message;
  };
  using namespace loan_statistics_ids;
  Stored noRepayment;  // initial repayment 0: the rate equals the first month's interest
  // Direct calculates nothing, so rate and residual are set by hand to match: 250000 * 5.25 / 1200
  // = 1093.75 is pure interest, and the debt stays at 250000. With nothing repaid the ratio would
  // divide by zero.
  noRepayment.repayment = "0";
  noRepayment.rate = "1093.7500000000";
  noRepayment.residual = "250000.00";
  Stored lostInRounding;
  lostInRounding.volume = "10000000";
  lostInRounding.nominal = "0";
  lostInRounding.rate = "0.0000000001";
  lostInRounding.residual = "10000000.00";
  Stored tooLong;
  tooLong.nominal = "0";
  tooLong.rate = "1.0000000000";
  // Without interest, 120 rates of 1 take 250000 down to 249880.
  tooLong.residual = "249880.00";
  Stored nothing;  // volume 0 and term 0: nothing to scale against
  nothing.volume = "0";
  nothing.term = "0";
  // Bars shorter than one unit are left out: the rates add up to 120, and 120 / 250000 * 500 =
  // 0.24, which leaves volume and residual. Where the ratio is nullptr it is not checked.
  for (const Case& c : {Case{noRepayment, kRatioUndefined, kRateNeverRepays, 3, ""},
                        Case{lostInRounding, kRatioUndefined, kRateNeverRepays, 2, ""},
                        Case{tooLong, nullptr, kRepaymentTooLongText, 2, ""},
                        Case{nothing, nullptr, "ca. 0.0000", 1, kBarsOutOfScale}}) {
    SCOPED_TRACE(c.figures.volume + " " + c.figures.rate);
    Session s;
    MemoryForm& w = s.Direct(MakeLoanStatisticsDlg(), c.figures);
    if (c.ratio) {
      EXPECT_EQ(w.Text(kRatio), c.ratio);
    }
    EXPECT_EQ(w.Text(kTheoreticalTerm), c.term);
    const auto rects = Rects(w.PaintedOps(kChart));
    EXPECT_EQ(rects.size(), c.bars);
    for (const auto& r : rects) EXPECT_LE(r.right, kFullBar);
    EXPECT_EQ(w.Text(kMessageLine), c.message);
  }
}

}  // namespace
}  // namespace fa3
