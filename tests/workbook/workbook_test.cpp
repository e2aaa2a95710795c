/*
 * Reads spreadsheet fixtures and hand-built byte streams through the workbook readers and compares
 * what comes back, either a table of strings or a German error text. RowsOf turns both outcomes
 * into rows, so one comparison covers success and refusal, and parameterised suites run the same
 * expectation over the .xlsx, .xls and .ods versions of a workbook. Damaged, fuzzed and oversized
 * inputs must end in a table or an error text, some of them within a bound on resident memory. The
 * lower half assembles BIFF8 records byte by byte and feeds the stream straight to the .xls record
 * reader.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <sys/resource.h>

#include "workbook/named_range.h"
#include "workbook/readers.h"
#include "workbook/workbook_common.h"
#include "tests/fuzz/stored_zip.h"

namespace fa3 {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;
using Result = std::variant<CellTable, std::string>;

const fs::path kDir = FA3_WORKBOOK_FIXTURES;
const char* const kKinds[] = {".xlsx", ".xls", ".ods"};

std::string Path(const std::string& stem, const std::string& kind) { return (kDir / (stem + kind)).string(); }

// A file that cannot be opened gives an empty string, not an error, so callers that depend on the
// contents check the size first.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The table, or the error text prefixed with "error: " so that a mismatch
// shows which of the two came back.
Rows RowsOf(const Result& result) {
  // An error becomes a table of one row and one cell, which is why expected refusals are written
  // as {{"error: ..."}} throughout.
  if (const auto* error = std::get_if<std::string>(&result)) return {{"error: " + *error}};
  return std::get<CellTable>(result).rows;
}

// The placeholder lets a test compare unconditionally: a read that unexpectedly succeeds shows up
// as "(no error)" in the failure message instead of throwing from std::get.
std::string ErrorOf(const Result& result) {
  const auto* error = std::get_if<std::string>(&result);
  return error != nullptr ? *error : std::string("(no error)");
}

// Gives a heading and 13 rows, months 0 to 12: 1000 is paid out in month 0, 1100 comes back in
// month 12, and every other amount is "0".
Rows ExampleRows() {
  Rows rows{{"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"}};
  for (int month = 0; month <= 12; ++month)
    rows.push_back({std::to_string(month), month == 0 ? "1000" : "0", month == 12 ? "1100" : "0"});
  return rows;
}

// Mirrors long_strings() of make_workbooks.py, which cuts by code points.
Rows LongStringRows() {
  Rows rows{{"Nr", "Text"}};
  // Each text starts with its own row number, so a string attached to the wrong row cannot pass
  // unnoticed. Every third text contains €, which does not fit in 8 bits, so narrow and wide
  // strings alternate irregularly.
  for (int i = 0; i < 300; ++i) {
    std::u32string text = U"";
    for (char c : std::to_string(i) + ":") text += static_cast<char32_t>(c);
    const std::u32string piece = i % 3 == 0 ? U"äx€" : U"abcdefgh";
    for (int k = 0; k < 200; ++k) text += piece;
    // Lengths run from 1 to 290 code points: row 0 keeps just "0", row 1 keeps 38, row 7 keeps
    // 260. The text before the cut has at least 602 code points (two for "0:" and 200 times
    // three), so resize only shortens and never pads with zeros.
    text.resize(static_cast<std::size_t>((i * 37) % 290 + 1));
    std::string utf8;
    for (char32_t cp : text) workbook::AppendUtf8(utf8, cp);
    rows.push_back({std::to_string(i), utf8});
  }
  return rows;
}

// ---------------------------------------------------------------------------
// The same workbook in three formats reads as the same table.

struct FixtureCase {
  std::string stem;
  Rows expected;
  // GoogleTest finds this by argument-dependent lookup and prints the stem in failure messages
  // instead of dumping the whole expected table.
  friend void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.stem; }
};

class FixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTest, EveryFormatGivesTheTable) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(GetParam().stem + kind);
    EXPECT_EQ(RowsOf(ReadNamedRange(Path(GetParam().stem, kind), "finaro")), GetParam().expected);
  }
}

// The last argument makes the stem the test name, so stems must be unique and consist of letters,
// digits and underscores. In "layout" the value 45322 under "Datum" is the serial day that
// DatesAsSerialDays expects for 2024-01-31, and booleans are expected as the German words WAHR and
// FALSCH.
INSTANTIATE_TEST_SUITE_P(
    Workbooks, FixtureTest,
    ::testing::Values(
        FixtureCase{"example", ExampleRows()},
        FixtureCase{"two_rows",
                    {{"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"}, {"0", "1000", "0"}, {"1", "0", "500"}}},
        // Second sheet named "Jan's Daten", range B3:G9, name spelled FINARO.
        FixtureCase{"layout",
                    {{"Bemerkung", "Zahlung ZURÜCK", "Datum", "Laufende Nummer", "", "Zahlung HIN"},
                     {"Start", "0", "45322", "0", "", "1000.5"},
                     {"", "0.1", "", "1", "x", "-3"},
                     {"Zinsänderung", "1100.5", "12,5", "2", "WAHR", "123456789012"},
                     {"007", "2.5e-08", "  ", "3", "FALSCH", "1e+21"},
                     {"", "", "", "", "", ""},
                     {"Ende € ß", "1e-07", "", "5", "", "1234.5678"}}},
        FixtureCase{"formulas",
                    {{"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"},
                     {"1", "1000", "1100.5"},
                     {"2", "Text2", "WAHR"},
                     {"3", "#DIV/0!", ""}}},
        FixtureCase{"long_strings", LongStringRows()}),
    [](const auto& test) { return test.param.stem; });

TEST(Workbook, HandmadeOds) {
  // Sheet-local OpenFormula name on the second sheet; repeated rows and
  // columns; an annotation that is not cell text; a huge empty repeat.
  const Rows expected{{"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK", "a   b\nZeile\t2"},
                      {"7", "2.5", "2.5", "WAHR"},
                      {"7", "2.5", "2.5", "WAHR"},
                      {"7", "2.5", "2.5", "WAHR"},
                      {"45322.5", "1.5", "0.05", ""}};
  EXPECT_EQ(RowsOf(ReadNamedRange(Path("handmade", ".ods"), "finaro")), expected);
}

TEST(Workbook, HandmadeXlsx) {
  // Workbook part off its usual place, relative and ".." targets, prefixed
  // elements, implicit cell positions, rich and phonetic strings, escapes.
  const Rows expected{{"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK", "Zeile\nzwei & €"},
                      {"1000", "FALSCH", "#DIV/0!", "45322.25"},
                      {"", "", "", ""},
                      {"", "Text\tTab", "", "inline"}};
  EXPECT_EQ(RowsOf(ReadNamedRange(Path("handmade", ".xlsx"), "finaro")), expected);
}

// ---------------------------------------------------------------------------
// Which definition a name stands for.

struct NameCase {
  std::string name;
  // Refusals are compared through RowsOf as well, so their text needs the "error: " prefix that
  // Error() adds.
  Rows expected;  // or one cell "error: ..."
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class NameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameTest, InEveryFormat) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(std::string("names") + kind);
    EXPECT_EQ(RowsOf(ReadNamedRange(Path("names", kind), GetParam().name)), GetParam().expected);
  }
}

// "finaro" must give kFirstSheet in either spelling, while kSecondSheet can be told apart by its
// single row 7, 8, 9. A lookup that picks the sheet-local definition by mistake therefore fails
// with visibly different numbers.
const Rows kFirstSheet{{"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"}, {"0", "1000", "0"}, {"1", "0", "1100"}};
const Rows kSecondSheet{{"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"}, {"7", "8", "9"}};

// The prefix has to stay identical to the one RowsOf writes, or every expected refusal stops
// matching.
std::string Error(const std::string& text) { return "error: " + text; }

INSTANTIATE_TEST_SUITE_P(
    Names, NameTest,
    ::testing::Values(
        // The workbook-wide "finaro" wins over the one of "Zweite Tabelle".
        NameCase{"finaro", kFirstSheet}, NameCase{"FiNaRo", kFirstSheet}, NameCase{"nurlokal", kSecondSheet},
        NameCase{"zelle", {{"1000"}}}, NameCase{"spalten", {{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}}},
        NameCase{"konstante", {{Error("Der Bereichsname \"konstante\" bezeichnet keinen Zellbereich.")}}},
        NameCase{"formel", {{Error("Der Bereichsname \"formel\" bezeichnet keinen Zellbereich.")}}},
        NameCase{"mehrere",
                 {{Error("Der Bereichsname \"mehrere\" umfasst mehrere Bereiche; erwartet wird "
                         "ein einziger Zellbereich.")}}},
        NameCase{"fehlt", {{Error("Der Bereichsname \"fehlt\" ist in der Arbeitsmappe nicht definiert.")}}}),
    [](const auto& test) { return test.param.name; });

// ---------------------------------------------------------------------------
// Files that are no workbook, or not a whole one.

TEST(Workbook, FileThatCannotBeOpened) {
  // The second path is an existing directory. On POSIX systems a directory can be opened for
  // reading and fails only when it is read, so it takes another route to the same message than the
  // missing file does.
  for (const std::string& path : {(kDir / "gibt-es-nicht.xls").string(), kDir.string()}) {
    EXPECT_EQ(ErrorOf(ReadNamedRange(path, "finaro")), "Die Datei „" + path + "“ kann nicht geöffnet werden.");
  }
}

TEST(Workbook, BytesThatAreNoWorkbook) {
  const std::string kNoWorkbook = "Die Datei ist keine Arbeitsmappe im Format .xls, .xlsx oder .ods.";
  // Covers no bytes at all, plain text, HTML and a block of zeros. All four must get the same
  // message, which names the supported formats.
  for (const std::string& bytes : {std::string(), std::string("Laufende Nummer;Zahlung HIN\n0;1000\n"),
                                   std::string("<html><table></table></html>"), std::string(4096, '\0')}) {
    EXPECT_EQ(ErrorOf(ReadNamedRangeFromBytes(bytes, "finaro")), kNoWorkbook);
  }
  // A zip signature and nothing behind it.
  EXPECT_NE(ErrorOf(ReadNamedRangeFromBytes(std::string("PK\x03\x04", 4), "finaro")), "(no error)");
}

TEST(Workbook, TruncatedFilesGiveAnErrorText) {
  for (const char* kind : kKinds) {
    const std::string whole = ReadFile(Path("example", kind));
    // Guards the cuts below: with more than 1000 bytes, 600 lies inside the file and size - 30
    // cannot wrap around. It also stops the test when the fixture is missing, since ReadFile would
    // then return an empty string.
    ASSERT_GT(whole.size(), 1000u);
    // The cuts go from a bare signature to an almost complete file. A zip without a comment ends
    // in a 22-byte end-of-central-directory record, so dropping the last 30 bytes of an .xlsx or
    // .ods removes that record entirely.
    for (const std::size_t size :
         {std::size_t{8}, std::size_t{100}, std::size_t{600}, whole.size() / 2, whole.size() - 30}) {
      SCOPED_TRACE(std::string(kind) + " cut to " + std::to_string(size));
      const std::string error = ErrorOf(ReadNamedRangeFromBytes(whole.substr(0, size), "finaro"));
      // Either message is accepted, because it depends on the cut whether enough is left to
      // recognise the format.
      EXPECT_TRUE(error.starts_with("Die Arbeitsmappe ist beschädigt") ||
                  error.starts_with("Die Datei ist keine Arbeitsmappe"))
          << error;
    }
  }
}

// Seeds that once broke a reader (found by fuzzing): each must come back as
// a table or an error text.
TEST(Workbook, FuzzRegressionSeeds) {
  const fs::path dir = kDir / "fuzz";
  if (!fs::exists(dir)) GTEST_SKIP() << "no seeds";
  for (const auto& entry : fs::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = ReadFile(entry.path());
    // Seeds with this prefix are bare BIFF8 streams without the compound file around them, so they
    // go directly to the record reader. That reader reports errors by throwing; anything not
    // derived from std::exception would leave the catch and fail the test.
    if (entry.path().filename().string().starts_with("biff8-")) {
      try {
        (void)workbook::ReadBiff8(bytes, "finaro");
      } catch (const std::exception&) {
      }
    } else {
      const Result result = ReadNamedRangeFromBytes(bytes, "finaro");
      if (const auto* error = std::get_if<std::string>(&result)) {
        // Both outcomes are fine here, but an error has to carry a text, since an empty string
        // would tell the user nothing.
        EXPECT_FALSE(error->empty());
      }
    }
  }
}

// Seeds whose fault shows only under a sanitizer or as exhausted memory
// (a leak in libgsf, one text copied into gigabytes of cells): each must be
// refused with its own error text.
TEST(Workbook, FuzzRegressionSeedsGiveTheirError) {
  const struct {
    const char* file;
    const char* error;
  } cases[] = {
      {"xls-root-entry-with-sibling.xls", "Die Arbeitsmappe ist beschädigt: Verzeichnis der Verbunddatei fehlerhaft."},
      {"ods-long-text-repeated.ods", "Der Bereich \"finaro\" ist zu groß: mehr als 256 MB Text."},
      {"xlsx-shared-string-repeated.xlsx", "Der Bereich \"finaro\" ist zu groß: mehr als 256 MB Text."},
  };
  for (const auto& c : cases) {
    const std::string bytes = ReadFile(kDir / "fuzz" / c.file);
    // A missing seed would read as empty bytes and yield a different error, so this stops with the
    // file name instead of a misleading mismatch.
    ASSERT_FALSE(bytes.empty()) << c.file;
    EXPECT_EQ(ErrorOf(ReadNamedRangeFromBytes(bytes, "finaro")), c.error) << c.file;
  }
}

// Workbooks made to exhaust the reader, and a valid one whose compressed data
// looks like zip headers (tests/fixtures/workbooks/make_hostile_workbooks.py).
TEST(WorkbookHostile, SmallFilesCannotMakeTheReaderHoldMuch) {
  const Rows table{
      {"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"}, {"0", "1000", "0"}, {"1", "0", "0"}, {"Ende", "0", "1100"}};
  const struct {
    const char* file;
    Rows expected;
  } cases[] = {
      {"many-empty-strings.xlsx", table},
      {"pk-inside-data.xlsx", table},
      {"many-sheets.xlsx", {{"error: Die Arbeitsmappe hat mehr als 10000 Tabellenblätter."}}},
      {"many-names.ods",
       {{"error: Der Bereichsname \"finaro\" ist in der Arbeitsmappe mehr als 10001-mal definiert."}}},
  };
  // 20 million empty strings once took gigabytes; streamed, the parts cost
  // next to nothing (about 10 MB peak, 55 MB under the sanitizers).  The
  // peak only grows, so what counts is how far these reads raise it.
  const auto peak_kb = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  // Taken after the expected tables are built, so their memory is not charged to the reader.
  const long before = peak_kb();
  for (const auto& c : cases)
    EXPECT_EQ(RowsOf(ReadNamedRange((kDir / "hostile" / c.file).string(), "finaro")), c.expected) << c.file;
  // The limit is 150 MB, written in the kilobytes that ru_maxrss uses on Linux, and applies to all
  // the files together.
  EXPECT_LT(peak_kb() - before, 150L * 1024) << "rise of the peak resident memory in KB";
}

// How far the peak resident memory of the process rises from now on, in KB.
// The peak only grows; each test runs in a process of its own under CTest.
class PeakRise {
 public:
  // The starting point is fixed on construction, so an instance has to be created right before the
  // read it measures, after any large test input has been built.
  PeakRise() : before_(Peak()) {}
  // Never negative, because the peak cannot fall. A read that stays below a peak reached earlier
  // counts as 0.
  long Kb() const { return Peak() - before_; }

 private:
  static long Peak() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  }
  long before_;
};

// Small workbooks whose hostile part lies beside the range or in its name:
// each gives the table of the same workbook without it, or a clear refusal,
// and none makes the reader hold much
// (tests/fixtures/workbooks/make_hostile_workbooks.py).
struct HostileCase {
  std::string file;
  Rows expected;
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.file; }
};

class HostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTest, ReadOrRefusedWithLittleMemory) {
  // Has to come before the read: constructed afterwards it would take the raised peak as its
  // starting point and report almost nothing.
  const PeakRise rise;
  EXPECT_EQ(RowsOf(ReadNamedRange((kDir / "hostile" / GetParam().file).string(), "finaro")), GetParam().expected);
  EXPECT_LT(rise.Kb(), 150L * 1024) << "rise of the peak resident memory in KB";
}

const Rows kHostileTable{
    {"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"}, {"0", "1000", "0"}, {"1", "0", "0"}, {"Ende", "0", "1100"}};

INSTANTIATE_TEST_SUITE_P(
    Workbook, HostileTest,
    ::testing::Values(
        // ten million elements, one inside the other
        HostileCase{"deep-nesting.xlsx",
                    {{"error: Die Arbeitsmappe ist beschädigt: XML-Teil tiefer als 500 Ebenen verschachtelt."}}},
        // a start tag of 200 MB
        HostileCase{"huge-attribute.xlsx",
                    {{"error: Die Arbeitsmappe ist beschädigt: XML-Teil mit einem Element oder Eintrag von mehr als "
                      "17 MB."}}},
        // 200 MB of text in a cell beside the range
        HostileCase{"huge-value-outside.xlsx", kHostileTable},
        HostileCase{"huge-name.xlsx",
                    {{"error: Die Definition des Bereichsnamens \"finaro\" enthält mehr als 16 MB Text."}}}),
    [](const ::testing::TestParamInfo<HostileCase>& param_info) {
      // Test names may not contain "-" or ".", so "deep-nesting.xlsx" becomes "deep_nesting_xlsx".
      // The cast is needed because std::isalnum is undefined for negative char values.
      std::string name;
      for (char c : param_info.param.file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// One row of ten texts repeated a million times over the whole range: each
// text is kept once, not once a cell.
TEST(WorkbookHostile, RepeatedRowKeepsItsTextsOnce) {
  const PeakRise rise;
  const Result result = ReadNamedRange((kDir / "hostile" / "repeated-rows.ods").string(), "finaro");
  ASSERT_TRUE(std::holds_alternative<CellTable>(result)) << ErrorOf(result);
  // The rows are examined in place. RowsOf would convert them to Rows, with a std::string for each
  // of ten million cells, and that memory would swamp the measurement.
  const CellRows& rows = std::get<CellTable>(result).rows;
  // One million rows of ten columns make exactly 10,000,000 cells, the largest count that the
  // message in RangeTooLargeIsRefused still permits.
  ASSERT_EQ(rows.size(), 1'000'000u);
  ASSERT_EQ(rows.width(), 10u);
  EXPECT_EQ(rows[0][0], "Laufende Nummer");
  EXPECT_EQ(rows[0][9], "Spalte");
  EXPECT_EQ(rows[1][1], "1000");
  EXPECT_EQ(rows[2][2], "1100");
  // Rows 0 to 2 hold distinct values, so sampling starts at row 3 and then takes one row from the
  // middle and the very last one, whose index is 999,999.
  for (const std::size_t row : {3u, 500'000u, 999'999u})
    for (std::size_t column = 0; column < 10; ++column) EXPECT_EQ(rows[row][column], "Wiederholt") << row;
  EXPECT_LT(rise.Kb(), 150L * 1024) << "rise of the peak resident memory in KB";
}

// Parts are inflated and parsed piece by piece: sizes that lie, deflate data
// cut short and XML that is damaged or declares entities are found on the way.
TEST(WorkbookStreaming, DamagedPartsAreRefusedWhileTheyStream) {
  // A minimal document with one cell and one name for it. The value is written 1E3, so the good
  // case must give "1000", the reader's own number form and not the text of the attribute.
  const std::string content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body><office:spreadsheet>"
      "<table:table table:name=\"T\"><table:table-row><table:table-cell office:value-type=\"float\" "
      "office:value=\"1E3\"/></table:table-row></table:table><table:named-expressions><table:named-range "
      "table:name=\"finaro\" table:cell-range-address=\"$T.$A$1:.$A$1\"/></table:named-expressions>"
      "</office:spreadsheet></office:body></office:document-content>";
  const auto size = static_cast<std::uint32_t>(content.size());
  const std::string deflated = fuzz::DeflateUncompressed(content);
  // Puts the stored mimetype entry in front of the part under test. The 46 is the exact length of
  // that media type string and has to change along with it.
  const auto ods = [](const fuzz::ZipPart& part) {
    return fuzz::Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", 0, 46}, part});
  };
  const std::string damaged = "error: Die Arbeitsmappe ist beschädigt: ";
  // The search from position 1 skips the XML declaration's own "<" and finds the root element, so
  // the DOCTYPE replaces the declaration. Expanding b would give only 40 characters: the part must
  // be refused for declaring entities, not for its size.
  const std::string bomb = std::string("<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>") +
                           content.substr(content.find('<', 1));
  // Each part lists its name, bytes, compression method (0 stored, 8 deflate) and declared
  // uncompressed size. The declared size is one too small or one too large in turn, since both
  // directions must be noticed. In "<a><b></a>" the column 9 of the message, counted from 1, is
  // the "a" of the end tag that does not match <b>. The first 300 bytes of the content end before
  // any closing tag of the document.
  const struct {
    const char* what;
    fuzz::ZipPart part;
    Rows expected;
  } cases[] = {
      {"deflated, sizes true", {"content.xml", deflated, 8, size}, {{"1000"}}},
      {"declares less than it holds",
       {"content.xml", deflated, 8, size - 1},
       {{damaged + "Zip-Eintrag mit unmöglicher Größe."}}},
      {"declares more than it holds",
       {"content.xml", deflated, 8, size + 1},
       {{damaged + "Teil \"content.xml\" nicht lesbar (kürzer als angegeben)."}}},
      {"deflate data cut",
       {"content.xml", deflated.substr(0, deflated.size() - 9), 8, size},
       {{damaged + "Teil \"content.xml\" nicht lesbar (Daten abgeschnitten)."}}},
      {"stored, sizes differ",
       {"content.xml", content, 0, size + 1},
       {{damaged + "Zip-Eintrag mit unmöglicher Größe."}}},
      {"unknown method",
       {"content.xml", content, 12, size},
       {{damaged + "Teil \"content.xml\" nicht lesbar (unbekannte Kompression)."}}},
      {"XML cut", {"content.xml", content.substr(0, 300), 0, 300}, {{damaged + "XML-Teil unvollständig."}}},
      {"XML not well-formed",
       {"content.xml", "<a><b></a>", 0, 10},
       {{damaged + "XML-Teil fehlerhaft in Zeile 1, Spalte 9."}}},
      {"entity declarations",
       {"content.xml", bomb, 0, static_cast<std::uint32_t>(bomb.size())},
       {{damaged + "Entitätsdeklaration im XML-Teil."}}},
  };
  for (const auto& c : cases) EXPECT_EQ(RowsOf(ReadNamedRangeFromBytes(ods(c.part), "finaro")), c.expected) << c.what;
}

// ---------------------------------------------------------------------------
// Column lookup.

TEST(Workbook, ColumnsFoundInAnyOrder) {
  // The headings of "layout" are out of order, with an empty one at index 4 and an unrelated one
  // at index 0, so the indices 3, 5 and 1 can only come from matching the texts.
  const Result layout = ReadNamedRange(Path("layout", ".xls"), "finaro");
  ASSERT_TRUE(std::holds_alternative<CellTable>(layout)) << ErrorOf(layout);
  const auto columns = FindFinaroColumns(std::get<CellTable>(layout), "finaro");
  ASSERT_TRUE(std::holds_alternative<FinaroColumns>(columns));
  EXPECT_EQ(std::get<FinaroColumns>(columns).running_number, 3u);
  EXPECT_EQ(std::get<FinaroColumns>(columns).outlay, 5u);
  EXPECT_EQ(std::get<FinaroColumns>(columns).inflow, 1u);
}

TEST(Workbook, MissingColumnIsNamed) {
  // Each case names one missing heading. With an empty table all three are missing and "Laufende
  // Nummer" has to be the one reported, which pins the order in which they are looked up.
  const struct {
    Rows rows;
    std::string missing;
  } cases[] = {
      {{}, "Laufende Nummer"},
      {{{"Laufende Nummer", "Zahlung HIN"}}, "Zahlung ZURÜCK"},
      {{{"Zahlung ZURÜCK", "Zahlung HIN"}}, "Laufende Nummer"},
      // Exact text: no trimming, no case folding; headings only in row 0.
      {{{"Laufende Nummer ", "Zahlung HIN", "Zahlung ZURÜCK"}}, "Laufende Nummer"},
      {{{"Laufende Nummer", "zahlung hin", "Zahlung ZURÜCK"}}, "Zahlung HIN"},
      {{{"Laufende Nummer", "Zahlung HIN", "x"}, {"", "", "Zahlung ZURÜCK"}}, "Zahlung ZURÜCK"},
  };
  for (const auto& c : cases) {
    const auto result = FindFinaroColumns(CellTable{c.rows}, "finaro");
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), "Die Spalte \"" + c.missing + "\" fehlt im Bereich \"finaro\".");
  }
  for (const char* kind : kKinds) {
    const Result table = ReadNamedRange(Path("no_running_number", kind), "finaro");
    ASSERT_TRUE(std::holds_alternative<CellTable>(table)) << ErrorOf(table);
    const auto result = FindFinaroColumns(std::get<CellTable>(table), "finaro");
    // If columns came back instead of an error, std::get would throw std::bad_variant_access and
    // GoogleTest would report that as a failure.
    EXPECT_EQ(std::get<std::string>(result), "Die Spalte \"Laufende Nummer\" fehlt im Bereich \"finaro\".");
  }
}

TEST(Workbook, FirstOfEqualHeadingsCounts) {
  const CellTable table{{{"Zahlung HIN", "Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"}}};
  const auto result = FindFinaroColumns(table, "finaro");
  ASSERT_TRUE(std::holds_alternative<FinaroColumns>(result));
  // "Zahlung HIN" stands at indices 0 and 2; 0 shows that the later duplicate does not replace the
  // first.
  EXPECT_EQ(std::get<FinaroColumns>(result).outlay, 0u);
}

// ---------------------------------------------------------------------------
// Numbers and references.

TEST(WorkbookText, NumbersInShortestExactForm) {
  // The pairs mark where the form changes: 1e20 is still written out while 1e21 takes an exponent,
  // and 0.000001 is still plain while 1e-7 is not. 0.30000000000000004 needs all 17 digits,
  // because "0.3" would read back as a different double. Negative zero loses its sign, and
  // infinity and NaN become the spreadsheet error #NUM!.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1000, "1000"},
      {0.1, "0.1"},
      {1100.5, "1100.5"},
      {-3, "-3"},
      {-0.0, "0"},
      {0.30000000000000004, "0.30000000000000004"},
      {1e6, "1000000"},
      {123456789012, "123456789012"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {0.000001, "0.000001"},
      {1e-7, "1e-07"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::infinity(), "#NUM!"},
      {std::numeric_limits<double>::quiet_NaN(), "#NUM!"},
  };
  for (const auto& c : cases) EXPECT_EQ(workbook::FormatNumber(c.value), c.text) << c.text;
}

TEST(WorkbookText, NumbersIgnoreTheDesktopLocale) {
  // The German locale has a decimal comma, so locale-dependent parsing would stop at the point in
  // "1000.5" and locale-dependent printing would write a comma.
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (german == nullptr) GTEST_SKIP() << "de_DE.UTF-8 not installed";
  const Result result = ReadNamedRange(Path("layout", ".ods"), "finaro");
  // Reset before the assertions, because a failing ASSERT returns from the test at once and would
  // leave the German locale active for later tests in the process.
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(std::holds_alternative<CellTable>(result)) << ErrorOf(result);
  EXPECT_EQ(std::get<CellTable>(result).rows[1][5], "1000.5");
}

// Day 0 is 1899-12-30 and the time of day is the fraction: 18:00 adds 18/24 = 0.75, and P1DT6H
// gives 1 + 6/24 = 1.25. These fractions are exact in binary, so comparing with == is sound. Text
// that is not in ISO form gives nullopt instead of a guess.
TEST(WorkbookText, DatesAsSerialDays) {
  EXPECT_EQ(workbook::SerialFromIsoDate("1899-12-30"), 0.0);
  EXPECT_EQ(workbook::SerialFromIsoDate("2024-01-31"), 45322.0);
  EXPECT_EQ(workbook::SerialFromIsoDate("2024-01-31T18:00:00"), 45322.75);
  EXPECT_EQ(workbook::SerialFromIsoDate("31.01.2024"), std::nullopt);
  EXPECT_EQ(workbook::SerialFromIsoDuration("PT12H"), 0.5);
  EXPECT_EQ(workbook::SerialFromIsoDuration("P1DT6H"), 1.25);
  EXPECT_EQ(workbook::SerialFromIsoDuration("12:00"), std::nullopt);
}

// Flattens both outcomes to one string, with zero-based, inclusive rows before columns:
// Sheet1!$A$1:$C$14 becomes "[Sheet1] 0,0:13,2". A problem is shown by its enumerator's number, so
// reordering RefProblem changes the strings expected by the two tests below.
std::string Describe(const std::variant<workbook::SheetRef, workbook::RefProblem>& parsed) {
  if (const auto* problem = std::get_if<workbook::RefProblem>(&parsed))
    return "problem " + std::to_string(static_cast<int>(*problem));
  const auto& ref = std::get<workbook::SheetRef>(parsed);
  return "[" + ref.sheet + "] " + std::to_string(ref.area.first_row) + "," + std::to_string(ref.area.first_column) +
         ":" + std::to_string(ref.area.last_row) + "," + std::to_string(ref.area.last_column);
}

TEST(WorkbookText, ExcelReferences) {
  const std::string not_range = "problem 0", multiple = "problem 1", deleted = "problem 2";
  // Corners given in reverse are put in order, and whole columns or rows are filled up to the
  // sheet's limits of 1,048,576 rows and 16,384 columns. $XFD$1048576 is the last cell allowed, so
  // $XFE$1 and $A$1048577 just beyond it are refused, as is row 0. A doubled apostrophe inside
  // quotes stands for one, and a reference without a sheet leaves the sheet name empty.
  const struct {
    const char* text;
    std::string expected;
  } cases[] = {
      {"Sheet1!$A$1:$C$14", "[Sheet1] 0,0:13,2"},
      {"='My Sheet'!A1:C3", "[My Sheet] 0,0:2,2"},
      {"'O''Brien'!$B$2", "[O'Brien] 1,1:1,1"},
      {"Daten!$C$14:$A$1", "[Daten] 0,0:13,2"},
      {"Daten!$E:$G", "[Daten] 0,4:1048575,6"},
      {"Daten!$2:$3", "[Daten] 1,0:2,16383"},
      {"$A$1:$XFD$1048576", "[] 0,0:1048575,16383"},
      {"Daten!A1:Daten!C3", "[Daten] 0,0:2,2"},
      {"Daten!$A$1:$C$3,Daten!$E$1:$G$3", multiple},
      {"(Daten!$A$1:$C$3,Daten!$E$1:$G$3)", multiple},
      {"Daten!#REF!", deleted},
      {"#REF!", deleted},
      {"42", not_range},
      {"\"Text\"", not_range},
      {"SUM(Daten!$A$1:$A$3)", not_range},
      {"Daten!$A$1:$C$3+1", not_range},
      {"[1]Daten!$A$1", not_range},
      {"Daten!$A$0", not_range},
      {"Daten!$XFE$1", not_range},
      {"Daten!$A$1048577", not_range},
      {"Daten!A1:C", not_range},
      {"'Daten!A1", not_range},
      {"", not_range},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(workbook::ParseA1Reference(c.text)), c.expected) << c.text;
}

TEST(WorkbookText, OpenDocumentReferences) {
  const std::string not_range = "problem 0", multiple = "problem 1", deleted = "problem 2";
  // Here a point separates sheet and cell, and ".$C$14" without a sheet continues on the sheet of
  // the first corner. The "of:=" prefix and the brackets are optional, but an opened bracket has
  // to be closed. Several ranges are recognised whether "~", ";" or a space joins them.
  const struct {
    const char* text;
    std::string expected;
  } cases[] = {
      {"$Tabelle1.$A$1:.$C$14", "[Tabelle1] 0,0:13,2"},
      {"$'O''Brien'.$A$1:.$C$14", "[O'Brien] 0,0:13,2"},
      {"Tabelle1.A1:Tabelle1.C3", "[Tabelle1] 0,0:2,2"},
      {"$'Jan''s Daten'.$B$2", "[Jan's Daten] 1,1:1,1"},
      {"of:=[$Daten.$A$1:.$D$6]", "[Daten] 0,0:5,3"},
      {"of:=[.A1:.C3]", "[] 0,0:2,2"},
      {"of:=[$Daten.$A$1:.$C$3]~[$Daten.$E$1:.$G$3]", multiple},
      {"([$'T'.$A$1:.$C$3];[$'T'.$E$1:.$G$3])", multiple},
      {"$T.$A$1:.$B$2 $T.$D$1:.$E$2", multiple},
      {"of:=#REF!", deleted},
      {"of:=42", not_range},
      {"SUM([$'T'.$B$2:.$B$3])", not_range},
      {"ORG.GNUMERIC.ERROR(\"x\")", not_range},
      {"'file:///a.ods'#$Sheet1.A1", not_range},
      {"of:=[$Daten.$A$1:.$D$6", not_range},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(workbook::ParseOdfReference(c.text)), c.expected) << c.text;
}

// ---------------------------------------------------------------------------
// BIFF8 records built by hand: what the fixture tools never write.

std::string Le16(unsigned value) { return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }
// Takes a double and writes its eight bytes unchanged, low half first. memcpy gets at the bits
// without breaking the aliasing rules.
std::string Le64(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return Le32(static_cast<std::uint32_t>(bits)) + Le32(static_cast<std::uint32_t>(bits >> 32));
}
// The length field is computed from the payload, so a record built here is always consistent with
// itself. It has 16 bits, so payloads must stay below 65,536 bytes; a deliberately wrong length
// has to be written out by hand.
std::string Rec(unsigned type, const std::string& payload) {
  return Le16(type) + Le16(static_cast<unsigned>(payload.size())) + payload;
}
// Writes UTF-16 units and not code points: a character beyond the basic plane takes two units, and
// string lengths in the records have to count both.
std::string Wide(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out += Le16(unit);
  return out;
}
std::string Bof(unsigned kind) { return Rec(0x0809, Le16(0x0600) + Le16(kind) + std::string(12, '\0')); }
std::string Cell(unsigned row, unsigned column) { return Le16(row) + Le16(column) + Le16(15); }
// The name's length is stored in one byte and its characters in 8 bits each, so names must be
// short and plain. A sheet_tab of 0 makes the name valid for the whole workbook, while 1 ties it
// to the first sheet. The formula's length precedes the name although the formula itself follows
// it.
std::string Name(const std::string& name, unsigned sheet_tab, const std::string& formula) {
  return Rec(0x0018, Le16(0) + '\0' + static_cast<char>(name.size()) + Le16(static_cast<unsigned>(formula.size())) +
                         Le16(0) + Le16(sheet_tab) + std::string(4, '\0') + '\0' + name + formula);
}
// Both rows come before both columns. The two top bits of a column are flags and not part of its
// number: column 3 is written as 0xC003, and a reader that does not mask them would look far
// outside the sheet.
std::string Area3d(unsigned xti, unsigned r1, unsigned r2, unsigned c1, unsigned c2) {
  return '\x3B' + Le16(xti) + Le16(r1) + Le16(r2) + Le16(c1 | 0xC000) + Le16(c2 | 0xC000);
}

// Globals: two sheets, shared strings split over CONTINUE records in every
// awkward place, names of each token kind; then the first sheet.
std::string BiffWorkbook(const std::string& extra_globals = "") {
  // The second count is the number of strings, so cells may refer to indices 0 to 4. A string's
  // optional sizes come before its characters and the matching data after them: string 1 has two
  // runs of four bytes, hence the eight filler bytes. String 2 announces 14 characters but only
  // the 8 of "Zahlung " fit in this record.
  const std::string sst = Le32(9) + Le32(5) +
                          // 0: plain
                          Le16(15) + '\0' + "Laufende Nummer" +
                          // 1: rich text with two formatting runs
                          Le16(11) + '\x08' + Le16(2) + "Zahlung HIN" + std::string(8, '\x01') +
                          // 2: extended data; characters switch to 16 bits in the next record
                          Le16(14) + '\x04' + Le32(6) + "Zahlung ";
  // When a record ends within the characters, the next one opens with a fresh flag byte, here 1
  // for 16 bits. The remaining 6 characters follow, and then the first two of the 6 bytes of
  // extended data.
  const std::string continue1 = '\x01' + Wide(u"ZURÜCK") + "ab";
  // The other four bytes of extended data follow without a flag byte, since only character data
  // repeats it. Taking "c" for a flag would put every later string out of step.
  const std::string continue2 = std::string("cdef") +
                                // 3: header ends the record ...
                                Le16(4) + '\0';
  // The flag byte comes first here too, although no character of string 3 has been read yet.
  // String 4 has length 3, one unit for "x" and two for the surrogate pair.
  const std::string continue3 = std::string("\0Wert", 5) +
                                // 4: a surrogate pair
                                Le16(3) + '\x01' + Wide(u"x\U0001F600");
  // The 0x0017 record lists three sheet references that Area3d picks by index: 0 is the first
  // sheet of this workbook, 1 belongs to another workbook, and 2 uses 0xFFFF for a sheet that was
  // deleted. "lokal" and "global_ohne_blatt" share the same formula without a sheet, so only the
  // sheet a name is tied to can complete it. That works for the first name and fails for the
  // second.
  std::string globals =
      Bof(0x0005) + Rec(0x00FC, sst) + Rec(0x003C, continue1) + Rec(0x003C, continue2) + Rec(0x003C, continue3) +
      Rec(0x01AE, Le16(2) + Le16(0x0401)) + Rec(0x01AE, Le16(1) + Le16(3) + std::string("\0abc\0\0", 6)) +
      Rec(0x0017,
          Le16(3) + Le16(0) + Le16(0) + Le16(0) + Le16(1) + Le16(0) + Le16(0) + Le16(0) + Le16(0xFFFF) + Le16(0xFFFF)) +
      Name("finaro", 0, Area3d(0, 0, 3, 0, 3)) + Name("lokal", 1, '\x25' + Le16(0) + Le16(0) + Le16(0) + Le16(2)) +
      Name("global_ohne_blatt", 0, '\x25' + Le16(0) + Le16(0) + Le16(0) + Le16(2)) +
      Name("zelle", 0, '\x5A' + Le16(0) + Le16(1) + Le16(1)) + Name("kaputt", 0, '\x3C' + Le16(0) + Le16(0) + Le16(0)) +
      Name("geloescht", 0, Area3d(2, 0, 1, 0, 1)) + Name("fremd", 0, Area3d(1, 0, 1, 0, 1)) +
      Name("mehrere", 0, Area3d(0, 0, 1, 0, 1) + Area3d(0, 5, 6, 0, 1) + '\x10') +
      Name("konstante", 0, std::string("\x1E\x2A\x00", 3)) + Name("gross", 0, Area3d(0, 0, 65535, 0, 255)) +
      extra_globals;
  const auto sheet_entry = [](std::uint32_t offset, const std::string& name) {
    return Rec(0x0085, Le32(offset) + Le16(0) + static_cast<char>(name.size()) + '\0' + name);
  };
  // Offsets are known once the globals' length is.
  const std::size_t globals_size =
      globals.size() + sheet_entry(0, "Eins").size() + sheet_entry(0, "Zwei").size() + Rec(0x000A, "").size();
  // In an RK value the lowest bit means "divide by 100" and the next one "integer": (1234 << 2) |
  // 3 gives 12.34, while 0x3FE00000 with both bits clear is the upper half of the double 0.5. For
  // formulas, 0xFFFF marks a result that is no number, and the first byte tells text (0), boolean
  // (1) or error (2). The text "Ergeb" plus "nis" makes up the 8 characters announced. Cell (3,3)
  // is blank first and then gets string 4 after the chart, whose 999 must not show.
  std::string sheet =
      Bof(0x0010) + Rec(0x00FD, Cell(0, 0) + Le32(0)) + Rec(0x00FD, Cell(0, 1) + Le32(1)) +
      Rec(0x00FD, Cell(0, 2) + Le32(2)) + Rec(0x00FD, Cell(0, 3) + Le32(3)) +
      // integer RK, integer RK / 100, float RK
      Rec(0x00BD, Le16(1) + Le16(0) + Le16(15) + Le32((5u << 2) | 2u) + Le16(15) + Le32((1234u << 2) | 3u) + Le16(15) +
                      Le32(0x3FE00000u) + Le16(2)) +
      Rec(0x0203, Cell(1, 3) + Le64(0.1)) +
      // formula with a text result, a shared formula record in between, the
      // text split over a CONTINUE that switches to 16 bits
      Rec(0x0006, Cell(2, 0) + std::string("\0\0\0\0\0\0", 6) + Le16(0xFFFF) + Le16(0) + Le32(0) + Le16(0)) +
      Rec(0x04BC, std::string(10, '\0')) + Rec(0x0207, Le16(8) + '\0' + "Ergeb") + Rec(0x003C, '\x01' + Wide(u"nis")) +
      Rec(0x0006, Cell(2, 1) + std::string("\x01\0\x01\0\0\0", 6) + Le16(0xFFFF) + Le16(0) + Le32(0) + Le16(0)) +
      Rec(0x0006, Cell(2, 2) + std::string("\x02\0\x07\0\0\0", 6) + Le16(0xFFFF) + Le16(0) + Le32(0) + Le16(0)) +
      Rec(0x0006, Cell(2, 3) + Le64(1100.5) + Le16(0) + Le32(0) + Le16(0)) + Rec(0x0205, Cell(3, 0) + '\0' + '\0') +
      Rec(0x0205, Cell(3, 1) + '\x2A' + '\x01') + Rec(0x0204, Cell(3, 2) + Le16(5) + '\0' + "\xC4pfel") +
      Rec(0x0201, Cell(3, 3)) +
      // an embedded chart's own substream: its records are not cells
      Bof(0x0020) + Rec(0x0203, Cell(3, 3) + Le64(999)) + Rec(0x000A, "") + Rec(0x00FD, Cell(3, 3) + Le32(4)) +
      Rec(0x0203, Cell(10, 0) + Le64(7)) + Rec(0x0203, Cell(0, 4) + Le64(7)) + Rec(0x000A, "");
  // The second sheet starts directly behind the first and has no cells, so the stream always ends
  // in a 20-byte opening record and a 4-byte closing record. Later tests rely on this to find the
  // end of the first sheet.
  const std::size_t second_offset = globals_size + sheet.size();
  return globals + sheet_entry(static_cast<std::uint32_t>(globals_size), "Eins") +
         sheet_entry(static_cast<std::uint32_t>(second_offset), "Zwei") + Rec(0x000A, "") + sheet + Bof(0x0010) +
         Rec(0x000A, "");
}

// Turns the exception by which ReadBiff8 reports an error into the same variant that
// ReadNamedRange returns, so RowsOf and ErrorOf work for both. Other exception types pass through
// and fail the test.
Result ReadBiff(const std::string& stream, const std::string& name) {
  try {
    return workbook::ReadBiff8(stream, name);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

TEST(WorkbookBiff8, RecordsOfEveryKind) {
  // The cells at (10,0) and (0,4) lie just outside the range of four rows and four columns, so a 7
  // in the result would mean that the bounds were not applied.
  const Rows expected{{"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK", "Wert"},
                      {"5", "12.34", "0.5", "0.1"},
                      {"Ergebnis", "WAHR", "#DIV/0!", "1100.5"},
                      {"FALSCH", "#N/A", "Äpfel", "x😀"}};
  EXPECT_EQ(RowsOf(ReadBiff(BiffWorkbook(), "finaro")), expected);
}

TEST(WorkbookBiff8, NameTokens) {
  const struct {
    const char* name;
    Rows expected;
  } cases[] = {
      {"lokal", {{"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"}}},
      {"zelle", {{"12.34"}}},
      {"global_ohne_blatt", {{Error("Der Bereichsname \"global_ohne_blatt\" bezeichnet keinen Zellbereich.")}}},
      {"kaputt", {{Error("Der Bereichsname \"kaputt\" verweist auf einen gelöschten Zellbereich.")}}},
      {"geloescht", {{Error("Der Bereichsname \"geloescht\" verweist auf einen gelöschten Zellbereich.")}}},
      {"fremd", {{Error("Der Bereichsname \"fremd\" bezeichnet keinen Zellbereich.")}}},
      {"mehrere",
       {{Error("Der Bereichsname \"mehrere\" umfasst mehrere Bereiche; erwartet wird ein einziger Zellbereich.")}}},
      {"konstante", {{Error("Der Bereichsname \"konstante\" bezeichnet keinen Zellbereich.")}}},
      {"fehlt", {{Error("Der Bereichsname \"fehlt\" ist in der Arbeitsmappe nicht definiert.")}}},
  };
  const std::string stream = BiffWorkbook();
  // All names are looked up in one and the same stream, so the different results come from the
  // names' formulas alone.
  for (const auto& c : cases) EXPECT_EQ(RowsOf(ReadBiff(stream, c.name)), c.expected) << c.name;
}

TEST(WorkbookBiff8, RangeTooLargeIsRefused) {
  // 65536 rows x 256 columns, with a cell in the far corner.
  std::string stream = BiffWorkbook();
  const std::string corner = Rec(0x0203, Cell(65535, 255) + Le64(1));
  // The last closing record belongs to the empty second sheet and starts at size - 4. Searching
  // back from size - 5 skips it and finds the one that ends the first sheet. Only ranges on the
  // first sheet may be read after the insertion, because the second sheet's offset was fixed
  // beforehand.
  const std::size_t last_eof = stream.rfind(Rec(0x000A, ""), stream.size() - 5);
  stream.insert(last_eof, corner);
  // The range has 65,536 x 256 = 16,777,216 cells, well over the limit. The corner cell makes the
  // used area just as large, so the range could not be accepted by trimming it to the filled part.
  EXPECT_EQ(ErrorOf(ReadBiff(stream, "gross")), "Der Bereich \"gross\" ist zu groß: mehr als 10000000 Zellen.");
}

// Ten million shared strings the range never refers to cost nothing: only
// the strings of the range's cells are decoded, even the very last one.
TEST(WorkbookBiff8, OnlyTheRangesSharedStringsAreKept) {
  constexpr std::uint32_t kUnused = 10'000'000;
  std::string table = Le32(kUnused + 1) + Le32(kUnused + 1);
  std::string sst;
  // The first piece opens the table and each later one continues it, as a single record cannot
  // hold more than 8224 bytes.
  const auto flush = [&](const std::string& payload, bool first) { sst += Rec(first ? 0x00FC : 0x003C, payload); };
  bool first = true;
  for (std::uint32_t i = 0; i <= kUnused; ++i) {
    const std::string text = i == kUnused ? std::string("Letzte") : std::string(1, static_cast<char>('a' + i % 26));
    const std::string item = Le16(static_cast<unsigned>(text.size())) + '\0' + text;
    // Strings are never split here: a record is closed as soon as the next string would not fit
    // whole. A one-letter string takes 4 bytes, so a full continuation record holds 8224 / 4 =
    // 2056 of them, and each begins with a string header, not with a flag byte.
    if (table.size() + item.size() > 8224) {
      flush(table, first);
      first = false;
      table.clear();
    }
    table += item;
  }
  flush(table, first);
  // After the workbook's own table of five strings: indices 5 and on.
  std::string stream = BiffWorkbook(sst);
  const std::size_t last_eof = stream.rfind(Rec(0x000A, ""), stream.size() - 5);
  // The index is 5 + 10,000,000, the very last string. The cell (3,0) already holds FALSCH from an
  // earlier record, so "Letzte" in the result also shows that the later record wins.
  stream.insert(last_eof, Rec(0x00FD, Cell(3, 0) + Le32(5 + kUnused)));
  // Ten million strings of 4 bytes come to 40 MB before record headers, so a smaller stream would
  // mean that the table was not built as intended.
  ASSERT_GT(stream.size(), 40'000'000u);

  // Started only after the stream exists, so its own 40 MB are not counted against the reader.
  const PeakRise rise;
  const Rows expected{{"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK", "Wert"},
                      {"5", "12.34", "0.5", "0.1"},
                      {"Ergebnis", "WAHR", "#DIV/0!", "1100.5"},
                      {"Letzte", "#N/A", "Äpfel", "x😀"}};
  EXPECT_EQ(RowsOf(ReadBiff(stream, "finaro")), expected);
  EXPECT_LT(rise.Kb(), 100L * 1024) << "rise of the peak resident memory in KB";
}

TEST(WorkbookBiff8, RefusedStreams) {
  const std::string old_format = "Die Arbeitsmappe hat ein Excel-Format vor Excel 97, das nicht gelesen werden kann.";
  // The record of 50 declared bytes is written without Rec, which would have filled in the true
  // length of 4. The last case has a correct length but only 4 bytes of payload, too few for the
  // fields of a sheet entry.
  const struct {
    std::string stream;
    std::string error;
  } cases[] = {
      {Rec(0x0809, Le16(0x0500) + Le16(0x0005) + std::string(4, '\0')), old_format},
      {Rec(0x0409, std::string(6, '\0')), old_format},
      {Bof(0x0005) + Rec(0x002F, std::string(6, '\0')) + Rec(0x000A, ""),
       "Die Arbeitsmappe ist verschlüsselt und kann nicht gelesen werden."},
      {Bof(0x0005), "Die Arbeitsmappe ist beschädigt: Ende des Arbeitsmappenteils fehlt."},
      {Bof(0x0005) + Le16(0x0085) + Le16(50) + "kurz",
       "Die Arbeitsmappe ist beschädigt: Datensatz über das Dateiende hinaus."},
      {Bof(0x0005) + Rec(0x0085, Le32(0)), "Die Arbeitsmappe ist beschädigt: Datensatz zu kurz."},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(ReadBiff(c.stream, "finaro")), c.error);
}

TEST(WorkbookBiff8, EveryPrefixAndEveryByteGiveTableOrError) {
  // Exhaustive small mutations of a valid stream: nothing may crash, hang or
  // escape as anything but an error text.
  const std::string stream = BiffWorkbook();
  // Covers each shorter length from the empty stream up to one byte missing. Results are
  // discarded, since it only matters that each call returns or throws a std::exception.
  for (std::size_t size = 0; size < stream.size(); ++size) (void)ReadBiff(stream.substr(0, size), "finaro");
  for (std::size_t at = 0; at < stream.size(); ++at) {
    for (const char value : {'\x00', '\x7F', '\xFF'}) {
      // Starts from a fresh copy each time, so exactly one byte differs from the valid stream and
      // a failure can be traced to one position and value.
      std::string mutated = stream;
      mutated[at] = value;
      (void)ReadBiff(mutated, "finaro");
    }
  }
}

}  // namespace
}  // namespace fa3
