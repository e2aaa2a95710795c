/*
 * Pins the byte format in which a calculation is stored, by encoding documents, decoding bytes and
 * comparing both with literal bytes. A document class's fileOrder gives the sequence of fields: a
 * text is a length prefix followed by its cp1252 bytes, a selection is four bytes. The decoder
 * returns an optional error text, so ASSERT_FALSE on its result means the bytes were read. Refusal
 * tests put a marker text into the target document and check that it survives, since a failed read
 * must change nothing. The later tests go through real files, two of them in temporary folders
 * they remove at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <random>

#include "app/calc_file.h"
#include "app/catalogue.h"
#include "app/document_classes.h"
#include "common/atomic_file.h"
#include "common/cp1252.h"

namespace fa3 {
namespace {

// Takes ints so that values such as 0xFF can be listed without a narrowing error, and appends one
// by one, so zero bytes are kept.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (const int v : b) s += static_cast<char>(v);
  return s;
}

// For documents that are expected to encode: std::get throws if the result is an Unencodable
// instead of bytes.
std::string Encode(const CalcDocument& doc) { return std::get<std::string>(EncodeDocument(doc)); }

TEST(CalcFile, NewAnnuityDocumentIsSevenEmptyTexts) {
  const CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  EXPECT_EQ(Encode(doc), std::string(7, '\0'));
}

TEST(CalcFile, ByteExamples) {
  CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  doc.SetText("m_strTerm", "36");
  doc.SetText("m_strVolume", "12.5");
  // File order, not the order of the SetText calls, decides: the volume first with length 4, two
  // empty texts, the term with length 2, then three empty texts.
  EXPECT_EQ(Encode(doc), Bytes({4, '1', '2', '.', '5', 0, 0, 2, '3', '6', 0, 0, 0}));

  CalcDocument bonds(*FindDocumentClass("CFADoc7"));
  bonds.SetSelection("m_nBondType", 2);
  // The eight bytes before it belong to earlier, empty fields; the selection 2 follows as four
  // bytes, lowest first.
  EXPECT_EQ(Encode(bonds).substr(8, 4), Bytes({2, 0, 0, 0}));
  // A selection that was not set is -1, which is four 0xFF bytes.
  EXPECT_EQ(Encode(CalcDocument(*FindDocumentClass("CFADoc7"))).substr(8, 4), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
}

struct PrefixCase {
  size_t length;
  std::string prefix;
};

TEST(CalcFile, LengthPrefixForms) {
  // Up to 254 one byte holds the length. From 255 a 0xFF leads two bytes, lowest first. There
  // 65534 would give FF FE FF, a form the decoder refuses, and 65535 the lead-in of the longest
  // form, so from 65534 on FF FF FF leads four bytes: 70000 is 0x11170, stored as 70 11 01 00.
  const PrefixCase cases[] = {
      {0, Bytes({0})},
      {254, Bytes({0xFE})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {65533, Bytes({0xFF, 0xFD, 0xFF})},
      {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LengthPrefix(c.length), c.prefix) << c.length;
    // Every form reads back.
    CalcDocument doc(*FindDocumentClass("CFADoc2"));
    doc.SetText("m_strNotes", std::string(c.length, 'x'));
    CalcDocument back(*FindDocumentClass("CFADoc2"));
    ASSERT_FALSE(DecodeDocument(Encode(doc), back)) << c.length;
    EXPECT_EQ(back.Text("m_strNotes").size(), c.length);
  }
}

TEST(CalcFile, EveryDocumentClassRoundTrips) {
  std::mt19937 rng(7);
  const std::vector<std::string> samples = {
      "", "250000", "12.5", "Straße € „x“", std::string(300, 'a'), "Zeile 1\r\nZeile 2", "Bank\tA"};
  // A file holds in each field what the field takes.
  auto fits = [](const MemberSpec& m, const std::string& text) {
    // A line break fits only the notes. Drawing is repeated until the text suits the field, as an
    // unsuitable one would not encode.
    return m.shape == TextShape::Notes || text.find('\n') == std::string::npos;
  };
  for (const auto& cls : AllDocumentClasses()) {
    CalcDocument doc(cls);
    for (const auto& m : doc.Members()) {
      std::string text = samples[rng() % samples.size()];
      while (!fits(m, text)) text = samples[rng() % samples.size()];
      // Selections are drawn from -1 to 1, so the unset value is covered too.
      if (m.kind == MemberKind::Text)
        doc.SetText(m.name, text);
      else
        doc.SetSelection(m.name, static_cast<int32_t>(rng() % 3) - 1);
    }
    CalcDocument back(cls);
    ASSERT_FALSE(DecodeDocument(Encode(doc), back)) << cls.name;
    for (const auto& m : doc.Members()) {
      if (m.kind == MemberKind::Text)
        EXPECT_EQ(back.Text(m.name), doc.Text(m.name)) << cls.name << m.name;
      else
        EXPECT_EQ(back.Selection(m.name), doc.Selection(m.name)) << cls.name << m.name;
    }
    if (!doc.HasMembers()) {
      EXPECT_EQ(Encode(doc), "");
    }
  }
}

TEST(CalcFile, TheComparisonHoldsVolumeFollowUpRateTheFourOffersCurrencyAndNotes) {
  const DocumentClass& cls = *FindDocumentClass("CFADoc17");
  // 2 leading texts, 4 offers of 5, currency and notes make 24; the 8 later texts bring it to 32.
  ASSERT_EQ(cls.fileOrder.size(), 32u);
  EXPECT_EQ(cls.fileOrder[0].name, "m_strVolume");
  EXPECT_EQ(cls.fileOrder[0].control, 1004);
  EXPECT_EQ(cls.fileOrder[1].name, "m_strFollowUpRate");
  EXPECT_EQ(cls.fileOrder[1].control, 1005);
  const char* const fields[] = {"m_strName", "m_strPayoutRate", "m_strNominalRate", "m_strRepayment",
                                "m_strFixedYears"};
  for (int k = 0; k < 4; ++k)
    for (int f = 0; f < 5; ++f) {
      // For the third offer's nominal rate, k = 2 and f = 2: index 14, name m_strNominalRate3,
      // control 1142.
      const MemberSpec& m = cls.fileOrder[2 + 5 * k + f];
      EXPECT_EQ(m.name, std::string(fields[f]) + std::to_string(k + 1));
      EXPECT_EQ(m.control, 1100 + 20 * k + f);
      EXPECT_EQ(m.kind, MemberKind::Text);
    }
  EXPECT_EQ(cls.fileOrder[22].name, "m_strCurrency");
  EXPECT_EQ(cls.fileOrder[23].name, "m_strNotes");
  // Added later, after the notes: a file without them is an older one.
  EXPECT_EQ(cls.optionalTail, 8u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(cls.fileOrder[24 + 2 * k].name, "m_strSpecialRepayment" + std::to_string(k + 1));
    EXPECT_EQ(cls.fileOrder[24 + 2 * k].control, 1100 + 20 * k + 13);
    EXPECT_EQ(cls.fileOrder[25 + 2 * k].name, "m_strFollowUpRepayment" + std::to_string(k + 1));
    EXPECT_EQ(cls.fileOrder[25 + 2 * k].control, 1100 + 20 * k + 14);
  }
}

// The comparison's file as an older version wrote it: twenty-four texts.
std::string OlderComparison() {
  // Each number is the length of the text after it: 6 for "250000", 11 for the notes, whose line
  // break counts as two bytes. Two texts, four offers of five and the last two make the
  // twenty-four.
  std::string file = Bytes({6}) + "250000" + Bytes({3}) + "6.0";
  for (int k = 0; k < 4; ++k) file += Bytes({6}) + "Bank " + static_cast<char>('A' + k) + Bytes({3}) + "100" +
                                     Bytes({3}) + "3.5" + Bytes({3}) + "2.0" + Bytes({2}) + "10";
  return file + Bytes({4}) + "Euro" + Bytes({11}) + "Zeile\r\nzwei";
}

TEST(CalcFile, TheComparisonOpensOlderFilesAndKeepsNewOnesByteForByte) {
  const DocumentClass& cls = *FindDocumentClass("CFADoc17");
  CalcDocument older(cls);
  // The bytes end exactly where the optional tail begins, which is accepted; the eight missing
  // texts read as empty.
  ASSERT_FALSE(DecodeDocument(OlderComparison(), older));
  EXPECT_EQ(older.Text("m_strName4"), "Bank D");
  EXPECT_EQ(older.Text("m_strNotes"), "Zeile\r\nzwei");
  EXPECT_EQ(older.Text("m_strSpecialRepayment1"), "");
  EXPECT_EQ(older.Text("m_strFollowUpRepayment4"), "");
  // Without the new inputs it is written as before.
  EXPECT_EQ(Encode(older), OlderComparison());

  older.SetText("m_strSpecialRepayment2", "5000");
  older.SetText("m_strFollowUpRepayment3", "3.0");
  const std::string now = Encode(older);
  // One filled text in the tail brings all eight into the file. They run in pairs per offer: two
  // empty for offer 1, "5000" and an empty one for offer 2, an empty one and "3.0" for offer 3,
  // two empty for offer 4.
  EXPECT_EQ(now, OlderComparison() + Bytes({0, 0, 4}) + "5000" + Bytes({0, 0, 3}) + "3.0" + Bytes({0, 0}));
  CalcDocument back(cls);
  ASSERT_FALSE(DecodeDocument(now, back));
  EXPECT_EQ(back.Text("m_strSpecialRepayment2"), "5000");
  EXPECT_EQ(back.Text("m_strFollowUpRepayment3"), "3.0");
  EXPECT_EQ(Encode(back), now);
}

TEST(CalcFile, ADamagedComparisonIsRefusedWhole) {
  const DocumentClass& cls = *FindDocumentClass("CFADoc17");
  const std::string good = OlderComparison();
  // Where the third text (Bank A's name) and the fourth (its payout) begin.
  const size_t name = 1 + 6 + 1 + 3;
  // Offsets count length bytes too: the volume takes 1 + 6 and the rate 1 + 3, so the name starts
  // at 11; its own 1 + 6 bytes put the payout at 18.
  const size_t payout = name + 1 + 6;
  // The tail is all or nothing: with three of its eight texts present, 24 + 3 are read and the
  // 28th is reported.
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } const cases[] = {
      {"a byte after the last text", good + std::string(8, '\0') + "x",
       "Die Datei ist unvollständig oder beschädigt.\nNach dem letzten Feld folgen weitere Daten."},
      {"the later texts cut short", good + Bytes({0, 0, 0}),
       "Die Datei ist unvollständig oder beschädigt.\nDas 28. Feld kann nicht gelesen werden."},
      {"a line break in a payout", good.substr(0, payout) + Bytes({3}) + "9\n8" + good.substr(payout + 4),
       "Die Datei ist unvollständig oder beschädigt.\nDas 4. Feld kann nicht gelesen werden."},
      {"a control character in a name", good.substr(0, name) + Bytes({6}) + "Bank\x01A" + good.substr(name + 7),
       "Die Datei ist unvollständig oder beschädigt.\nDas 3. Feld kann nicht gelesen werden."},
  };
  for (const Case& c : cases) {
    CalcDocument doc(cls);
    // A marker that must survive: the volume is the first field and is readable in these bytes, so
    // storing fields while still reading would overwrite it.
    doc.SetText("m_strVolume", "unverändert");
    const auto err = DecodeDocument(c.bytes, doc);
    ASSERT_TRUE(err) << c.what;
    EXPECT_EQ(*err, c.message) << c.what;
    EXPECT_EQ(doc.Text("m_strVolume"), "unverändert") << c.what;
  }
  // Signs, separators and what follows a number pass, as the form reads them;
  // so do letters, which the form keeps in an offer it does not use.
  for (const std::string& number : std::vector<std::string>{"-100", ".5", ",5", " 3,5 %", "1e3", "98x", "abc",
                                                            std::string(201, '1')}) {
    // Cuts out the payout's length byte and three digits, hence payout + 4, and puts the other
    // text with its own prefix there.
    const std::string bytes = good.substr(0, payout) + LengthPrefix(number.size()) + number + good.substr(payout + 4);
    CalcDocument doc(cls);
    EXPECT_FALSE(DecodeDocument(bytes, doc)) << number;
  }
  // Names of any length, with tabs, as every version wrote them, open.
  for (const std::string& offer : {std::string(201, 'x'), std::string(70000, 'x'), std::string("Bank\tA")}) {
    // name + 7 skips the length byte and the six of "Bank A". The name of 70000 characters needs
    // the seven-byte prefix, and encoding it again must choose the same form.
    const std::string bytes = good.substr(0, name) + LengthPrefix(offer.size()) + offer + good.substr(name + 7);
    CalcDocument doc(cls);
    EXPECT_FALSE(DecodeDocument(bytes, doc)) << offer.size();
    EXPECT_EQ(doc.Text("m_strName1"), offer);
    EXPECT_EQ(Encode(doc), bytes);
  }
  // Random bytes named .vgl never open.
  std::mt19937 rng(31);
  for (int trial = 0; trial < 2000; ++trial) {
    std::string bytes(rng() % 400, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    CalcDocument doc(cls);
    EXPECT_TRUE(DecodeDocument(bytes, doc)) << trial;
  }
  // The other file types read as they always have.
  CalcDocument loan(*FindDocumentClass("CFa3Doc"));
  // This class reads its seven texts and ignores the extra "x", where the comparison refuses data
  // after its last field.
  EXPECT_FALSE(DecodeDocument(Bytes({3}) + "abc" + std::string(6, '\0') + "x", loan));
  EXPECT_EQ(loan.Text("m_strVolume"), "abc");
}

// What a save writes into a field is what opening reads from it, for every
// calculation file type: control characters other than a tab (and the notes'
// line breaks) and the unassigned bytes are neither written nor read.
TEST(CalcFile, EveryFileTypeHoldsInItsFieldsOnlyWhatASaveWrites) {
  struct Case {
    const char* what;
    std::string text;
    bool inLine, inNotes;  // written and read in a line field, in the notes
    const char* named;     // how the save names the refused character
  } const cases[] = {
      {"letters", "Straße € „x“ 5,5 %", true, true, ""},
      {"a tab", "Bank\tA", true, true, ""},
      {"line breaks", "Zeile 1\r\nZeile 2\n", false, true, "Zeilenumbruch"},
      {"a control character", "Bank\x01" "A", false, false, "Steuerzeichen U+0001"},
      {"an escape", "\x1b[0m", false, false, "Steuerzeichen U+001B"},
      {"delete", "x\x7f", false, false, "Steuerzeichen U+007F"},
      {"an unassigned code", "x\u0081", false, false, "Steuerzeichen U+0081"},
      {"a C1 control", "x\u009d", false, false, "Steuerzeichen U+009D"},
  };
  for (const auto& cls : AllDocumentClasses()) {
    CalcDocument doc(cls);
    for (const auto& m : doc.Members()) {
      if (m.kind != MemberKind::Text) continue;
      const bool notes = m.name == "m_strNotes";
      EXPECT_EQ(m.shape, notes ? TextShape::Notes : TextShape::Line) << cls.name << m.name;
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(cls.name) + " " + std::string(m.name) + ": " + c.what);
        CalcDocument written(cls);
        written.SetText(m.name, c.text);
        const auto encoded = EncodeDocument(written);
        const bool fits = notes ? c.inNotes : c.inLine;
        if (!fits) {
          const auto* refused = std::get_if<Unencodable>(&encoded);
          ASSERT_TRUE(refused);
          EXPECT_EQ(refused->member, m.name);
          EXPECT_EQ(refused->character, c.named);
        } else {
          ASSERT_TRUE(std::holds_alternative<std::string>(encoded));
          CalcDocument back(cls);
          ASSERT_FALSE(DecodeDocument(std::get<std::string>(encoded), back));
          EXPECT_EQ(back.Text(m.name), c.text);
        }
        // The same bytes put into a file by hand: refused whole, or read.
        const auto raw = Utf8ToCp1252(c.text);
        // The conversion lets control characters and unassigned codes through as bytes, so the
        // refusal has to come from the encoder and the decoder themselves.
        ASSERT_TRUE(raw);
        std::string file;
        // Builds a minimal file: selections as four zero bytes, the field under test with the raw
        // text, other texts empty. Matching by name fills both places of a field that is stored
        // twice.
        for (const auto& f : cls.fileOrder)
          file += f.kind == MemberKind::Selection ? std::string(4, '\0')
                                                  : f.name == m.name ? LengthPrefix(raw->size()) + *raw : std::string(1, '\0');
        CalcDocument read(cls);
        read.SetText(m.name, "unverändert");
        const auto err = DecodeDocument(file, read);
        EXPECT_EQ(err.has_value(), !fits);
        if (err) {
          EXPECT_NE(err->find("kann nicht gelesen werden"), std::string::npos) << *err;
          EXPECT_EQ(read.Text(m.name), "unverändert");
        }
      }
    }
  }
}

// Random bytes named as any calculation file never open.
TEST(CalcFile, RandomBytesOpenAsNoCalculation) {
  std::mt19937 rng(36);
  for (const auto& cls : AllDocumentClasses()) {
    if (cls.fileOrder.empty()) continue;
    int opened = 0;
    for (int trial = 0; trial < 2000; ++trial) {
      std::string bytes(rng() % 400, '\0');
      for (char& b : bytes) b = static_cast<char>(rng());
      CalcDocument doc(cls);
      // Adds 1 for each trial that decodes without an error, so a failure gives one count per
      // class instead of a line per trial.
      opened += !DecodeDocument(bytes, doc).has_value();
    }
    EXPECT_EQ(opened, 0) << cls.name;
  }
}

TEST(CalcFile, VariableSecuritiesCarryTheTwelfthYearTwiceAndReadTheSecond) {
  const DocumentClass& cls = *FindDocumentClass("CFADoc8");
  ASSERT_EQ(cls.fileOrder.size(), 25u);
  EXPECT_EQ(cls.fileOrder[13].name, "m_strYear12");
  EXPECT_EQ(cls.fileOrder[14].name, "m_strYear12");
  // An empty text and a selection of 0 come first, then eleven empty texts; that is 1 + 4 + 11 =
  // 16 bytes, so the two twelfth years lie at 16 and 18.
  std::string file = Bytes({0}) + Bytes({0, 0, 0, 0});
  for (int k = 0; k < 11; ++k) file += Bytes({0});
  file += Bytes({1, '5'}) + Bytes({1, '7'});
  for (int k = 0; k < 10; ++k) file += Bytes({0});
  CalcDocument doc(cls);
  ASSERT_FALSE(DecodeDocument(file, doc));
  // Both entries fill the same member, so the later one wins.
  EXPECT_EQ(doc.Text("m_strYear12"), "7");
  EXPECT_EQ(doc.Selection("m_nInvestmentType"), 0);
  // Saving writes the member's one value to both places, so the first copy changes from 5 to 7 and
  // the bytes are not those that were read.
  EXPECT_EQ(Encode(doc), std::string(file).replace(16, 2, Bytes({1, '7'})));
}

TEST(CalcFile, MalformedFilesAreRefusedWholeAndLeaveTheDocumentAlone) {
  // Length 2, "36" and six empty texts: seven fields in nine bytes. Dropping the last byte
  // therefore removes just the seventh field.
  const std::string good = Bytes({2, '3', '6', 0, 0, 0, 0, 0, 0});
  const std::string bad[] = {
      "",                                                           // nothing at all
      good.substr(0, 8),                                            // ends before the last field
      Bytes({5, 'a', 'b'}),                                         // text runs past the end
      Bytes({0xFF, 0x10}),                                          // cut inside a long prefix
      Bytes({0xFF, 0xFF, 0xFF, 0x10, 0, 0}),                        // cut inside the 32-bit length
      Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),            // 2 GiB claimed
      Bytes({0xFF, 0xFE, 0xFF, 0x02, 'a', 'b', 0, 0, 0, 0, 0, 0}),  // a prefix form we do not read
  };
  for (const auto& bytes : bad) {
    CalcDocument doc(*FindDocumentClass("CFa3Doc"));
    doc.SetText("m_strVolume", "before");
    const auto err = DecodeDocument(bytes, doc);
    ASSERT_TRUE(err) << bytes.size();
    EXPECT_FALSE(err->empty());
    EXPECT_EQ(doc.Text("m_strVolume"), "before");
    EXPECT_EQ(doc.Text("m_strTerm"), "");
  }
  CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  EXPECT_FALSE(DecodeDocument(good, doc));
  EXPECT_EQ(doc.Text("m_strVolume"), "36");
}

TEST(CalcFile, AnUnreadableFieldIsNamedByItsLabel) {
  FormSpec form;
  // The control number ties the label to the field. The message drops the "&" and the colon;
  // without a form it counts fields from 1 instead.
  form.controls = {{1004, ControlKind::Edit, "&Kreditbetrag:", {}, 0, {}}};
  const std::string cut = Bytes({5, 'a', 'b'});  // the first field, the volume, runs past the end
  CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  const auto named = DecodeDocument(cut, doc, &form);
  ASSERT_TRUE(named);
  EXPECT_EQ(*named,
            "Die Datei ist unvollständig oder beschädigt.\nDas Feld \"Kreditbetrag\" kann nicht gelesen werden.");
  const auto unlabelled = DecodeDocument(Bytes({0, 0, 0, 0, 0}), doc);  // ends before the sixth field
  ASSERT_TRUE(unlabelled);
  EXPECT_EQ(*unlabelled, "Die Datei ist unvollständig oder beschädigt.\nDas 6. Feld kann nicht gelesen werden.");
}

TEST(CalcFile, UnencodableCharacterNamesItsFieldAndKeepsThePreviousFile) {
  const auto dir = std::filesystem::temp_directory_path() / "fa3_calc_file_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "kredit.anu").string();
  CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  doc.SetText("m_strVolume", "1000");
  ASSERT_FALSE(SaveDocumentFile(path, doc));
  const auto before = ReadWholeFile(path);

  // The sign ₿ does not exist in cp1252, so encoding fails and the file must keep the bytes saved
  // before.
  doc.SetText("m_strNotes", "Notiz ₿");
  FormSpec table;
  table.controls = {{1015, ControlKind::Edit, "Anmerkungen:", {}, 0, {}}};
  const auto err = SaveDocumentFile(path, doc, &table);
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("₿"), std::string::npos);
  EXPECT_NE(err->find("Anmerkungen:"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(path), before);

  // A save into a folder that does not exist fails with a reason and writes nothing.
  EXPECT_TRUE(SaveDocumentFile((dir / "fehlt" / "x.anu").string(), CalcDocument(*FindDocumentClass("CFa3Doc"))));
  std::filesystem::remove_all(dir);
}

// The committed calculation files (the fuzzing's seeds) open with their
// calculator and save again byte for byte.
TEST(CalcFile, CommittedFilesOpenAndSaveTheSame) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(FA3_CALC_FILE_FIXTURES)) {
    const std::string path = entry.path().string();
    const CatalogueEntry* calculator = FindByFileName(entry.path().filename().string());
    if (calculator == nullptr) continue;
    ++files;
    const auto doc = NewDocument(*calculator);
    const auto form = calculator->makeForm();
    ASSERT_FALSE(LoadDocumentFile(path, *doc, &form->Table())) << path;
    EXPECT_EQ(Encode(*doc), *ReadWholeFile(path)) << path;
  }
  // Without this floor, an empty folder or unmatched names would pass with no file checked.
  EXPECT_GE(files, 11);
}

// Whatever the path names, opening answers with a message: a device, a pipe,
// a file larger than any calculation file, while one at the limit is read.
TEST(CalcFile, FilesNoCalculationFileCanBeAreRefusedUnread) {
  namespace fs = std::filesystem;
  const auto dir = fs::temp_directory_path() / ("fa3_calc_file_open_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Reading this device would never end, so the kind of file has to be checked before its content.
  fs::create_symlink("/dev/zero", dir / "zero.anu");
  // Opening a pipe for reading normally waits for a writer; none comes here, so a plain open would
  // hang the test.
  ASSERT_EQ(mkfifo((dir / "pipe.anu").c_str(), 0600), 0);
  const auto sized = [&](const char* name, std::uintmax_t size) {
    std::ofstream(dir / name).close();
    fs::resize_file(dir / name, size);  // sparse
  };
  // 1 TiB; the constant is widened first, because shifting a 32-bit int by 40 is undefined.
  sized("big.anu", std::uintmax_t{1} << 40);
  // One byte over the limit and, below, exactly the limit, which pins the comparison.
  sized("limit.anu", kMaxCalcFileBytes + 1);
  sized("full.anu", kMaxCalcFileBytes);
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"zero.anu", "kann nicht geöffnet werden:\nDas ist keine gewöhnliche Datei."},
      {"pipe.anu", "kann nicht geöffnet werden:\nDas ist keine gewöhnliche Datei."},
      {"big.anu", "kann nicht geöffnet werden:\nDie Datei ist größer als 16 MB."},
      {"limit.anu", "kann nicht geöffnet werden:\nDie Datei ist größer als 16 MB."},
  };
  for (const auto& c : cases) {
    const std::string path = (dir / c.file).string();
    CalcDocument doc(*FindDocumentClass("CFa3Doc"));
    doc.SetText("m_strVolume", "1000");
    const auto err = LoadDocumentFile(path, doc);
    ASSERT_TRUE(err) << c.file;
    EXPECT_NE(err->find(c.message), std::string::npos) << *err;
    EXPECT_NE(err->find("„" + path + "“"), std::string::npos) << *err;
    EXPECT_EQ(doc.Text("m_strVolume"), "1000") << c.file;
  }
  // At the limit the file is still read.
  CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  doc.SetText("m_strVolume", "1000");
  EXPECT_FALSE(LoadDocumentFile((dir / "full.anu").string(), doc));
  // The file is all zero bytes: the first seven are empty texts and the rest is ignored by this
  // class, so the former volume is replaced by an empty one.
  EXPECT_EQ(doc.Text("m_strVolume"), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fa3
