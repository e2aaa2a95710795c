/*
 * Drives the instalment credit form without a window: texts are typed, buttons pressed, and the
 * fields, the settings store, the document and the message boxes are compared with what should
 * come out. Each Type1 brings its own store, document and session, so a case starts from the
 * defaults unless the test fills the store or the document first, which has to happen before
 * Open(). Expected figures are either fixed texts or come from CreditType1Rate, called directly
 * with the same numbers. Calculate writes to the field, the store and the document, so the tests
 * look at all three.
 */
#include <cmath>
#include <cstdio>

#include "calc/credit/credit_type1_engine.h"
#include "calc/credit/credit_type1_form.h"
#include "calc/credit/variable_rate_dialog.h"
#include "common/product.h"
#include "tests/calc/credit/credit_test_support.h"

namespace fa3 {
namespace {

using namespace credit_type1_ids;

// The plausibility field is compared with these texts as a whole, so wording, line ends and the
// closing SupportLine() all have to match. The adjacent literals are joined first, then the line
// is appended.
const std::string kAmountMessage =
    "Kreditvolumen größer 100000 [Währungseinheiten]\r\nFinaro läßt keine Ratenkredite dieser Größenordnung "
    "zu.\r\nKontaktieren Sie das Finaro Team, falls Sie ein\r\ngrößeres Volumen für diese Berechnung benötigen." +
    SupportLine();
const std::string kTermMessage =
    "Laufzeit größer 10 Jahre [120 Monate]\r\nFinaro läßt keine Ratenkredite größerer Laufzeiten "
    "zu.\r\nKontaktieren Sie das Finaro Team, falls Sie eine\r\nlängerfristige Lösung benötigen." +
    SupportLine();
const std::string kRateMessage =
    "Der Nominalzisn p.a. ist größer 15.0 %\r\nFinaro läßt keine Ratenkredite dieser Zinslast zu.\r\nKontaktieren "
    "Sie das Finaro Team, falls Sie eine\r\nweitergehende Lösung benötigen." +
    SupportLine();

struct Type1 : Calculator {
  Type1() : Calculator("CFADoc2", MakeCreditType1Form) {}
};

TEST(CreditType1, FirstRunShowsDefaultsAndCalculates) {
  Type1 c;
  MemoryForm& f = c.Open();
  EXPECT_EQ(f.Text(kVolume), "15000");
  EXPECT_EQ(f.Text(kAnnualRate), "5.2");
  EXPECT_EQ(f.Text(kTerm), "36");
  EXPECT_EQ(f.Text(kPaymentMode), "monatlich");
  EXPECT_EQ(f.Text(kCurrency), "Euro");
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/b.htm");
  EXPECT_FALSE(c.doc.IsModified());

  ASSERT_TRUE(f.Press(kCalculate));
  // 450.10 follows from the twelfth root of the yearly factor: 1.052^(1/12) - 1 = 0.0042334 a
  // month, times 15000, divided by 1 - 1.052^-3 = 0.14108. Dividing 5.2 % by twelve instead would
  // give 450.91, so this figure tells the two methods apart.
  EXPECT_EQ(f.Text(kRate), "450.10");
  EXPECT_EQ(f.Text(kPlausibility), "OK!");
  EXPECT_EQ(c.store.ReadText("rkredit1", "kreditbetrag"), "15000");
  EXPECT_EQ(c.store.ReadText("rkredit1", "jnominal"), "5.2");
  EXPECT_EQ(c.store.ReadText("rkredit1", "laufzeit"), "36");
  EXPECT_EQ(c.store.ReadText("rkredit1", "ergebnis"), "450.10");
  EXPECT_EQ(c.doc.Text("m_strCreditVolume"), "15000");
  EXPECT_EQ(c.doc.Text("m_strCurrency"), "Euro");
  EXPECT_TRUE(c.doc.IsModified());
  EXPECT_TRUE(c.session.messages.empty());
}

// The limits are tested in the order volume, term, rate; the last one that
// holds is what remains, and the rate is stored all the same.
TEST(CreditType1, TheLastLimitThatHoldsWins) {
  struct Case {
    const char *volume, *rate, *term, *shown, *message;
  };
  const std::string ok = "OK!";
  // The limits themselves are still allowed: 100000, 120 months and 15.0 % pass, and a cent, a
  // month or 0.01 more does not. The row with 16 % and 121 months breaks two limits and must show
  // the later one, the rate.
  const Case cases[] = {
      {"100000", "5.2", "36", "3000.68", "OK!"}, {"100000.01", "5.2", "36", "?", "amount"},
      {"15000", "5.2", "121", "?", "term"},      {"15000", "16", "121", "?", "rate"},
      {"200000", "15.0", "120", "?", "amount"},  {"15000", "15.01", "36", "?", "rate"},
  };
  for (const auto& k : cases) {
    Type1 c;
    MemoryForm& f = c.Open();
    f.Type(kVolume, k.volume);
    f.Type(kAnnualRate, k.rate);
    f.Type(kTerm, k.term);
    f.Press(kCalculate);
    const std::string m = k.message;
    const std::string expected = m == "amount" ? kAmountMessage
                                 : m == "term" ? kTermMessage
                                 : m == "rate" ? kRateMessage
                                               : ok;
    EXPECT_EQ(f.Text(kPlausibility), expected) << k.volume << " " << k.rate << " " << k.term;
    EXPECT_EQ(f.Text(kRate), k.shown) << k.volume;
    // The field may show "?", yet the store has to hold the figure, so the expected text is
    // calculated here from the same inputs. With 100000.01 the field reads "?" and the store about
    // 3000.68.
    const double rate = CreditType1Rate(std::stod(k.volume), std::stod(k.rate), std::stoi(k.term));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%6.2f", rate);
    EXPECT_EQ(c.store.ReadText("rkredit1", "ergebnis"), buffer) << k.volume;
    EXPECT_EQ(c.doc.Text("m_strCreditVolume"), k.volume);
  }
}

TEST(CreditType1, ReadsTheFirstCommaAndGoesOnAfterBadCharacters) {
  Type1 c;
  MemoryForm& f = c.Open();
  f.Type(kVolume, "15000,50");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kVolume), "15000,50");
  EXPECT_EQ(c.store.ReadText("rkredit1", "kreditbetrag"), "15000.50");
  // The half unit counts: 15000.50 gives 450.12 where 15000 gives 450.10, so a reader that stopped
  // at the comma would be noticed here.
  EXPECT_EQ(f.Text(kRate), FormatResult("%6.2f", CreditType1Rate(15000.5, 5.2, 36)));

