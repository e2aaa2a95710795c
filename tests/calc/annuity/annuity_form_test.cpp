/*
 * Runs the annuity form without a window: the tests type texts, press buttons and compare the
 * fields with the settings, the document and the message boxes. What the form shows on opening
 * comes from the document and the settings, so both are filled before it is opened. A calculation
 * reads the fields, writes results back to them and passes the inputs on to settings and document,
 * while saving takes typed inputs to the document alone. Each test builds its own store, document
 * and session, and state passes between two forms only where a test hands over a store or encoded
 * bytes.
 */
#include <gtest/gtest.h>

#include "app/calc_file.h"
#include "app/document_classes.h"
#include "app/shell_keys.h"
#include "calc/annuity/annuity_form.h"
#include "forms/memory_form.h"

namespace fa3 {
namespace {

using namespace annuity_ids;

// The order of the members matters: the session is constructed from the store and the document, so
// both must be declared before it.
struct Annuity {
  MemorySettingsStore store;
  CalcDocument doc{*FindDocumentClass("CFa3Doc")};
  HeadlessSession session{store, doc};
  MemoryForm* form = nullptr;
  explicit Annuity(const char* currency = "Euro") {
    store.WriteText("Waehrung", "Name", currency);
    store.WriteText("dir", "start", "/opt/fa3");
  }
  // Opening is a step of its own, so that a test can first put texts into the store or the
  // document. The form pointer is null until then.
  MemoryForm& Open() {
    form = &session.Open(MakeAnnuityForm());
    return *form;
  }
};

TEST(AnnuityForm, FirstRunShowsDefaultsAndCalculates) {
  Annuity a;
  MemoryForm& f = a.Open();
  EXPECT_EQ(f.Text(kVolume), "250000");
  EXPECT_EQ(f.Text(kPayoutRate), "90.0");
  EXPECT_EQ(f.Text(kNominalRate), "5.25");
  EXPECT_EQ(f.Text(kTerm), "10");
  EXPECT_EQ(f.Text(kRepayment), "2.0");
  EXPECT_EQ(f.Text(kPaymentMode), "monatlich");
  EXPECT_EQ(f.Text(kCurrency), "Euro");
  EXPECT_EQ(f.Text(kHelpPane), "/opt/fa3/htmlframes/a.htm");
  EXPECT_EQ(f.Text(kRate), "");  // opening does not calculate
  EXPECT_FALSE(a.doc.IsModified());

  ASSERT_TRUE(f.Press(kCalculate));
  // The monthly rate is a twelfth of interest plus repayment on the full loan, not on the 90 %
  // paid out: 250000 · (5.25 + 2.0) % / 12 = 1510.4167.
  EXPECT_EQ(f.Text(kRate), "1510.42");
  EXPECT_EQ(f.Text(kResidual), "184426.27");
  EXPECT_EQ(f.Text(kEffective), "7.01");
  EXPECT_EQ(f.Text(kPlausibility), "OK");
  // The settings keep the rate with ten decimals although the field shows two. The remaining debt
  // is stored as it is shown.
  EXPECT_EQ(a.store.ReadText("annudat", "rate"), "1510.4166666667");
  EXPECT_EQ(a.store.ReadText("annudat", "restschuld"), "184426.27");
  EXPECT_EQ(a.store.ReadText("annudat", "ezins"), "7.01");
  EXPECT_EQ(a.doc.Text("m_strVolume"), "250000");
  EXPECT_EQ(a.doc.Text("m_strCurrency"), "Euro");
  EXPECT_TRUE(a.doc.IsModified());
  EXPECT_TRUE(a.session.messages.empty());
}

TEST(AnnuityForm, CommaIsStoredAsFullStopWhileTheFieldKeepsIt) {
  Annuity a;
  MemoryForm& f = a.Open();
  f.Type(kVolume, "250000,50");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kVolume), "250000,50");
  EXPECT_EQ(a.store.ReadText("annudat", "kreditbetrag"), "250000.50");
  EXPECT_EQ(a.doc.Text("m_strVolume"), "250000.50");
  EXPECT_EQ(f.Text(kRate), "1510.42");

