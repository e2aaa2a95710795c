/*
 * Checks the currency chooser from the outside: the entries it lists, the one it preselects and
 * what its buttons leave in the settings. A helper stores the active currency before it opens the
 * dialog in a headless session, because the preselection and the message about an empty currency
 * arise on opening. The cancelling test builds its own session around a recording store, so that
 * it can look for writes and not just for a changed value.
 */
#include "app/currency_dialog.h"
#include "app/document_classes.h"

#include <gtest/gtest.h>

#include "app/shell_keys.h"
#include "forms/document.h"
#include "forms/memory_form.h"
#include "forms/settings_store.h"

namespace fa3 {
namespace {

using namespace currency_ids;

struct Dialog {
  explicit Dialog(const std::string& active) {
    store.WriteText(kCurrencySection, kCurrencyKey, active);
    form = &session.Open(MakeCurrencyDialog());
  }
  int Index(const std::string& name) const {
    const auto entries = form->Entries(kList);
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == name) return static_cast<int>(i);
    // Differs from the -1 that stands for no selection, so a misspelt name cannot match an empty
    // choice by accident.
    return -2;
  }
  std::string Active() const { return store.ReadText(kCurrencySection, kCurrencyKey); }
  // The order matters: the session is built from the store and the document, so both are declared
  // before it and destroyed after it.
  MemorySettingsStore store;
  CalcDocument doc{*FindDocumentClass("CFa3Doc")};
  HeadlessSession session{store, doc};
  MemoryForm* form = nullptr;
};

TEST(CurrencyDialog, ListsTheTwelveCurrenciesAlphabeticallyWithUmlautsBesideTheirLetter) {
  Dialog d("Euro");
  // "Österreichische" belongs beside O. A plain byte comparison would put it after "US Dollar",
  // because the first UTF-8 byte of "Ö" is greater than any ASCII letter.
  const std::vector<std::string> expected = {"Deutsche Mark",
                                             "Euro",
                                             "Finnmark",
                                             "Französische Franken",
                                             "Griechische Drachmen",
                                             "Irische Pfund",
                                             "Italienische Lire",
                                             "Niederländische Gulden",
                                             "Österreichische Schilling",
                                             "Portugiesische Escudos",
                                             "Spanische Peseten",
                                             "US Dollar"};
  EXPECT_EQ(d.form->Entries(kList), expected);
}

TEST(CurrencyDialog, OpensOnTheFirstEntryBeginningWithTheActiveCurrencyIgnoringCase) {
  // The entry must begin with the active name, not the other way round: "US" finds "US Dollar",
  // but "Euro-Sonderwährung" does not find "Euro". "i" fits two entries and takes the first,
  // "Irische Pfund".
  const struct {
    const char* active;
    const char* selected;  // "" when none
  } cases[] = {
      {"Euro", "Euro"},
      {"euro", "Euro"},
      {"US", "US Dollar"},
      {"i", "Irische Pfund"},
      {"österreich", "Österreichische Schilling"},
      {"Yen", ""},
      {"Euro-Sonderwährung", ""},
  };
  for (const auto& c : cases) {
    Dialog d(c.active);
    const int expected = *c.selected ? d.Index(c.selected) : -1;
    EXPECT_EQ(d.form->Selection(kList), expected) << c.active;
    // An unknown currency such as "Yen" opens without a selection and without a message.
    EXPECT_TRUE(d.session.messages.empty()) << c.active;
  }
}

TEST(CurrencyDialog, ConfirmingWritesTheChoiceAndWithoutAChoiceEuro) {
  Dialog chosen("Euro");
  chosen.form->Choose(kList, chosen.Index("US Dollar"));
  chosen.form->Press(kConfirm);
  EXPECT_EQ(chosen.Active(), "US Dollar");
  EXPECT_FALSE(chosen.form->IsOpen());

  Dialog unknown("Yen");
  unknown.form->Press(kConfirm);
  EXPECT_EQ(unknown.Active(), "Euro");
}

TEST(CurrencyDialog, CancellingWritesNothing) {
  MemorySettingsStore base;
  base.WriteText(kCurrencySection, kCurrencyKey, "Deutsche Mark");
  RecordingSettingsStore store(base);
  CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  HeadlessSession session(store, doc);
  MemoryForm& form = session.Open(MakeCurrencyDialog());
  // Index 11 is the last of the twelve entries, "US Dollar". It differs from the stored mark, so a
  // write would be noticed.
  form.Choose(kList, 11);
  form.Press(kCancel);
  EXPECT_FALSE(form.IsOpen());
  store.Flush();
  EXPECT_TRUE(store.Written().empty());
  EXPECT_EQ(base.ReadText(kCurrencySection, kCurrencyKey), "Deutsche Mark");
}

TEST(CurrencyDialog, AnEmptyActiveCurrencyIsExplainedOnceAndBecomesEuro) {
  Dialog d("");
  // Stops the test if the count is wrong, since the next check reads the first message.
  ASSERT_EQ(d.session.messages.size(), 1u);
  EXPECT_EQ(
      d.session.messages[0].text,
      "Sie haben noch keine Währung definiert.\n\nNatürlich können Sie jederzeit die\n'aktuelle' Währung ändern.\n"
      "\nSollten Sie den folgenden Dialog abbrechen,\nsetzen Finaro auf 'Euro'.\n");
  // No button has been pressed: the store already holds "Euro" once the dialog is open.
  EXPECT_EQ(d.Active(), "Euro");
  EXPECT_EQ(d.form->Selection(kList), d.Index("Euro"));
}

}  // namespace
}  // namespace fa3
