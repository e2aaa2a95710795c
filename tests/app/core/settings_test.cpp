#include <gtest/gtest.h>

#include <filesystem>

#include "app/document_classes.h"
#include "app/shell_keys.h"
#include "desktop/settings_qt.h"
#include "forms/form_rules.h"
#include "forms/memory_form.h"

namespace fa3 {
namespace {

TEST(ShellKeys, FirstStartIsRecordedOnce) {
  MemorySettingsStore store;
  RepairActiveCurrency(store);
  EXPECT_TRUE(RecordFirstStart(store, "/opt/fa3"));
  EXPECT_EQ(ActiveCurrency(store), "Euro");
  EXPECT_EQ(ProgramFolder(store), "/opt/fa3");
  EXPECT_EQ(store.ReadText("dir", "info"), "fa wurde schon gestartet");
  EXPECT_FALSE(RecordFirstStart(store, "/home/anna"));
  EXPECT_EQ(ProgramFolder(store), "/opt/fa3");
}

TEST(ShellKeys, OnlyAnEmptyCurrencyIsRepaired) {
  for (const char* name : {"euro", "US Dollar", "Yen"}) {
    MemorySettingsStore store;
    store.WriteText("Waehrung", "Name", name);
    RepairActiveCurrency(store);
    EXPECT_EQ(ActiveCurrency(store), name);
  }
}

TEST(SettingsStore, MissingKeysGiveTheCallersDefault) {
  MemorySettingsStore store;
  EXPECT_EQ(store.ReadText("annudat", "rate"), "");
  EXPECT_EQ(store.ReadText("annudat", "rate", "x"), "x");
  EXPECT_EQ(store.ReadWhole("Tip", "FilePos", 17), 17);
  store.WriteWhole("Tip", "FilePos", -3);
  EXPECT_EQ(store.ReadWhole("Tip", "FilePos", 17), -3);
}

TEST(SettingsStore, IniFileSurvivesARestart) {
  const auto file = std::filesystem::temp_directory_path() / "fa3_settings_test.ini";
  std::filesystem::remove(file);
  {
    QtSettingsStore store(file.string());
    store.WriteText("Waehrung", "Name", "Österreichische Schilling");
    store.WriteWhole("Tip", "StartUp", 1);
    store.WriteText("annudat", "kreditbetrag", "12.5");
  }
  QtSettingsStore again(file.string());
  EXPECT_EQ(again.ReadText("Waehrung", "Name"), "Österreichische Schilling");
  EXPECT_EQ(again.ReadWhole("Tip", "StartUp", 0), 1);
  EXPECT_EQ(again.ReadText("annudat", "kreditbetrag"), "12.5");
  EXPECT_EQ(again.ReadText("annudat", "fehlt", "d"), "d");
  std::filesystem::remove(file);
}

// A form with one input, one list, the currency and the notes.
class RulesForm : public FormLogic {
 public:
  const FormSpec& Table() const override {
    static const FormSpec table{"rules",
                                "Regeln",
                                1,
                                10,
                                10,
                                {{1004, ControlKind::Edit, "Betrag", {}, 0, {}},
                                 {1020, ControlKind::DropList, "Typ", {}, 0, {}},
                                 {1010, ControlKind::Static, "Währung", {}, kReadOnly, {}},
                                 {1015, ControlKind::Edit, "Anmerkungen:", {}, 0, {}}}};
    return table;
  }
};

constexpr FieldBinding kField[] = {{1004, "m_strAmount", "betrag", "1000"}};
constexpr ListBinding kList[] = {{1020, "m_nBondType", "typ", 1}};

struct RulesCase {
  const char* docText;
  const char* stored;
  const char* shown;
  int docChoice;
  int storedChoice;  // -99: none stored
  int shownChoice;
};

TEST(FormRules, DocumentThenSettingsThenDefault) {
  const RulesCase cases[] = {
      {"5", "7", "5", 0, 1, 0},  {"", "7", "7", -1, 0, 0},    {"", "", "1000", -1, -99, 1},
      {"", "", "1000", 5, 0, 0}, {"", "", "1000", -1, 9, -1},
  };
  for (const auto& c : cases) {
    MemorySettingsStore store;
    store.WriteText("Waehrung", "Name", "Euro");
    if (*c.stored) store.WriteText("bschatz", "betrag", c.stored);
    if (c.storedChoice != -99) store.WriteWhole("bschatz", "typ", c.storedChoice);
    CalcDocument doc(*FindDocumentClass("CFADoc7"));
    doc.SetText("m_strAmount", c.docText);
    doc.SetSelection("m_nBondType", c.docChoice);
    HeadlessSession session(store, doc);
    MemoryForm& form = session.Open(std::make_unique<RulesForm>());
    form.SetEntries(1020, {"Typ A", "Typ B"});
    LoadInputs(form, doc, store, "bschatz", kField, kList);
    EXPECT_EQ(form.Text(1004), c.shown);
    EXPECT_EQ(form.Selection(1020), c.shownChoice) << c.docChoice << " " << c.storedChoice;
  }
}

TEST(FormRules, CurrencyOfTheDocumentWinsAndStoringMarksModified) {
  MemorySettingsStore store;
  store.WriteText("Waehrung", "Name", "US Dollar");
  CalcDocument doc(*FindDocumentClass("CFADoc7"));
  HeadlessSession session(store, doc);
  MemoryForm& form = session.Open(std::make_unique<RulesForm>());
  ShowCurrency(form, doc, store);
  EXPECT_EQ(form.Text(1010), "US Dollar");
  doc.SetText("m_strCurrency", "Deutsche Mark");
  ShowCurrency(form, doc, store);
  EXPECT_EQ(form.Text(1010), "Deutsche Mark");

  form.SetEntries(1020, {"Typ A", "Typ B"});
  form.SetSelection(1020, 1);
  form.SetText(1015, "Notiz");
  const std::string texts[] = {"12.5"};
  StoreCalculation(form, doc, store, "bschatz", kField, texts, kList);
  EXPECT_EQ(store.ReadText("bschatz", "betrag"), "12.5");
  EXPECT_EQ(store.ReadWhole("bschatz", "typ", -5), 1);
  EXPECT_EQ(doc.Text("m_strAmount"), "12.5");
  EXPECT_EQ(doc.Selection("m_nBondType"), 1);
  EXPECT_EQ(doc.Text("m_strNotes"), "Notiz");
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace fa3