  // The next new form starts from the stored text.
  CalcDocument doc2(*FindDocumentClass("CFa3Doc"));
  // The second document is empty and only the store is shared, so the volume shown can have come
  // from the settings alone.
  HeadlessSession second(a.store, doc2);
  EXPECT_EQ(second.Open(MakeAnnuityForm()).Text(kVolume), "250000.50");
}

// A German number with grouping is the loan the user meant, stored plainly.
TEST(AnnuityForm, GroupedGermanNumbersAreReadAsMeant) {
  struct Case {
    const char* volume;
    const char* stored;
    const char* rate;
  };
  // The rates show how each text was read: 1000.50 · 7.25 % / 12 gives 6.04, where a full stop
  // taken as the decimal sign would give about a cent. That result is expected with two leading
  // blanks, which fill it to six characters.
  for (const Case& c : {Case{"250.000,00", "250000.00", "1510.42"}, Case{"1.000,50", "1000.50", "  6.04"},
                        Case{"1.000.000", "1000000", "6041.67"}, Case{"250000,50", "250000.50", "1510.42"}}) {
    Annuity a;
    MemoryForm& f = a.Open();
    f.Type(kVolume, c.volume);
    f.Press(kCalculate);
    EXPECT_EQ(f.Text(kRate), c.rate) << c.volume;
    EXPECT_EQ(f.Text(kPlausibility), "OK") << c.volume;
    EXPECT_EQ(a.store.ReadText("annudat", "kreditbetrag"), c.stored) << c.volume;
    EXPECT_EQ(f.Text(kVolume), c.volume);
  }
}

// Saving takes the typed inputs as they stand, without calculating: a
// reopened file shows them, and the settings keep the last calculation's.
TEST(AnnuityForm, TypedInputsAreSavedWithoutACalculation) {
  Annuity a;
  MemoryForm& f = a.Open();
  f.Type(kVolume, "123.456,00");
  f.Type(1006, "4,5");
  EXPECT_TRUE(a.doc.IsModified());
  // Calls the hook directly, so the checks below see what it alone does to the document, with no
  // file written.
  f.Logic().BeforeSave(f);
  EXPECT_EQ(a.doc.Text("m_strVolume"), "123456.00");
  EXPECT_EQ(a.doc.Text("m_strNominalRate"), "4.5");
  EXPECT_EQ(a.doc.Text("m_strTerm"), "");  // not typed: as the document held it
  EXPECT_EQ(f.Text(kRate), "");            // nothing calculated
  EXPECT_EQ(a.store.ReadText("annudat", "kreditbetrag"), "");
  // std::get throws if encoding returned something other than the bytes, which fails the test
  // here.
  const auto bytes = std::get<std::string>(EncodeDocument(a.doc));

  Annuity reopened;
  // Decoding returns a value that tests false on success, hence the negated check. The reopened
  // form has a store of its own, so its inputs can only come from the bytes.
  ASSERT_FALSE(DecodeDocument(bytes, reopened.doc));
  MemoryForm& g = reopened.Open();
  EXPECT_EQ(g.Text(kVolume), "123456.00");
  EXPECT_EQ(g.Text(1006), "4.5");
  g.Press(kCalculate);
  // The two forms hold the same loan in different spelling, "123.456,00" here and "123456.00" in
  // the reopened one, and must arrive at the same rate.
  f.Press(kCalculate);
  EXPECT_EQ(g.Text(kRate), f.Text(kRate));

  // After a calculation nothing is left to take: the file is the calculation's.
  f.Logic().BeforeSave(f);
  EXPECT_EQ(std::get<std::string>(EncodeDocument(a.doc)), std::get<std::string>(EncodeDocument(reopened.doc)));
}