  // Two commas make no number in either form: named, and nothing is calculated.
  f.Type(kVolume, "1,000,50");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kPlausibility),
            "Fehlerhafte Eingabe! Bitte geben Sie bei „Kreditvolumen“ eine Zahl ein, etwa 1.234,56 oder 1234.56 "
            "(nicht „1,000,50“).");
  // The refused text leaves the earlier calculation standing, in the document as well as in the
  // rate field.
  EXPECT_EQ(c.doc.Text("m_strCreditVolume"), "15000.50");
  EXPECT_EQ(f.Text(kRate), FormatResult("%6.2f", CreditType1Rate(15000.5, 5.2, 36)));

  f.Type(kVolume, "15000x");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kPlausibility), "Fehlerhafte Eingabe >>ungültige Daten<<");
  // Here the digits before the x are used: the rate goes from 450.12 back to the 450.10 of 15000,
  // although the field reports the bad input. The report stays in the form and opens no message
  // box.
  EXPECT_EQ(f.Text(kRate), "450.10");
  EXPECT_TRUE(c.session.messages.empty());
}

// A term or a rate of 0 divides by zero; the field and the stored result say so.
TEST(CreditType1, DivisionByZeroShowsAText) {
  // The first element names std::pair because the list's type is deduced from it; the others
  // convert to it. A rate of 1e-300 is not 0, but added to 1 it vanishes in a double, so the
  // monthly factor is exactly 1 and the case ends like a rate of 0. Two empty fields end there
  // too.
  for (const auto& [rate, term] : {std::pair{"0", "36"}, {"5.2", "0"}, {"", ""}, {"1e-300", "36"}}) {
    Type1 c;
    MemoryForm& f = c.Open();
    f.Type(kAnnualRate, rate);
    f.Type(kTerm, term);
    f.Press(kCalculate);
    EXPECT_EQ(f.Text(kRate), kNotComputable) << rate << " " << term;
    EXPECT_EQ(c.store.ReadText("rkredit1", "ergebnis"), kNotComputable);
  }
}

