/*
 * Exercises the settings layer from its key helpers down to the bytes on disk, then the form rules
 * that read and write it. The key and rule tests use an in-memory store, while the tests about
 * files open the Qt-backed store on paths below the system's temporary directory. Some of those
 * close one store and open a second on the same path, so that the values checked come from the
 * file and not from the first object's memory. The rule tests put a small form into a headless
 * session and follow values from document or store into the controls, then from a finished
 * calculation back into both.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/document_classes.h"
#include "app/shell_keys.h"
#include "common/atomic_file.h"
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
  // The second call passes another folder on purpose: if it overwrote the first one, the next
  // check would show it.
  EXPECT_FALSE(RecordFirstStart(store, "/home/anna"));
  EXPECT_EQ(ProgramFolder(store), "/opt/fa3");
}

TEST(ShellKeys, OnlyAnEmptyCurrencyIsRepaired) {
  // "euro" differs from the usual spelling in case alone and "Yen" is missing from the currency
  // dialog's list, yet both must stay as they were stored.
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
  // A negative number is an ordinary stored value and must not be taken for a missing key, which
  // would give 17 again.
  store.WriteWhole("Tip", "FilePos", -3);
  EXPECT_EQ(store.ReadWhole("Tip", "FilePos", 17), -3);
}

TEST(SettingsStore, IniFileSurvivesARestart) {
  const auto file = std::filesystem::temp_directory_path() / "fa3_settings_test.ini";
  // The name is fixed, so a file left by an aborted run has to go first; its old values could
  // otherwise satisfy the checks.
  std::filesystem::remove(file);
  {
    // Nothing calls Flush here. The values have to be in the file once the store is destroyed at
    // the end of this block, before the second store opens it.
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

// A file that cannot be read turns into "<fehlt>", so a comparison fails with a readable text and
// no empty result is dereferenced.
std::string Bytes(const std::filesystem::path& file) { return ReadWholeFile(file.string()).value_or("<fehlt>"); }

std::string RandomBytes(size_t count) {
  // The fixed seed gives the same bytes for the same count on each call, which lets a test write
  // them and later compare against a second call.
  std::mt19937 random(31);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Well-formed lines, more of them than a real store ever holds.
std::string HugeStore() {
  std::ostringstream out;
  out << "[Waehrung]\nName=Yen\n\n[annudat]\n";
  // The size is tested before a line is added, so the text ends just past the limit, by one line
  // at most. Its lines are well-formed, which leaves the size as the reason to refuse it.
  for (int k = 0; out.tellp() <= std::streamoff{QtSettingsStore::kLargestFile}; ++k) out << "k" << k << "=1\n";
  return out.str();
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder. Ids get
    // reused, so SetUp also empties the folder; a copy left there would change the name under
    // which the next one is kept.
    dir_ = std::filesystem::temp_directory_path() / ("fa3_settings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Put(const std::filesystem::path& file, const std::string& bytes) {
    // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
    // statement, so the file is complete before a store opens it.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
};

// A damaged file is kept beside, untouched, before anything is written; the
// store starts afresh and says so, and claims no loss that does not happen.
TEST_F(SettingsFile, ADamagedFileIsKeptBesideAndTheStoreStartsAfresh) {
  // In the third case the byte E9 announces a three-byte UTF-8 character, but a plain "n" follows,
  // which makes the text invalid.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"4 KB random bytes", RandomBytes(4096)},
      {"a section without its end", "[Waehrung\nName=Yen\n"},
      {"text that is not UTF-8", "[Waehrung]\nName=Y\xE9n\n"},
      {"above 1 MB", HugeStore()},
  };
  for (const auto& c : cases) {
    const auto file = dir_ / "Finaro 3.1.conf";
    const auto aside = dir_ / "Finaro 3.1.conf.beschädigt";
    // The cases share one file name. With the previous copy still there, the next would be kept
    // under a numbered name and this path would hold the wrong bytes.
    std::filesystem::remove(aside);
    Put(file, c.bytes);
    {
      QtSettingsStore store(file.string());
      EXPECT_EQ(Bytes(aside), c.bytes) << c.what;
      ASSERT_TRUE(store.Notice()) << c.what;
      EXPECT_EQ(*store.Notice(), "Die Einstellungen in „" + file.string() +
                                     "“ können nicht gelesen werden: Die Datei ist beschädigt.\n\nSie ist als „" +
                                     aside.string() + "“ aufbewahrt; Finaro 3.1 beginnt mit neuen Einstellungen.");
      EXPECT_FALSE(store.Failure()) << c.what;
      // The default comes back although two of the damaged files spell out Name=Yen, so no part of
      // such a file is taken over.
      EXPECT_EQ(store.ReadText("Waehrung", "Name", "leer"), "leer") << c.what;
      store.WriteText("Waehrung", "Name", "Euro");
    }
    EXPECT_EQ(Bytes(aside), c.bytes) << c.what;
    // The write above has replaced the damaged file with a readable one, so the next start has
    // nothing to report.
    QtSettingsStore again(file.string());
    EXPECT_FALSE(again.Notice()) << c.what;
    EXPECT_EQ(again.ReadText("Waehrung", "Name"), "Euro") << c.what;
  }
}

TEST_F(SettingsFile, AnEarlierCopyIsNeverReplaced) {
  const auto file = dir_ / "s.ini";
  // The first name is taken, so the new copy must move on to the suffix ".2" and leave "erste"
  // alone.
  Put(dir_ / "s.ini.beschädigt", "erste");
  Put(file, RandomBytes(4096));
  const QtSettingsStore store(file.string());
  EXPECT_EQ(Bytes(dir_ / "s.ini.beschädigt"), "erste");
  EXPECT_EQ(Bytes(dir_ / "s.ini.beschädigt.2"), RandomBytes(4096));
  EXPECT_NE(store.Notice().value_or("").find("s.ini.beschädigt.2“ aufbewahrt"), std::string::npos);
}

TEST_F(SettingsFile, AFileItsOwnWriterCouldHaveMadeIsRead) {
  const auto file = dir_ / "s.ini";
  // C3 96 is "Ö" in UTF-8. It is the counterpart to the lone E9 above: a correctly encoded umlaut
  // must not count as damage.
  Put(file, "[Waehrung]\nName=\xC3\x96sterreichische Schilling\n\n[annudat]\nkreditbetrag=12.5\n");
  const QtSettingsStore store(file.string());
  EXPECT_FALSE(store.Notice());
  EXPECT_EQ(store.ReadText("Waehrung", "Name"), "Österreichische Schilling");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "s.ini.beschädigt"));
}

// A command's values reach the file together, when the command is done.
TEST_F(SettingsFile, ValuesReachTheFileOncePerCommand) {
  const auto file = dir_ / "s.ini";
  Put(file, "[Waehrung]\nName=Euro\n");
  QtSettingsStore store(file.string());
  store.WriteText("annudat", "kreditbetrag", "250000");
  store.WriteWhole("annudat", "laufzeit", 10);
  // The file still has its old bytes, while the store already answers with the pending value. Code
  // that reads a setting back within the same command relies on this.
  EXPECT_EQ(Bytes(file), "[Waehrung]\nName=Euro\n");
  EXPECT_EQ(store.ReadText("annudat", "kreditbetrag"), "250000");
  store.Flush();
  const std::string written = Bytes(file);
  // The lines are searched for one by one, so the test does not depend on their order. The old
  // Name entry must survive the rewrite too.
  EXPECT_NE(written.find("kreditbetrag=250000"), std::string::npos) << written;
  EXPECT_NE(written.find("laufzeit=10"), std::string::npos) << written;
  EXPECT_NE(written.find("Name=Euro"), std::string::npos) << written;
}

// A form with one input, one list, the currency and the notes.
class RulesForm : public FormLogic {
 public:
  const FormSpec& Table() const override {
    // Being static, the table outlives the call that returns a reference to it. The ids 1004 and
    // 1020 have to agree with the bindings below, which reach the controls by number.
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

// Ties a control to its key in the document, its key in the settings and the default used when
// neither has a value. For the list the default is an index, here 1 for "Typ B".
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
  // Row one: the document's "5" and 0 beat the stored "7" and 1. Row two: an empty text and -1
  // count as absent, so the stored values show. Row three: nothing is set, so the defaults 1000
  // and 1 apply. Row four: choice 5 lies beyond the two entries and gives way to the stored 0. Row
  // five: a stored 9 fits no entry and leaves the list without a selection, not on the default.
  const RulesCase cases[] = {
      {"5", "7", "5", 0, 1, 0},  {"", "7", "7", -1, 0, 0},    {"", "", "1000", -1, -99, 1},
      {"", "", "1000", 5, 0, 0}, {"", "", "1000", -1, 9, -1},
  };
  for (const auto& c : cases) {
    MemorySettingsStore store;
    store.WriteText("Waehrung", "Name", "Euro");
    // Absent values are not written at all, so that the key is really missing.
    if (*c.stored) store.WriteText("bschatz", "betrag", c.stored);
    if (c.storedChoice != -99) store.WriteWhole("bschatz", "typ", c.storedChoice);
    CalcDocument doc(*FindDocumentClass("CFADoc7"));
    doc.SetText("m_strAmount", c.docText);
    doc.SetSelection("m_nBondType", c.docChoice);
    HeadlessSession session(store, doc);
    MemoryForm& form = session.Open(std::make_unique<RulesForm>());
    // The entries must be there before loading, since they decide whether a choice such as 5 or 9
    // exists.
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
  // The document has no currency of its own yet, so the one from the settings shows.
  ShowCurrency(form, doc, store);
  EXPECT_EQ(form.Text(1010), "US Dollar");
  doc.SetText("m_strCurrency", "Deutsche Mark");
  ShowCurrency(form, doc, store);
  EXPECT_EQ(form.Text(1010), "Deutsche Mark");

  form.SetEntries(1020, {"Typ A", "Typ B"});
  form.SetSelection(1020, 1);
  form.SetText(1015, "Notiz");
  // One text per entry of kField, in the same order. The amount stored comes from here; control
  // 1004 is never filled in this test.
  const std::string texts[] = {"12.5"};
  StoreCalculation(form, doc, store, "bschatz", kField, texts, kList);
  EXPECT_EQ(store.ReadText("bschatz", "betrag"), "12.5");
  // The default -5 differs from the expected 1, so a missing key cannot pass.
  EXPECT_EQ(store.ReadWhole("bschatz", "typ", -5), 1);
  EXPECT_EQ(doc.Text("m_strAmount"), "12.5");
  EXPECT_EQ(doc.Selection("m_nBondType"), 1);
  EXPECT_EQ(doc.Text("m_strNotes"), "Notiz");
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace fa3