// Years with a fraction are not cut to whole years unseen: the box says so and nothing is calculated.
TEST(AnnuityForm, TermWithAFractionIsRefusedWithAMessage) {
  Annuity a;
  MemoryForm& f = a.Open();
  // This first calculation stores the term 10, which gives the refused one below something it must
  // leave unchanged.
  f.Press(kCalculate);
  // Typed, the field refuses the fraction at once; a file or a stored value can still bring one.
  f.Type(kTerm, "10,5");
  EXPECT_EQ(f.Text(kTerm), "10");
  EXPECT_NE(a.session.announcements.back().find("nur ganze Zahlen: „10,5“"), std::string::npos);
  // SetText puts the text into the field without the check that Type makes, which is how the
  // fraction gets as far as the calculation.
  f.SetText(kTerm, "10,5");
  f.Press(kCalculate);
  ASSERT_EQ(a.session.messages.size(), 1u);
  EXPECT_EQ(a.session.messages[0].text,
            "Fehlerhafte Eingabe! Bitte geben Sie bei „Laufzeit in Jahren“ eine ganze Zahl ein (nicht „10,5“).");
  EXPECT_EQ(a.store.ReadText("annudat", "fschreibung"), "10");  // the last calculation's
  f.Type(kTerm, "12");
  f.Press(kCalculate);
  // The count is still one because the valid term adds no further box.
  EXPECT_EQ(a.session.messages.size(), 1u);
  EXPECT_EQ(a.store.ReadText("annudat", "fschreibung"), "12");
}

TEST(AnnuityForm, SubstituteShownWhileTheTypedTextIsStored) {
  Annuity a;
  MemoryForm& f = a.Open();
  f.Type(kTerm, "30");
  f.Press(kCalculate);
  EXPECT_EQ(f.Text(kTerm), "10");
  EXPECT_EQ(f.Text(kPlausibility),
            "Berechnung ungültig!\r\nLaufzeit zu groß -> > 25 Jahre\r\nFinaro setzt den Wert auf 10 Jahre");
  // The settings receive the text as typed, while the field already shows the 10 that was
  // calculated with. The next press reads that 10 from the field, so it is stored and the
  // complaint gives way to OK.
  EXPECT_EQ(a.store.ReadText("annudat", "fschreibung"), "30");
  f.Press(kCalculate);
  EXPECT_EQ(a.store.ReadText("annudat", "fschreibung"), "10");
  EXPECT_EQ(f.Text(kPlausibility), "OK");
}

TEST(AnnuityForm, BadCharactersCostOneBoxEachAndTheCalculationGoesOn) {
  Annuity a;
  MemoryForm& f = a.Open();
  f.Type(kVolume, "25000x");
  f.Press(kCalculate);
  ASSERT_EQ(a.session.messages.size(), 1u);
  EXPECT_EQ(a.session.messages[0].text, "Fehlerhafte Eingabe!");
  // The digits before the bad character still count: 25000 · 7.25 % / 12 = 151.04.
  EXPECT_EQ(f.Text(kRate), "151.04");
  f.Type(kPayoutRate, "-90");
  f.Type(kNominalRate, "a");
  f.Press(kCalculate);
  // One box from the first press and three from the second, since the volume still holds "25000x"
  // beside the two new bad texts.
  EXPECT_EQ(a.session.messages.size(), 4u);
}

// A typed input is a change that closing must not drop; the document takes
// the inputs only with a calculation (or the save that runs one).
TEST(AnnuityForm, TypingAnInputOrTheNotesMarksModified) {
  Annuity a;
  MemoryForm& f = a.Open();
  f.Type(kVolume, "1000");
  EXPECT_TRUE(a.doc.IsModified());
  EXPECT_EQ(a.doc.Text("m_strVolume"), "");
  f.Type(kNotes, "Angebot Sparkasse");
  EXPECT_TRUE(a.doc.IsModified());
  // Unlike the inputs, the notes reach the document as they are typed, with no calculation or save
  // in between.
  EXPECT_EQ(a.doc.Text("m_strNotes"), "Angebot Sparkasse");
}