TEST(CreditType1, OpensFromTheDocumentBeforeTheStore) {
  Type1 c;
  c.store.WriteText("rkredit1", "kreditbetrag", "9000");
  c.store.WriteText("rkredit1", "laufzeit", "24");
  // Three sources are told apart: the volume is in both places and the document wins, the term is
  // only in the store, and the rate is in neither and falls back to the default.
  c.doc.SetText("m_strCreditVolume", "12000");
  c.doc.SetText("m_strCurrency", "DM");
  c.doc.SetText("m_strNotes", "Bank A");
  MemoryForm& f = c.Open();
  EXPECT_EQ(f.Text(kVolume), "12000");
  EXPECT_EQ(f.Text(kTerm), "24");
  EXPECT_EQ(f.Text(kAnnualRate), "5.2");
  EXPECT_EQ(f.Text(kCurrency), "DM");
  EXPECT_EQ(f.Text(kNotes), "Bank A");
  f.Type(kNotes, "Bank B");
  // Notes reach the document as they are typed, without Calculate, and mark it modified.
  EXPECT_EQ(c.doc.Text("m_strNotes"), "Bank B");
  EXPECT_TRUE(c.doc.IsModified());
}

TEST(CreditType1, BalloonIsNotSupported) {
  Type1 c;
  MemoryForm& f = c.Open();
  f.Press(kBalloon);
  ASSERT_EQ(c.session.messages.size(), 1u);
  EXPECT_EQ(c.session.messages[0].text,
            "Ballon - Finanzierungen werden in dieser Release leider noch nicht unterstützt.");
  EXPECT_EQ(c.session.messages[0].icon, MessageIcon::Stop);
  EXPECT_EQ(f.Text(kRate), "");
}

// "Ja" opens the web site and the offer stays; "Nein" closes it.
TEST(CreditType1, VariableRateOfferCalculatesFirstAndStaysOpenOnYes) {
  Type1 c;
  MemoryForm& f = c.Open();
  int step = 0;
  // Pressing the button opens a dialog, so the rest of the conversation has to be prepared before
  // the press. The session calls this once per step: the first answers Ja and finds the dialog
  // still open, the second closes it with Nein. The final count of 2 proves that both ran and that
  // no further step was asked for.
  c.session.runNextStep = [&] {
    MemoryForm* top = c.session.Top();
    switch (step++) {
      case 0:
        EXPECT_EQ(top->Table().title, "Ratenkredit Typ 1 mit variablem Zins und Tilgung");
        EXPECT_NE(top->Text(variable_rate_ids::kOffer).find(product::kWebAddress), std::string::npos);
        top->Press(variable_rate_ids::kYes);
        EXPECT_TRUE(top->IsOpen());
        return true;
      case 1:
        top->Press(variable_rate_ids::kNo);
        EXPECT_FALSE(top->IsOpen());
        return true;
    }
    return false;
  };
  f.Press(kVariableRate);
  EXPECT_EQ(step, 2);
  EXPECT_EQ(f.Text(kRate), "450.10");
  ASSERT_EQ(c.session.openedWithDesktop.size(), 1u);
  EXPECT_EQ(c.session.openedWithDesktop[0], product::kWebAddress);
  EXPECT_EQ(VariableRateDlgSpec().Find(variable_rate_ids::kYes)->label, "Ja");
  EXPECT_EQ(VariableRateDlgSpec().Find(variable_rate_ids::kNo)->label, "Nein");
}

TEST(CreditType1, ReportCalculatesAndPrintsOnePage) {
  Type1 c;
  // Calculate is not pressed here, so 450.10 can stand on the page only if printing calculates.
  ExpectOnPage(c.PrintedReport(),
               {"Konditionen eines Ratenkredites (Typ 1)", std::string(48, '-'),
                "Jahresnominalzins in %:", "Monatliche Rate:", "450.10",
                "Grundlage des Ratenkredites (Typ1):", "Exakte Anwendung des monatlichen Aufzinsungsfaktors."});
}

}  // namespace
}  // namespace fa3
