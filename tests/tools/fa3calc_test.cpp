/*
 * These tests run the fa3calc program through a shell and judge it by what a user gets: exit
 * status, standard output, error text and the files left behind. Each test hands its steps to
 * Fa3calc, mostly inside the fixture's own folder, so relative file names in the steps land there
 * and can be read back. The steps of one command take effect in order, which is why inputs stand
 * before the press that calculates with them. State passes between two runs only through files,
 * and several tests start the program twice to check just that. Status 1 stands for a file or
 * export that failed, status 2 for a command that could not be understood.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
#include "tests/tools/fa3calc_runner.h"

namespace {

namespace fs = std::filesystem;

using Result = Fa3calcResult;

// The C locale is the default, so German texts and figures expected below may not depend on the
// user's locale. The arguments reach a shell as they are, and a test must quote them itself.
Result Fa3calc(const std::string& args, const fs::path& dir = fs::temp_directory_path(),
               const std::string& env = "LC_ALL=C LANG=C") {
  return RunFa3calc(args, dir, env);
}

// Gives each test an empty folder. The process id in its name keeps test processes running side by
// side apart; tests within one process share the name and rely on TearDown to clear it.
class Fa3calcTest : public ::testing::Test {
 protected:
  // The folder must be named before the environment variable is set from it. The program sees the
  // variable because child processes inherit the environment.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("fa3calc_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // The solver's log goes to the program's data folder: the test's own.
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  }
  // Links are removed without following them, so the one to /dev/zero made by a test below leaves
  // the device alone.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Fa3calcTest, ListsTheBuiltForms) {
  const Result r = Fa3calc("forms");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("annuity\tBerechnung Annuitäten- Hypothekendarlehen\n"), std::string::npos);
}

// The field shows the payment rounded to 1510.42 while the settings keep 1510.4166666667, and both
// use a decimal point even under the German locale.
TEST_F(Fa3calcTest, CalculatesTheFirstRunExampleUnderEveryLocale) {
  for (const char* env : {"LC_ALL=C LANG=C", "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8"}) {
    const Result r = Fa3calc("run annuity press:1000 --json", dir_, env);
    ASSERT_EQ(r.status, 0) << env;
    EXPECT_NE(r.out.find(R"("1011":{"label":"Rate","text":"1510.42")"), std::string::npos) << env;
    EXPECT_NE(r.out.find(R"("1012":{"label":"Restschuld","text":"184426.27")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("1013":{"label":"Effektivverzinsung","text":"7.01")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("text":"OK","enabled")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("Waehrung":{"Name":"Euro"})"), std::string::npos);
    EXPECT_NE(r.out.find(R"("rate":"1510.4166666667")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("modified":true)"), std::string::npos);
  }
}

// What the fields show is saved, calculated or not; the results and the
// settings stay those of the last calculation.
TEST_F(Fa3calcTest, TypedInputsAreSavedWithoutACalculation) {
  // No press:1000 among the steps, so the inputs are saved as typed but the calculation's setting
  // "kreditbetrag" must not turn up. The grouped "123.456,00" comes back from the file as
  // 123456.00.
  const Result saved = Fa3calc("run annuity 1004=123.456,00 1006=4,5 --save x.anu --json", dir_);
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out.find("kreditbetrag"), std::string::npos);
  const Result reopened = Fa3calc("run annuity --open x.anu --json", dir_);
  ASSERT_EQ(reopened.status, 0) << reopened.err;
  EXPECT_NE(reopened.out.find(R"("1004":{"label":"Kreditvolumen","text":"123456.00")"), std::string::npos);
  EXPECT_NE(reopened.out.find(R"("1006":{"label":"Jahresnominalzins in %","text":"4.5")"), std::string::npos);
  // Calculated, the same inputs give the same file.
  ASSERT_EQ(Fa3calc("run annuity 1004=123.456,00 1006=4,5 press:1000 --save y.anu", dir_).status, 0);
  const Result calculated = Fa3calc("run annuity --open y.anu --json", dir_);
  EXPECT_NE(calculated.out.find(R"("1004":{"label":"Kreditvolumen","text":"123456.00")"), std::string::npos);
}

// Each text in the file has its length in front, so an empty one is a single zero byte and a new
// document is seven of them.
TEST_F(Fa3calcTest, NewDocumentSavesSevenEmptyTextsAndFilesRoundTrip) {
  ASSERT_EQ(Fa3calc("run annuity --save new.anu", dir_).status, 0);
  EXPECT_EQ(fa3::ReadWholeFile((dir_ / "new.anu").string()), std::string(7, '\0'));

  ASSERT_EQ(Fa3calc("run annuity 1007=36 1004=12,5 1015='Notiz ä' press:1000 --save k.anu", dir_).status, 0);
  const std::string bytes = *fa3::ReadWholeFile((dir_ / "k.anu").string());
  // The volume comes first in the file although 1007 was typed first, and its comma is stored as a
  // point. The literal is in two pieces because a hex escape takes in every hex digit that
  // follows: "\x0412" would be read as one character.
  EXPECT_EQ(bytes.substr(0, 5), std::string("\x04"
                                            "12.5"));
  EXPECT_NE(bytes.find(std::string("\x02"
                                   "36")),
            std::string::npos);
  // Length 7 is six bytes for "Notiz " and one for the ä, which is the single byte E4 here and not
  // the two bytes of UTF-8.
  EXPECT_NE(bytes.find(std::string("\x07Notiz \xE4")), std::string::npos);

  const Result reopened = Fa3calc("run annuity --open k.anu", dir_);
  EXPECT_EQ(reopened.status, 0);
  EXPECT_NE(reopened.out.find("1004 [Kreditvolumen] 12.5\n"), std::string::npos);
  EXPECT_NE(reopened.out.find("1015 [Anmerkungen:] Notiz ä\n"), std::string::npos);
  // Opening a file is no change, so the document must not count as modified.
  EXPECT_EQ(reopened.out.find("(modified)"), std::string::npos);
}

// The second run starts in another folder and types nothing, so whatever it shows of the first run
// came through s.ini.
TEST_F(Fa3calcTest, SettingsFileCarriesInputsAndShellKeysAcrossRuns) {
  ASSERT_EQ(Fa3calc("run annuity --settings s.ini 1004=12,5 press:1000", dir_).status, 0);
  const fs::path other = dir_ / "anderswo";
  fs::create_directories(other);
  const Result second = Fa3calc("run annuity --settings ../s.ini --json", other);
  EXPECT_NE(second.out.find(R"("1004":{"label":"Kreditvolumen","text":"12.5")"), std::string::npos);
  // The program folder stays the one of the first start.
  EXPECT_NE(second.out.find(("\"1002\":{\"label\":\"\",\"text\":\"" + dir_.string() + "/htmlframes/a.htm\"")),
            std::string::npos);
  EXPECT_EQ(second.out.find("\"dir\""), std::string::npos);  // nothing written to "dir" again
}

// The German display is a way of showing: the figures read "1.510,42", while
// the file, the settings and the export are the same as without it.
TEST_F(Fa3calcTest, GermanDisplayChangesWhatIsShownOnly) {
  // Both runs use the same file names in folders of their own, so their files can be compared pair
  // by pair.
  std::map<std::string, Result> runs;
  for (const std::string name : {"plain", "german"}) {
    const fs::path dir = dir_ / name;
    fs::create_directories(dir);
    if (name == "german") {
      // The function hands back an error if there is one, so false means the file was written.
      ASSERT_FALSE(fa3::WriteFileAtomically((dir / "s.ini").string(), "[Anzeige]\nDeutscheZahlen=1\n"));
    }
    runs[name] =
        Fa3calc("run annuity --settings s.ini press:1000 press:1020 --save k.anu --export plan.csv --json", dir);
    ASSERT_EQ(runs[name].status, 0) << runs[name].err;
  }
  const std::string& german = runs["german"].out;
  EXPECT_NE(german.find(R"("1011":{"label":"Rate","text":"1.510,42")"), std::string::npos) << german.substr(0, 2000);
  EXPECT_NE(german.find(R"("1012":{"label":"Restschuld","text":"184.426,27")"), std::string::npos);
  EXPECT_NE(german.find(R"("1013":{"label":"Effektivverzinsung","text":"7,01")"), std::string::npos);
  EXPECT_NE(runs["plain"].out.find(R"("text":"1510.42")"), std::string::npos);
  for (const char* file : {"k.anu", "plan.csv"})
    EXPECT_EQ(fa3::ReadWholeFile((dir_ / "german" / file).string()),
              fa3::ReadWholeFile((dir_ / "plain" / file).string()))
        << file;
  // The two settings files may differ only in the display section and the start folder. Both
  // differences are taken out, then the rest must match byte for byte.
  std::string settings = *fa3::ReadWholeFile((dir_ / "german" / "s.ini").string());
  // The blank line that closes the section belongs to the text to cut out; left in, it would spoil
  // the comparison.
  const std::string choice = "[Anzeige]\nDeutscheZahlen=1\n\n";
  ASSERT_NE(settings.find(choice), std::string::npos) << settings;
  settings.erase(settings.find(choice), choice.size());
  // The program folder is where each run started.
  settings.replace(settings.find("german\n"), 7, "plain\n");
  EXPECT_EQ(settings, *fa3::ReadWholeFile((dir_ / "plain" / "s.ini").string()));
}

// A damaged settings file is kept beside and the run goes on with fresh settings.
TEST_F(Fa3calcTest, ADamagedSettingsFileIsKeptBesideAndTheRunGoesOn) {
  // Two kinds of damage: bytes that are no text, and a file that starts as proper settings but
  // grows past 1 MiB (1048576 bytes). Its Name=Yen shows later whether anything of it was taken
  // over.
  std::string noise(4096, '\0'), huge = "[Waehrung]\nName=Yen\n[x]\n";
  unsigned state = 31;
  // A fixed start value gives the same noise in every run. The shift takes high bits, since the
  // low bits of such a generator repeat after a short cycle.
  for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 23);
  while (huge.size() <= (1u << 20)) huge += "schluessel" + std::to_string(huge.size()) + "=1\n";
  for (const std::string& bytes : {noise, huge}) {
    // Clears the copy kept in the previous round, so the comparison below can only succeed with
    // one made in this round.
    fs::remove(dir_ / "s.ini.beschädigt");
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // the program starts.
    std::ofstream(dir_ / "s.ini", std::ios::binary) << bytes;
    const Result r = Fa3calc("run annuity --settings s.ini 1004=12345 press:1000", dir_);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("können nicht gelesen werden: Die Datei ist beschädigt."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("s.ini.beschädigt“ aufbewahrt"), std::string::npos) << r.err;
    // This text would mean that the fresh settings could not be stored either.
    EXPECT_EQ(r.err.find("gespeichert werden"), std::string::npos) << r.err;
    EXPECT_EQ(fa3::ReadWholeFile((dir_ / "s.ini.beschädigt").string()), bytes);
    const std::string fresh = fa3::ReadWholeFile((dir_ / "s.ini").string()).value_or("");
    EXPECT_NE(fresh.find("kreditbetrag=12345"), std::string::npos) << fresh.substr(0, 200);
    EXPECT_EQ(fresh.find("Yen"), std::string::npos);
    // Far below the 1 MiB of the damaged file, so its keys were not carried along.
    EXPECT_LT(fresh.size(), 2000u);
  }
}

// Positions scale with the page: on 4800x6600 the heading's y of 660 is a tenth of the height, the
// payment stands at half the width and a third of the height, and the version line at 5610 is 85 %
// down.
TEST_F(Fa3calcTest, PrintsTheShortReportOntoTheGivenPage) {
  const Result r = Fa3calc("run annuity press:1021 --page 4800x6600 --json", dir_);
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(
      r.out.find(
          R"({"op":"text","x":200,"y":660,"text":"Konditionen eines Annuitäten- hypothekenkredites","face":"Courier New","height":108,"italic":false,"color":"#0000ff"})"),
      std::string::npos);
  EXPECT_NE(r.out.find(R"({"op":"text","x":2400,"y":2200,"text":"1510.42")"), std::string::npos);
  EXPECT_NE(
      r.out.find(
          R"({"op":"text","x":200,"y":5610,"text":"Finaro Version 3.1","face":"Courier New","height":97,"italic":true)"),
      std::string::npos);
}

// The steps go behind "run annuity" on a shell command line; unused places in expected are
// nullptr.
struct EdgeCase {
  const char* steps;
  const char* expected[3];  // texts that must appear in the text output
};

// Worked figures and substitutions, as a user would type them.
TEST_F(Fa3calcTest, AnnuityEdgeCasesThroughTheDriver) {
  // Neighbouring rows pin down where a limit lies: a volume of 10000000 is accepted and
  // 10000000.01 is not, while a rate of 24.99 passes and 25 is replaced by 10.0. With 1008=0 the
  // debt stays at 250000.00, so the payment of 1093.75 is interest alone, 5.25 % a year. Line
  // breaks inside a text are printed as visible escapes, hence the doubled backslashes.
  const EdgeCase cases[] = {
      {"1005=100 press:1000", {"1013 [Effektivverzinsung] 5.38", "1014 [Plausibilität:] OK  (read-only)", nullptr}},
      {"1005=80 press:1000", {"1014 [Plausibilität:] OK  (read-only)", nullptr, nullptr}},
      {"1004=0 press:1000", {"1004 [Kreditvolumen] 100000.00", "Kreditvolumen zu klein -> <= 0.0", nullptr}},
      {"1004=10000000 press:1000", {"1014 [Plausibilität:] OK  (read-only)", nullptr, nullptr}},
      {"1004=10000000.01 press:1000", {"Berechnung ungültig!\\r\\nKreditvolumen zu groß", nullptr, nullptr}},
      {"1006=25 press:1000", {"1006 [Jahresnominalzins in %] 10.0", nullptr, nullptr}},
      {"1006=24.99 press:1000", {"1014 [Plausibilität:] OK  (read-only)", nullptr, nullptr}},
      {"1005=70 press:1000", {"1005 [Auszahlungskurs in %] 90.0", "1013 [Effektivverzinsung] 7.01", nullptr}},
      {"1004=0 1007=26 press:1000", {"1007 [Laufzeit in Jahren] 26", "[annudat] fschreibung = 26", nullptr}},
      {"1004=100000 1005=100 1006=10 1007=25 1008=2 press:1000",
       {"1012 [Restschuld] -121138.90", "Negative Restschuld!", "1013 [Effektivverzinsung] 10.49"}},
      {"1008=0 press:1000", {"1012 [Restschuld] 250000.00", "1011 [Rate] 1093.75", nullptr}},
      {"1004=12,5 press:1000", {"1004 [Kreditvolumen] 12,5", "[annudat] kreditbetrag = 12.5", "m_strVolume = 12.5"}},
      // German grouping: the amount meant, stored plainly.
      {"1004=1.234,56 press:1000", {"[annudat] kreditbetrag = 1234.56", "1011 [Rate]   7.46", nullptr}},
      {"1004=-5 press:1000", {"Fehlerhafte Eingabe! -> ok", nullptr, nullptr}},
      {"1004=0 1007=0 press:1000", {"1013 [Effektivverzinsung] --", "Effektivzins nicht berechenbar", nullptr}},
      {"1004=0 1008=1e308 press:1000",
       {"1011 [Rate] nicht berechenbar", "[annudat] restschuld = nicht berechenbar", nullptr}},
  };
  for (const auto& c : cases) {
    const Result r = Fa3calc(std::string("run annuity ") + c.steps, dir_);
    // Implausible input is answered in the form's texts and is no failure of the run.
    EXPECT_EQ(r.status, 0) << c.steps;
    // Searching for a null pointer is undefined, so the unused places are skipped.
    for (const char* text : c.expected)
      if (text) {
        EXPECT_NE(r.out.find(text), std::string::npos) << c.steps << " -> " << text << "\n" << r.out;
      }
  }
}

TEST_F(Fa3calcTest, LargestPageSizeStillPrints) {
  const Result r = Fa3calc("run annuity press:1021 --page 2147483647x2147483647 --json", dir_);
  EXPECT_EQ(r.status, 0);
  // 85 % of 2147483647, cut to a whole number, is 1825361099. The page size is the largest 32-bit
  // int, so multiplying it by 85 before dividing would overflow in that type.
  EXPECT_NE(r.out.find(R"("y":1825361099,"text":"Finaro Version 3.1")"), std::string::npos);
}

TEST_F(Fa3calcTest, PdfOutputIsWritten) {
  ASSERT_EQ(Fa3calc("run annuity press:1021 --pdf report.pdf", dir_).status, 0);
  const auto pdf = fa3::ReadWholeFile((dir_ / "report.pdf").string());
  // Stops the test here if the file is absent, because the next line dereferences the result.
  ASSERT_TRUE(pdf);
  EXPECT_EQ(pdf->substr(0, 5), "%PDF-");
}

TEST_F(Fa3calcTest, FileThatCannotBeOpenedExitsWithOne) {
  // The length byte promises five characters and only two follow. The literal is split because "a"
  // and "b" are hex digits and would join the escape; the count 3 covers the length byte and both
  // letters.
  std::ofstream(dir_ / "kaputt.anu", std::ios::binary) << std::string(
      "\x05"
      "ab",
      3);
  // A folder with the right extension, so the name alone cannot tell it from a calculation file.
  fs::create_directories(dir_ / "ordner.anu");
  // Files no calculation file can be: refused unread, at once.
  fs::create_symlink("/dev/zero", dir_ / "zero.anu");
  std::ofstream(dir_ / "big.anu").close();
  // 2^40 bytes is 1 TiB, far above the 16 MB limit, so reading it before checking the size would
  // take very long.
  fs::resize_file(dir_ / "big.anu", std::uintmax_t{1} << 40);  // sparse: takes no room
  const std::pair<const char*, const char*> cases[] = {
      {"kaputt.anu", "unvollständig"},
      {"ordner.anu", "Ordner"},
      {".", "Ordner"},
      {"fehlt.anu", "existiert nicht"},
      {"zero.anu", "Die Datei „zero.anu“ kann nicht geöffnet werden:\nDas ist keine gewöhnliche Datei."},
      {"big.anu", "Die Datei „big.anu“ kann nicht geöffnet werden:\nDie Datei ist größer als 16 MB."}};
  for (const auto& [file, reason] : cases) {
    const Result bad = Fa3calc(std::string("run annuity --open ") + file, dir_);
    EXPECT_EQ(bad.status, 1) << file;
    // A failed opening must not print a form, which a caller could take for the file's contents.
    EXPECT_EQ(bad.out, "") << file;
    EXPECT_NE(bad.err.find(reason), std::string::npos) << file << ": " << bad.err;
  }
}

TEST_F(Fa3calcTest, UnknownFormControlOrStepExitsWithTwo) {
  // The wrong steps cover names that do not exist (4711, 9999), typing into the calculated payment
  // 1011, numbers beyond 32 bits, and steps with a part left out. In "1004#" the # reaches the
  // program, since a shell starts a comment only at the beginning of a word.
  for (const char* args :
       {"run nosuch", "run annuity press:4711", "run annuity 9999=1", "run annuity 1011=1", "run annuity bogus",
        "run annuity --page 10", "run annuity --answer vielleicht", "frobnicate", "run annuity press:9999999999",
        "run annuity press:-", "run annuity press:", "run annuity 1004#", "run annuity --page 5x99999999999"}) {
    const Result r = Fa3calc(args, dir_);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("fa3calc"), std::string::npos) << args;
  }
}

// Whether `text` parses as JSON in strict UTF-8 (Python's reader is the judge).
bool IsValidJson(const std::string& text, const fs::path& dir) {
  const fs::path file = dir / "out.json";
  std::ofstream(file, std::ios::binary) << text;
  // Python raises an error on bad UTF-8 as well as on bad JSON and then exits with a status other
  // than 0. The script uses double quotes inside because the shell holds it in single ones.
  // Without python3 the answer is false too.
  const std::string check =
      "/usr/bin/python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))' '" + file.string() +
      "' 2>/dev/null";
  return std::system(check.c_str()) == 0;
}

TEST_F(Fa3calcTest, JsonStaysValidForBytesThatAreNotUtf8) {
  // Latin-1 "ä" (0xE4) typed into the notes and in a chosen file name; a lone 0xFF and a cut sequence.
  for (const char* args : {"run annuity 1015=\"$(printf 'Notiz \\344')\" press:1000 --json",
                           "run solver --choose \"$(printf '/tmp/Zahlungen\\344.xls')\" press:1020 press:1000 --json",
                           "run annuity 1015=\"$(printf 'a\\377b\\303')\" --json"}) {
    // The shell's printf turns the octal \344 into the byte E4, \377 into FF, which UTF-8 never
    // uses, and \303 into C3, the first half of a two-byte character whose second half is missing.
    const Result r = Fa3calc(args, dir_);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_TRUE(IsValidJson(r.out, dir_)) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("\xEF\xBF\xBD"), std::string::npos) << args;  // U+FFFD in place of the byte
  }
}

TEST_F(Fa3calcTest, NominalRateWithHundredsOfZerosIsTinyNotHuge) {
  // The value is 10 to the power of -401, below the smallest double. Number parsers may report it
  // as out of range just like a huge one, and the form must still call it too small.
  const Result r = Fa3calc("run annuity 1006=0," + std::string(400, '0') + "1 press:1000", dir_);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Nominalzins zu klein"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("zu groß"), std::string::npos) << r.out;
}

// The credit and leasing forms' worked figures, and their files reopening byte for byte.
TEST_F(Fa3calcTest, CreditAndLeasingWorkedFigures) {
  // The credit2 figures hang together: 3510.00 + 300.00 = 3810.00, and 18810.00 is 36 times
  // 522.50.
  const std::pair<const char*, std::vector<const char*>> cases[] = {
      {"credit1", {R"("1011":{"label":"Rate","text":"450.10")"}},
      {"credit2",
       {R"("text":"3510.00")", R"("text":"300.00")", R"("text":"3810.00")", R"("text":"18810.00")",
        R"("1011":{"label":"Rate","text":"522.50")"}},
      {"credit-effective", {R"("1011":{"label":"Effektivverzinsung","text":"16.47")", R"("text":"100",)"}},
      {"leasing", {R"("1011":{"label":"Effektivzins:","text":"8.67")", R"("text":"56200.00")"}},
  };
  for (const auto& [form, texts] : cases) {
    const std::string file = std::string("rechnung.") + form;
    const Result r = Fa3calc(std::string("run ") + form + " press:1000 --json --save " + file, dir_);
    ASSERT_EQ(r.status, 0) << form << r.err;
    for (const char* text : texts) EXPECT_NE(r.out.find(text), std::string::npos) << form << ": " << text;
    // Nothing is pressed in this run, so the copy is written from what the file brought in alone.
    const Result again = Fa3calc(std::string("run ") + form + " --open " + file + " --save copy", dir_);
    ASSERT_EQ(again.status, 0) << form << again.err;
    EXPECT_EQ(fa3::ReadWholeFile((dir_ / file).string()), fa3::ReadWholeFile((dir_ / "copy").string())) << form;
  }
}

// The currency converter runs without a window, with the same figures under every locale.
TEST_F(Fa3calcTest, ConvertsCurrenciesWithoutAWindow) {
  for (const char* env : {"LC_ALL=C LANG=C", "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8"}) {
    // The conversion goes over the euro, rounded to three decimals: 152,449 times the fixed
    // 1.95583 DEM per euro is 298,16. No press step is needed, and the results carry a decimal
    // comma under both locales.
    const Result r = Fa3calc("run converter 1003=1000 1004#6 1005#1 --json", dir_, env);
    ASSERT_EQ(r.status, 0) << env << r.err;
    EXPECT_NE(r.out.find(R"("1006":{"label":"Ergebnis","text":"298,16 DEM")"), std::string::npos) << env << r.out;
    EXPECT_NE(r.out.find(R"("1007":{"label":"Rechenweg","text":"über 152,449 EUR")"), std::string::npos) << env;
  }
}

// Nothing is listed as done that was not: a store or a PDF that cannot be written fails the run.
TEST_F(Fa3calcTest, FilesThatCannotBeWrittenExitWithOneAndAreNotListed) {
  // A plain file where the settings path blocker/s.ini needs a folder.
  std::ofstream(dir_ / "blocker") << "";
  fs::create_directories(dir_ / "ordner");
  fs::create_directories(dir_ / "Zahlungsverlauf.csv");
  // settingsLost marks the runs whose settings file is the one that fails; their output must not
  // list the [annudat] section as if it had been stored.
  struct Case {
    const char* args;
    const char* reason;
    bool settingsLost;
  };
  // /dev/full can be opened but refuses every write as if the disk were full, so the PDF fails
  // only while it is being written.
  const Case cases[] = {
      {"run annuity --settings blocker/s.ini press:1000", "kein Ordner", true},
      {"run annuity --settings ordner press:1000", "Ordner, keine Datei", true},
      {"run annuity press:1021 --pdf /dev/full", "voll", false},
      {"run annuity press:1021 --pdf ordner", "Ordner, keine Datei", false},
      {"run annuity press:1000 --save ordner", "Ordner, keine Datei", false},
      // the export's name is a folder
      {"run annuity press:1000 press:1023 --choose Zahlungsverlauf.csv press:1024", "Zahlungsverlauf.csv", false},
  };
  for (const auto& c : cases) {
    const Result r = Fa3calc(c.args, dir_);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << ": " << r.err;
    if (c.settingsLost) {
      EXPECT_EQ(r.out.find("[annudat]"), std::string::npos) << c.args;
    }
  }
  // The failed runs may neither replace the file in the way nor leave a half-written one in the
  // folder.
  EXPECT_TRUE(fs::is_regular_file(dir_ / "blocker"));
  EXPECT_TRUE(fs::is_empty(dir_ / "ordner"));
}

// Replacing a file by renaming a new one over it would turn the link into a plain file and could
// widen the permissions. The test checks that the target gets the new text and keeps its
// owner-only access.
TEST_F(Fa3calcTest, SettingsFileBehindALinkStaysALinkAndPrivate) {
  std::ofstream(dir_ / "echt.ini") << "[Waehrung]\nName=Euro\n";
  fs::permissions(dir_ / "echt.ini", fs::perms::owner_read | fs::perms::owner_write);
  // The link's target is relative, so it is looked up in the link's own folder and not in the
  // current one.
  fs::create_symlink("echt.ini", dir_ / "link.ini");
  ASSERT_EQ(Fa3calc("run annuity --settings link.ini 1004=12345 press:1000", dir_).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
  EXPECT_NE(fa3::ReadWholeFile((dir_ / "echt.ini").string()).value_or("").find("kreditbetrag=12345"),
            std::string::npos);
  EXPECT_EQ(fs::status(dir_ / "echt.ini").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Fa3calcTest, ExportsTheScheduleAsCsvAndWorkbook) {
  for (const char* env : {"LC_ALL=C LANG=C", "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8"}) {
    ASSERT_EQ(Fa3calc("run annuity press:1000 press:1020 --export plan.csv", dir_, env).status, 0) << env;
    const std::string csv = fa3::ReadWholeFile((dir_ / "plan.csv").string()).value_or("");
    // The file starts with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding; the header is therefore read from the fourth byte on.
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(csv.substr(3, csv.find("\r\n") - 3), "Monat;Restschuld;Tilgung;Zinsen;Annuität");
    // The row can be checked by hand: 700,49 + 809,93 = 1510,42. Semicolons separate the cells
    // because the comma is taken by the decimals.
    EXPECT_NE(csv.find("\r\n120;184426,27;700,49;809,93;1510,42\r\n"), std::string::npos) << env;
    // From the last "120;" row to the end there is exactly that row's length, so nothing follows
    // it.
    EXPECT_EQ(csv.size() - csv.rfind("\r\n120;"), std::string("\r\n120;184426,27;700,49;809,93;1510,42\r\n").size());
  }
  ASSERT_EQ(Fa3calc("run annuity press:1000 press:1020 --export plan.xlsx", dir_).status, 0);
  // The workbook as a spreadsheet program reads it, where one is at hand.
  if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0) GTEST_SKIP() << "no openpyxl";
  // Row 122 is the last: one header, one row for the opening debt and 120 months. The script keeps
  // to single quotes because the shell gets it in double quotes.
  const std::string script =
      "import openpyxl; ws = openpyxl.load_workbook('plan.xlsx').active; rows = list(ws.iter_rows(values_only=True)); "
      "print(ws.title, len(rows), rows[0], rows[-1], ws['B122'].number_format, ws['A1'].font.b)";
  FILE* pipe = popen(("cd '" + dir_.string() + "' && /usr/bin/python3 -c \"" + script + "\"").c_str(), "r");
  std::string out;
  char buf[512];
  // Reads until the pipe ends, so the script has finished writing before its exit status is
  // collected.
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  ASSERT_EQ(pclose(pipe), 0);
  // The sheet title stops at "Hyp" because that makes 31 characters, the most a workbook allows
  // for a sheet name.
  EXPECT_EQ(out,
            "Zahlungsverlauf Annuitäten- Hyp 122 ('Monat', 'Restschuld', 'Tilgung', 'Zinsen', 'Annuität') "
            "(120, 184426.27, 700.49, 809.93, 1510.42) #,##0.00 True\n");
}

// The volume field's text reaches the schedule's first row; a spreadsheet must show it, not run it.
TEST_F(Fa3calcTest, ExportedCsvHandsNoFormulaToASpreadsheet) {
  // The outer double quotes keep the shell from treating the | as a pipe and the apostrophe as a
  // quote, so the text arrives in the field whole.
  ASSERT_EQ(Fa3calc(R"(run annuity "1004=+1+cmd|' /C calc'!A0" press:1000 press:1020 --export x.csv)", dir_).status, 0);
  const std::string csv = fa3::ReadWholeFile((dir_ / "x.csv").string()).value_or("");
  // A leading apostrophe makes the cell text. The row has no month since it shows the opening
  // volume, and its last three cells are empty.
  EXPECT_NE(csv.find("\r\n;'+1+cmd|' /C calc'!A0;;;\r\n"), std::string::npos) << csv.substr(0, 200);
  EXPECT_EQ(csv.find(";+1+cmd"), std::string::npos);
}

TEST_F(Fa3calcTest, ExportNeedsAGridAndAKnownType) {
  // press:1020 is left out here; the schedule it opens is the table that the export writes.
  const Result noGrid = Fa3calc("run annuity press:1000 --export plan.csv", dir_);
  EXPECT_EQ(noGrid.status, 1);
  EXPECT_NE(noGrid.err.find("hat keine Tabelle"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "plan.csv"));
  // An ending other than .csv or .xlsx is an error in the command, hence 2, whereas an export that
  // fails while running gives 1.
  EXPECT_EQ(Fa3calc("run annuity press:1000 press:1020 --export plan.xls", dir_).status, 2);
  fs::create_directory(dir_ / "ordner.csv");
  const Result blocked = Fa3calc("run annuity press:1000 press:1020 --export ordner.csv", dir_);
  EXPECT_EQ(blocked.status, 1);
  EXPECT_FALSE(blocked.err.empty());
}

TEST_F(Fa3calcTest, JsonListsTheScheduleCharts) {
  const Result r = Fa3calc("run annuity press:1000 press:1020 --json", dir_);
  ASSERT_EQ(r.status, 0);
  // Point 0 is the opening debt. The first step down, 416.67, is the payment of 1510.42 less the
  // first month's interest of 1093.75.
  EXPECT_NE(r.out.find(R"("charts":{"1100":{"title":"Restschuld","kind":"line","x":"Monat","y":"Restschuld",)"
                       R"("series":[{"name":"Restschuld","points":[[0,250000],[1,249583.33],)"),
            std::string::npos);
  // The two points differ by 700.48 while the CSV shows 700,49 repaid, because each figure is
  // rounded by itself.
  EXPECT_NE(r.out.find(R"([119,185126.75],[120,184426.27]]}]})"), std::string::npos);
  // These points are yearly sums: interest 13002.92 and repayment 5122.08 make 18125.00, twelve
  // payments of 1510.4166666667.
  EXPECT_NE(r.out.find(R"("series":[{"name":"Zinsen","points":[[1,13002.92],)"), std::string::npos);
  EXPECT_NE(r.out.find(R"({"name":"Tilgung","points":[[1,5122.08],)"), std::string::npos);
}

}  // namespace