TEST(AnnuityForm, OpenedDocumentWinsOverSettingsAndActiveCurrency) {
  // The three sources are made to disagree, so that each field shows which one it was filled from:
  // the settings hold a volume of 1 and the active currency is US Dollar, while the document has
  // its own texts for both.
  Annuity a("US Dollar");
  a.store.WriteText("annudat", "kreditbetrag", "1");
  a.doc.SetText("m_strVolume", "300000");
  a.doc.SetText("m_strCurrency", "Deutsche Mark");
  a.doc.SetText("m_strNotes", "alt");
  MemoryForm& f = a.Open();
  EXPECT_EQ(f.Text(kVolume), "300000");
  EXPECT_EQ(f.Text(kCurrency), "Deutsche Mark");
  EXPECT_EQ(f.Text(kNotes), "alt");
}

TEST(AnnuityForm, HelpButtonsShowTheirTexts) {
  Annuity a;
  MemoryForm& f = a.Open();
  for (const int id : {kHelpVolume, kHelpPayoutRate, kHelpNominalRate, kHelpTerm, kHelpRepayment, kHelpNotes})
    f.Press(id);
  // The boxes arrive in the order of the presses, so index 3 below is the text for the term.
  // Reading help must leave the document unmodified.
  ASSERT_EQ(a.session.messages.size(), 6u);
  EXPECT_EQ(a.session.messages[0].text,
            "Annuitätendarlehen müssen nicht zwangsläufig\nzu 100 % ausgezahlt werden. Tragen Sie hier\n"
            "bitte den Brutto - Kreditbetrag ein.\n\n");
  EXPECT_TRUE(a.session.messages[3].text.starts_with("Tragen Sie hier bitte die Laufzeit des\nDarlehens ein.\n"));
  for (const auto& m : a.session.messages) EXPECT_EQ(m.icon, MessageIcon::Exclamation);
  EXPECT_FALSE(a.doc.IsModified());
}

TEST(AnnuityForm, ShortReportRunsTheCalculationAndDrawsOnePage) {
  Annuity a;
  a.session.pageSize = {{4800, 6600}};
  MemoryForm& f = a.Open();
  f.Type(kVolume, "250000x");
  f.Press(kPrintReport);
  // Once for the button, once for the page.
  EXPECT_EQ(a.session.messages.size(), 2u);
  ASSERT_EQ(a.session.pages.size(), 1u);
  const auto& ops = a.session.pages[0];
  EXPECT_EQ(ops[0].text, "Konditionen eines Annuitäten- hypothekenkredites");
  // The rule has one hyphen for each of the title's 48 characters. The title is 49 bytes long in
  // UTF-8, because "ä" takes two, so a length taken in bytes would fail here.
  EXPECT_EQ(ops[1].text, std::string(48, '-'));
  // Finds the first drawn text that matches as a whole, or returns null, so each use is preceded
  // by an assertion that stops the test before the pointer is followed.
  auto find = [&](const std::string& text) -> const DrawOp* {
    for (const auto& op : ops)
      if (op.text == text) return &op;
    return nullptr;
  };
  ASSERT_TRUE(find("Monatliche Rate:"));
  EXPECT_EQ(find("Monatliche Rate:")->y, 2200);
  // The report prints the volume as it was typed, bad character included, not the number used for
  // the calculation.
  ASSERT_TRUE(find("250000x"));
  EXPECT_EQ(find("250000x")->x, 2400);
  ASSERT_TRUE(find("Grundlage der Kreditanalyse:"));
  EXPECT_EQ(find("Grundlage der Kreditanalyse:")->y, 3300);
  ASSERT_TRUE(find("Für die Richtigkeit der Berechnung kann keine"));
  // Fourteen line steps of 110 below the heading at 3300, so 4840. A line added or removed between
  // the two moves this text and fails the test.
  EXPECT_EQ(find("Für die Richtigkeit der Berechnung kann keine")->y, 3300 + 14 * 110);
}

}  // namespace
}  // namespace fa3
