/*
 * Runs the input checks on a form held in memory and looks at where each check kind reports: in
 * the message field 1014 or as a message of the session. ReadCheckedFields judges several fields
 * and returns their texts, while ReportFraction looks for fractions in whole-number fields. Each
 * Fixture starts with no messages, but they add up over the runs made on it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/document_classes.h"
#include "forms/document.h"
#include "forms/input_check.h"
#include "forms/memory_form.h"
#include "forms/settings_store.h"

namespace fa3 {
namespace {

// Three input fields and a message field, enough for every check kind.
class ThreeFields : public FormLogic {
 public:
  // The table is static because callers get a reference to it, which must outlive the call. The
  // label "b" of 1005 is quoted in the fraction message.
  const FormSpec& Table() const override {
    static const FormSpec table{"test",
                                "Test",
                                1,
                                100,
                                100,
                                {{1004, ControlKind::Edit, "a", {}, 0, {}},
                                 {1005, ControlKind::Edit, "b", {}, 0, {}},
                                 {1006, ControlKind::Edit, "c", {}, 0, {}},
                                 {1014, ControlKind::Result, "Plausibilität:", {}, kReadOnly, {}}}};
    return table;
  }
};

// The order of the members matters: session is built from store and doc, and form refers to what
// session opened. Members are built from top to bottom and destroyed in reverse.
struct Fixture {
  MemorySettingsStore store;
  CalcDocument doc{*FindDocumentClass("CFADoc14")};
  HeadlessSession session{store, doc};
  MemoryForm& form = session.Open(std::make_unique<ThreeFields>());
  // Fills the three inputs and leaves 1014 alone, so a test can see whether the check wrote there.
  // The returned texts follow the order of ids.
  std::vector<std::string> Run(CheckKind kind, std::array<const char*, 3> texts) {
    form.SetText(1004, texts[0]);
    form.SetText(1005, texts[1]);
    form.SetText(1006, texts[2]);
    constexpr std::array<int, 3> ids = {1004, 1005, 1006};
    return ReadCheckedFields(form, kind, ids);
  }
};

TEST(InputCheck, StatusLineKeepsTheFirstBadVerdict) {
  Fixture f;
  // The good fields after "x1" do not clear its verdict. The returned text has a decimal point,
  // "3.5" for "3,5".
  const auto texts = f.Run(CheckKind::StatusLine, {"x1", "2", "3,5"});
  EXPECT_EQ(f.form.Text(1014), "Fehlerhafte Eingabe >>ungültige Daten<<");
  EXPECT_EQ(texts, (std::vector<std::string>{"x1", "2", "3.5"}));
  EXPECT_EQ(f.form.Text(1006), "3,5");  // the field keeps what was typed
  // A new run replaces the message of the last one, so a bad verdict does not outlast its run.
  f.Run(CheckKind::StatusLine, {"1", "2", "12Q"});
  EXPECT_EQ(f.form.Text(1014), "OK!");
  EXPECT_TRUE(f.session.messages.empty());
}

// A whole-number field with a fraction is said so in the kind's own place.
TEST(InputCheck, FractionInAWholeNumberFieldIsReported) {
  struct Case {
    CheckKind kind;
    const char* text;
    bool reported;
  };
  const std::string message = "Fehlerhafte Eingabe! Bitte geben Sie bei „b“ eine ganze Zahl ein (nicht „%“).";
  // A fraction of zero, as in "10,0", still counts as whole, and the points in "1.000.000" are
  // taken as grouping, whereas the one in "36.9" starts a fraction. An empty field is not
  // reported.
  for (const Case& c : {Case{CheckKind::MessageBox, "10,5", true}, Case{CheckKind::StatusLine, "36.9", true},
                        Case{CheckKind::ResettingStatusLine, "-0,25", true}, Case{CheckKind::MessageBox, "10", false},
                        Case{CheckKind::StatusLine, "10,0", false}, Case{CheckKind::StatusLine, "1.000.000", false},
                        Case{CheckKind::StatusLine, "", false}, Case{CheckKind::MessageBox, "1e3", false}}) {
    Fixture f;
    // A known text in the message field shows whether it was written to: it must survive when
    // nothing is reported or when the report goes to a message box.
    f.form.SetText(1014, "vorher");
    f.form.SetText(1005, c.text);
    constexpr std::array<int, 1> whole = {1005};
    EXPECT_EQ(ReportFraction(f.form, c.kind, whole), c.reported) << c.text;
    std::string expected = message;
    // The message quotes the input as typed, so "-0,25" keeps its comma.
    expected.replace(expected.find('%'), 1, c.text);
    if (c.kind == CheckKind::MessageBox) {
      EXPECT_EQ(f.session.messages.size(), c.reported ? 1u : 0u) << c.text;
      if (c.reported) {
        EXPECT_EQ(f.session.messages[0].text, expected);
      }
      EXPECT_EQ(f.form.Text(1014), "vorher");
    } else {
      EXPECT_EQ(f.form.Text(1014), c.reported ? expected : "vorher") << c.text;
      EXPECT_TRUE(f.session.messages.empty());
    }
  }
}

TEST(InputCheck, ResettingStatusLineLetsTheLastFieldDecide) {
  Fixture f;
  // "x1" is bad, but the good fields after it reset the line to empty. In the second run the bad
  // "-3" comes last and its message stays.
  f.Run(CheckKind::ResettingStatusLine, {"x1", "2", "3"});
  EXPECT_EQ(f.form.Text(1014), "");
  f.Run(CheckKind::ResettingStatusLine, {"1", "2", "-3"});
  EXPECT_EQ(f.form.Text(1014), "Fehlerhafte Eingabe! Zahlen nicht erkannt.");
}

TEST(InputCheck, MessageBoxPerOffendingFieldInOrder) {
  Fixture f;
  f.form.SetText(1014, "unchanged");
  // "a" and "5ß" bring one message each; " 5" passes and is returned with its blank.
  const auto texts = f.Run(CheckKind::MessageBox, {"a", " 5", "5ß"});
  ASSERT_EQ(f.session.messages.size(), 2u);  // the blank is allowed in this kind
  EXPECT_EQ(f.session.messages[0].text, "Fehlerhafte Eingabe!");
  EXPECT_EQ(f.session.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(f.form.Text(1014), "unchanged");
  EXPECT_EQ(texts[1], " 5");
  // Cleared so that the next count covers the three negative numbers alone.
  f.session.messages.clear();
  f.Run(CheckKind::MessageBox, {"-1", "-2", "-3"});
  EXPECT_EQ(f.session.messages.size(), 3u);
}

}  // namespace
}  // namespace fa3
