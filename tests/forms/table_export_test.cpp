/*
 * Checks how a table of texts turns into CSV bytes or a workbook, from single cells up to finished
 * files. The first tests feed texts and in-memory tables to the conversion functions and compare
 * the exact strings that come back. The fixture then sends the same kind of table through
 * ExportTableFile, where the path's extension picks the format, and reads the result from disk. A
 * returned std::nullopt means success and a value means the reason for a failure, so the tests
 * compare with std::nullopt.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/atomic_file.h"
#include "workbook/zip_package.h"
#include "forms/table_export.h"

namespace fa3 {
namespace {

namespace fs = std::filesystem;

// The accepted form is narrower than strtod's: an optional minus, digits, and at most one point
// with a digit on both sides. So "1e5" and "inf" stay texts, and so does "1,5", because a comma is
// not this program's decimal sign.
TEST(TableExport, NumbersAreTheProgramsNumberTexts) {
  struct Case {
    const char* text;
    bool number;
    double value;
  };
  for (const Case& c : {Case{"184426.27", true, 184426.27}, Case{"-3", true, -3}, Case{"0", true, 0},
                        Case{"1.5", true, 1.5}, Case{"", false, 0}, Case{"-", false, 0}, Case{".5", false, 0},
                        Case{"5.", false, 0}, Case{"1.2.3", false, 0}, Case{"1,5", false, 0},
                        Case{"nicht berechenbar", false, 0}, Case{"1e5", false, 0}, Case{"inf", false, 0},
                        Case{" 12", false, 0}, Case{"ca. 24.5833", false, 0}}) {
    const auto n = CellNumber(c.text);
    EXPECT_EQ(n.has_value(), c.number) << c.text;
    if (n) {
      // Compared exactly, not within a tolerance: the text must give the same double as the
      // literal beside it.
      EXPECT_EQ(*n, c.value) << c.text;
    }
  }
}

TEST(TableExport, CsvAsGermanSpreadsheetsReadIt) {
  const ExportTable table{"Zahlungsverlauf", {{"Monat", "Restschuld", "Notiz"},
                                              {"", "250000", ""},
                                              {"120", "184426.27", "a;b \"c\""},
                                              {"1", "-0.5", "1,5"}}};
  // The semicolon separates cells because the comma is the decimal sign, so 184426.27 becomes
  // 184426,27. The text "1,5" is no number and passes unchanged. A cell holding a semicolon or a
  // quote is quoted and its inner quotes are doubled. The leading bytes are the UTF-8 byte order
  // mark.
  EXPECT_EQ(CsvBytes(table),
            "\xEF\xBB\xBFMonat;Restschuld;Notiz\r\n"
            ";250000;\r\n"
            "120;184426,27;\"a;b \"\"c\"\"\"\r\n"
            "1;-0,5;1,5\r\n");
}

// A spreadsheet runs a text that begins with = + - @, a tab or a carriage
// return as a formula; the CSV file hands it such texts as text.
TEST(TableExport, CsvTextsThatLookLikeFormulasStayText) {
  struct Case {
    const char* text;
    const char* cell;
  };
  // The apostrophe goes in before the quoting, so "=1;2" ends up as "'=1;2" inside the quotes.
  // Numbers are exempt: -1510.42 keeps its bare minus, while "-" and "-2+3" are no numbers and get
  // the apostrophe. Only the first character counts, so " =1" and "a=1" stay as they are.
  for (const Case& c : {Case{"+1+cmd|' /C calc'!A0", "'+1+cmd|' /C calc'!A0"}, Case{"=SUMME(A1:A3)", "'=SUMME(A1:A3)"},
                        Case{"-2+3", "'-2+3"}, Case{"@A1", "'@A1"}, Case{"\tx", "'\tx"},
                        Case{"\r=1", "\"'\r=1\""}, Case{"=1;2", "\"'=1;2\""}, Case{"-", "'-"},
                        Case{"-1510.42", "-1510,42"}, Case{"250000", "250000"}, Case{"a=1", "a=1"},
                        Case{" =1", " =1"}, Case{"'=1", "'=1"}, Case{"", ""}}) {
    const ExportTable table{"T", {{"Kopf"}, {c.text}}};
    EXPECT_EQ(CsvBytes(table), std::string("\xEF\xBB\xBFKopf\r\n") + c.cell + "\r\n") << c.text;
  }
}

TEST(TableExport, SheetNamesExcelAccepts) {
  // Excel allows 31 characters. The expected name has 31 characters but 32 bytes, as "ä" takes two
  // in UTF-8, so the cut must count characters.
  EXPECT_EQ(SheetName("Zahlungsverlauf Annuitäten- Hypothekendarlehen"), "Zahlungsverlauf Annuitäten- Hyp");
  // Forbidden characters are dropped, not replaced, which turns "1/2?" into "12". A title with
  // nothing left, such as "[]", falls back to "Tabelle".
  EXPECT_EQ(SheetName("Rendite [Aktie]: 1/2?"), "Rendite Aktie 12");
  EXPECT_EQ(SheetName("'Zitat'"), "Zitat");
  EXPECT_EQ(SheetName(""), "Tabelle");
  EXPECT_EQ(SheetName("[]"), "Tabelle");
}

// The proposed file name is the whole title, which a sheet name would cut.
TEST(TableExport, ProposedFileNameIsTheWholeTitle) {
  EXPECT_EQ(ExportFileStem("Zahlungsverlauf Annuitäten- Hypothekendarlehen"),
            "Zahlungsverlauf Annuitäten- Hypothekendarlehen");
  EXPECT_EQ(ExportFileStem("Rendite 1/2: \"A\"?"), "Rendite 12 A");
  // Dots and spaces are trimmed from both ends, in whatever order they are mixed.
  EXPECT_EQ(ExportFileStem(" ..Verlauf. "), "Verlauf");
  EXPECT_EQ(ExportFileStem("/?"), "Tabelle");
}

TEST(TableExport, FormatByExtension) {
  EXPECT_EQ(ExportFormatOf("plan.xlsx"), ExportFormat::Xlsx);
  EXPECT_EQ(ExportFormatOf("/tmp/PLAN.XLSX"), ExportFormat::Xlsx);
  EXPECT_EQ(ExportFormatOf("plan.Csv"), ExportFormat::Csv);
  EXPECT_EQ(ExportFormatOf("plan.xls"), std::nullopt);
  // Without a dot the name has no extension, even if it spells one.
  EXPECT_EQ(ExportFormatOf("xlsx"), std::nullopt);
}

class TableExportFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from deleting each other's files in
    // TearDown.
    dir_ = fs::temp_directory_path() / ("table_export_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  const ExportTable table_{"Tabelle", {{"Jahr", "Betrag"}, {"1", "10.50"}}};
};

TEST_F(TableExportFile, WritesAWorkbookAndACsvFile) {
  ASSERT_EQ(ExportTableFile(table_, (dir_ / "t.csv").string()), std::nullopt);
  EXPECT_EQ(ReadWholeFile((dir_ / "t.csv").string()), CsvBytes(table_));
  ASSERT_EQ(ExportTableFile(table_, (dir_ / "t.xlsx").string()), std::nullopt);
  const auto bytes = ReadWholeFile((dir_ / "t.xlsx").string());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->substr(0, 2), "PK");  // a zip, which is what a workbook is
}

// The workbook holds such a text as a string cell (no formula, no apostrophe).
TEST_F(TableExportFile, WorkbookWritesFormulaLikeTextsAsStrings) {
  // The header takes row 1, so the two formula-like texts land in B2 and B3.
  const ExportTable table{"Tabelle", {{"Monat", "Volumen"}, {"0", "+1+cmd|' /C calc'!A0"}, {"1", "=1+1"}}};
  const std::string path = (dir_ / "t.xlsx").string();
  ASSERT_EQ(ExportTableFile(table, path), std::nullopt);
  const auto bytes = ReadWholeFile(path);
  ASSERT_TRUE(bytes);
  const workbook::ZipPackage zip(*bytes);
  const auto sheet = zip.ReadPrefix("xl/worksheets/sheet1.xml", 1 << 20);
  const auto strings = zip.ReadPrefix("xl/sharedStrings.xml", 1 << 20);
  ASSERT_TRUE(sheet && strings);
  // In a sheet part a formula sits in an <f> element, and t="s" marks a cell whose value is an
  // index into the shared strings. The text itself is therefore looked up in the other part.
  EXPECT_EQ(sheet->find("<f>"), std::string::npos);
  EXPECT_NE(sheet->find(R"(<c r="B2" t="s">)"), std::string::npos) << *sheet;
  EXPECT_NE(sheet->find(R"(<c r="B3" t="s">)"), std::string::npos);
  EXPECT_NE(strings->find("<t>+1+cmd|' /C calc'!A0</t>"), std::string::npos) << *strings;
  EXPECT_NE(strings->find("<t>=1+1</t>"), std::string::npos);
}

TEST_F(TableExportFile, FailuresSayWhyAndKeepTheEarlierFile) {
  EXPECT_NE(ExportTableFile(table_, (dir_ / "t.txt").string()), std::nullopt);
  // An unknown extension is refused before a file is created.
  EXPECT_FALSE(fs::exists(dir_ / "t.txt"));
  // A folder in the file's place.
  fs::create_directory(dir_ / "d.xlsx");
  EXPECT_NE(ExportTableFile(table_, (dir_ / "d.xlsx").string()), std::nullopt);
  EXPECT_TRUE(fs::is_directory(dir_ / "d.xlsx"));
  EXPECT_NE(ExportTableFile(table_, (dir_ / "missing" / "t.csv").string()), std::nullopt);
}

}  // namespace
}  // namespace fa3
