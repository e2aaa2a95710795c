// The offer comparison through fa3calc, as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
#include "tests/tools/fa3calc_runner.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own fixture object, so SetUp and TearDown give it an empty directory and
// remove it afterwards. A file saved by one test is gone before the next starts, and a test that
// reopens a file has to save it first.
class CompareDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's files. Tests
    // within one process share the path, which works because they run one after another.
    dir_ = fs::temp_directory_path() / ("fa3calc_compare_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // File names in the arguments are relative and land in dir_, where the tests read them back. The
  // arguments pass through a shell, so values with spaces need quotes. The default environment is
  // German, where a decimal comma would show up if output followed the locale.
  Fa3calcResult Run(const std::string& args, const char* env = "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8") {
    return RunFa3calc(args, dir_, env);
  }
  fs::path dir_;
};

// Builds the start of a control's JSON entry, for example
// "1105":{"label":"Monatsrate","text":"1145.83". The closing quote makes the text match in full,
// while the missing brace leaves room for further fields. Label and text go in unescaped, so a
// caller must pass them as JSON spells them.
std::string Control(int id, const std::string& label, const std::string& text) {
  std::string json = "\"";
  json.append(std::to_string(id)).append("\":{\"label\":\"").append(label).append("\",\"text\":\"").append(text);
  return json + "\"";
}

TEST_F(CompareDriver, ListsTheComparison) {
  const Fa3calcResult r = Run("forms");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("compare\tAngebotsvergleich\n"), std::string::npos) << r.out;
}

// Both locales must give the same text with a decimal point. The same control ids are searched
// under each, so output that followed the German locale would fail on the first amount.
TEST_F(CompareDriver, FirstRunFiguresUnderEveryLocale) {
  for (const char* env : {"LC_ALL=C LANG=C", "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8"}) {
    const Fa3calcResult r = Run("run compare press:1000 --json", env);
    ASSERT_EQ(r.status, 0) << env << r.err;
    const std::string& o = r.out;
    // An offer's controls lie 20 ids above those of the offer before it: 1105, 1125, 1145 and 1165
    // are the four monthly rates. The fourth offer is not filled in, so its texts must be present
    // but empty. Bank B's total exceeds its interest by 5000, the 2 % of 250000 that its payout of
    // 98 holds back.
    for (const std::string& want : {
             Control(1105, "Monatsrate", "1145.83"),
             Control(1125, "Monatsrate", "1104.17"),
             Control(1145, "Monatsrate", "1229.17"),
             Control(1106, "Restschuld nach Zinsbindung", "190236.45"),
             Control(1126, "Restschuld nach Zinsbindung", "190857.84"),
             Control(1146, "Restschuld nach Zinsbindung", "148296.27"),
             Control(1107, "Effektivzins", "3.56"),
             Control(1127, "Effektivzins", "3.62"),
             Control(1147, "Effektivzins", "3.97"),
             Control(1108, "Zinsen in der Zinsbindung", "77736.45"),
             Control(1128, "Zinsen in der Zinsbindung", "73357.84"),
             Control(1148, "Zinsen in der Zinsbindung", "119546.27"),
             Control(1109, "Schuldenfrei nach", "39 Jahre 8 Monate"),
             Control(1129, "Schuldenfrei nach", "43 Jahre 5 Monate"),
             Control(1149, "Schuldenfrei nach", "30 Jahre 6 Monate"),
             Control(1110, "Zinsen bis schuldenfrei", "294754.37"),
             Control(1130, "Zinsen bis schuldenfrei", "324612.63"),
             Control(1150, "Zinsen bis schuldenfrei", "199071.93"),
             Control(1111, "Gesamtkosten", "294754.37"),
             Control(1131, "Gesamtkosten", "329612.63"),
             Control(1151, "Gesamtkosten", "199071.93"),
             Control(1112, "", ""),
             Control(1132, "", ""),
             Control(1152, "", "günstigstes Angebot"),
             Control(1172, "", ""),
             Control(1165, "Monatsrate", ""),
             Control(1115, "Monatsrate nach Zinsbindung", "1145.83"),
             Control(1155, "Monatsrate nach Zinsbindung", "1229.17"),
             Control(1116, "günstigstes bei Anschlusszins", "0.01 – 3.82 %"),
             Control(1136, "günstigstes bei Anschlusszins", "bei keinem Anschlusszins bis 15 %"),
             Control(1156, "günstigstes bei Anschlusszins", "3.83 – 9.94 %"),
             Control(1176, "günstigstes bei Anschlusszins", ""),
             Control(1014, "Plausibilität:", "OK"),
             Control(1010, "Währung", "Euro"),
             std::string(R"("vergleich":{"anschlusszins":"6.0")"),
         })
      EXPECT_NE(o.find(want), std::string::npos) << env << " " << want;
  }
}

// The points of a series of the chart in fa3calc's JSON: [[x,y],...].
std::vector<std::pair<double, double>> SeriesPoints(const std::string& json, const std::string& name) {
  std::vector<std::pair<double, double>> points;
  const std::string head = "{\"name\":\"" + name + "\",\"points\":[";
  size_t at = json.find(head);
  // An unknown name gives an empty list, which the callers notice through their size checks. The
  // search takes the first series of that name, so for a later chart the caller has to cut the
  // text first.
  if (at == std::string::npos) return points;
  at += head.size();
  while (at < json.size() && json[at] == '[') {
    char* end = nullptr;
    // For "[0,250000]" the first strtod stops at the comma and the second, started one past it,
    // stops at "]". The end pointer is turned back into an index so that the loop can test for the
    // next "[".
    const double x = std::strtod(json.c_str() + at + 1, &end);
    const double y = std::strtod(end + 1, &end);
    points.emplace_back(x, y);
    at = static_cast<size_t>(end - json.c_str()) + 1;  // past "]"
    if (at < json.size() && json[at] == ',') ++at;
  }
  return points;
}

TEST_F(CompareDriver, TheChartListsEachOffersDebtMonthByMonth) {
  const Fa3calcResult r = Run("run compare press:1000 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"charts\":{\"1030\":{\"title\":\"Restschuld je Angebot\",\"kind\":\"line\""),
            std::string::npos);
  const auto bankC = SeriesPoints(r.out, "Bank C");
  // One point per month including month 0, so 367 points are 366 months, the 30 years 6 months of
  // the table. Likewise 477 and 522 belong to 476 and 521 months.
  ASSERT_EQ(bankC.size(), 367u);
  EXPECT_EQ(bankC.front(), std::make_pair(0.0, 250000.0));
  // Month 180 ends the fixed period of 15 years, so the curve must pass through the residual debt
  // shown in the table.
  EXPECT_EQ(bankC[180].first, 180.0);
  EXPECT_NEAR(bankC[180].second, 148296.27, 0.005);
  EXPECT_EQ(bankC.back(), std::make_pair(366.0, 0.0));
  EXPECT_EQ(SeriesPoints(r.out, "Bank A").size(), 477u);
  EXPECT_EQ(SeriesPoints(r.out, "Bank B").size(), 522u);
}

TEST_F(CompareDriver, TheSecondChartShowsTheTotalCostAtEachFollowUpRate) {
  const Fa3calcResult r = Run("run compare press:1000 --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t at = r.out.find(
      "\"1031\":{\"title\":\"Gesamtkosten je Anschlusszins\",\"kind\":\"line\",\"x\":\"Anschlusszins in %\"");
  ASSERT_NE(at, std::string::npos);
  // Both charts name their series after the offers. Without the cut, SeriesPoints would find Bank
  // C's debt curve in the first chart.
  const std::string second = r.out.substr(at);
  // Bank C repays up to 9.94 %: every quarter up to 9.75 %; at 6 % the figure of the table.
  const auto bankC = SeriesPoints(second, "Bank C");
  // Points start at 0.25 and step by 0.25, so 9.75 is number 39 and index 23 is 24 · 0.25 = 6.0.
  // Quarters are exact in binary, which is why the rates can be compared for equality.
  ASSERT_EQ(bankC.size(), 39u);
  EXPECT_EQ(bankC.front().first, 0.25);
  EXPECT_EQ(bankC.back().first, 9.75);
  EXPECT_EQ(bankC[23].first, 6.0);
  EXPECT_NEAR(bankC[23].second, 199071.93, 0.005);
}

TEST_F(CompareDriver, AFileWithTheNewInputsKeepsThemAndAnOlderOneOpens) {
  const Fa3calcResult first = Run("run compare 1113=5000 1134=3 press:1000 --save neu.vgl --json");
  ASSERT_EQ(first.status, 0) << first.err;
  const auto bytes = fa3::ReadWholeFile((dir_ / "neu.vgl").string());
  // Needed before the comparison below: two reads that both yield nothing would count as equal.
  ASSERT_TRUE(bytes);
  // After the notes, each offer's special repayment and repayment after the fixed period.
  const std::string tail = std::string("\x04") + "5000" + '\0' + '\0' + '\x01' + "3" + std::string(4, '\0');
  // Each text is a length byte followed by its characters, and an empty text is a single zero
  // byte. The zero after "Euro" is the empty notes; then come "5000" and nothing for the first
  // offer, nothing and "3" for the second, and four empty texts for the other two.
  EXPECT_TRUE(bytes->ends_with(std::string("\x04") + "Euro" + '\0' + tail));
  const Fa3calcResult again = Run("run compare --open neu.vgl --save wieder.vgl --json");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(fa3::ReadWholeFile((dir_ / "wieder.vgl").string()), bytes);
  EXPECT_NE(again.out.find(Control(1113, "Sondertilgung pro Jahr", "5000")), std::string::npos);

  // Written before them: the twenty-four texts alone.
  ASSERT_EQ(Run("run compare press:1000 --save alt.vgl").status, 0);
  EXPECT_TRUE(fa3::ReadWholeFile((dir_ / "alt.vgl").string())->ends_with(std::string("\x04") + "Euro" + '\0'));
}

TEST_F(CompareDriver, RandomBytesNamedVglAreRefused) {
  std::string junk;
  // A fixed formula instead of a random generator, so a failure repeats with the same bytes. As
  // 7919 is odd, the sequence runs through all 256 byte values before it starts again.
  for (int k = 0; k < 300; ++k) junk += static_cast<char>((k * 7919 + 13) % 256);
  ASSERT_FALSE(fa3::WriteFileAtomically((dir_ / "zufall.vgl").string(), junk));
  const Fa3calcResult r = Run("run compare --open zufall.vgl");
  EXPECT_NE(r.status, 0);
  // The message is checked as well as the status, so a run that fails for some other reason does
  // not pass.
  EXPECT_NE(r.err.find("beschädigt"), std::string::npos) << r.err;
}

// Whatever name a save writes, the file opens with it again.
TEST_F(CompareDriver, ALongNameOrATabInANameReopens) {
  // A length of 201 is above 127, so a length byte read as a signed char would come out negative.
  const std::string longName(201, 'x');
  const struct {
    std::string argument, shown;  // the shell's word, the JSON text
  } cases[] = {{longName, longName}, {"$(printf 'Bank\\tA')", "Bank\\tA"}};
  for (const auto& c : cases) {
    // The double quotes keep the result of printf, with its real tab, in one shell word. The JSON
    // then shows that tab as a backslash and a t.
    const Fa3calcResult saved = Run("run compare \"1100=" + c.argument + "\" press:1000 --save n.vgl");
    ASSERT_EQ(saved.status, 0) << saved.err;
    const Fa3calcResult r = Run("run compare --open n.vgl --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(Control(1100, "Bezeichnung", c.shown)), std::string::npos) << c.shown;
  }
}

TEST_F(CompareDriver, ASavedComparisonReopensAndSavesByteForByte) {
  // Saved without pressing the calculate button, so no defaults are filled in. The count is volume
  // and follow-up rate, five texts for each of four offers, then currency and notes: 2 + 20 + 2 =
  // 24.
  ASSERT_EQ(Run("run compare --save new.vgl").status, 0);
  // A new document: twenty-four empty texts.
  EXPECT_EQ(fa3::ReadWholeFile((dir_ / "new.vgl").string()), std::string(24, '\0'));

  // Decimal commas are typed here, but the file holds "300000.5" with a point. The follow-up rate
  // and the first offer's name are not given, so "6.0" and "Bank A" in the file are defaults.
  const Fa3calcResult first =
      Run("run compare 1004=300000,5 1120='Bank Ö' 1160=Sparkasse 1161=99 1162=3,2 1163=2 1164=20 "
          "1015='Zinsen fest, Anschluss offen' press:1000 --save a.vgl");
  ASSERT_EQ(first.status, 0) << first.err;
  const auto a = fa3::ReadWholeFile((dir_ / "a.vgl").string());
  ASSERT_TRUE(a);
  // Volume and follow-up rate first, then the offers in order; currency and notes last.
  const std::string head = "\x08" "300000.5" "\x03" "6.0" "\x06" "Bank A";
  EXPECT_EQ(a->substr(0, head.size()), head);
  // The length byte 6 counts bytes of the code page; in UTF-8 the same name would take 7.
  EXPECT_NE(a->find(std::string("\x06" "Bank \xD6")), std::string::npos);  // code page 1252
  EXPECT_TRUE(a->ends_with(std::string("\x04") + "Euro" + "\x1c" + "Zinsen fest, Anschluss offen"));

  const Fa3calcResult again = Run("run compare --open a.vgl --save b.vgl --json");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(fa3::ReadWholeFile((dir_ / "b.vgl").string()), a);
  // The opened file shows its own offers.
  EXPECT_NE(again.out.find(Control(1160, "Bezeichnung", "Sparkasse")), std::string::npos);
  EXPECT_NE(again.out.find(Control(1120, "Bezeichnung", "Bank Ö")), std::string::npos);

  // Calculated again from the file, the same bytes.
  ASSERT_EQ(Run("run compare --open a.vgl press:1000 --save c.vgl").status, 0);
  EXPECT_EQ(fa3::ReadWholeFile((dir_ / "c.vgl").string()), a);
}

TEST_F(CompareDriver, ATruncatedFileIsRefused) {
  ASSERT_EQ(Run("run compare press:1000 --save a.vgl").status, 0);
  auto bytes = *fa3::ReadWholeFile((dir_ / "a.vgl").string());
  // The file ends with the byte 4, "Euro" and a zero for the notes. Without its last three bytes,
  // a length of four is followed by only "Eu", so the reader runs out in the middle of a text.
  bytes.resize(bytes.size() - 3);
  ASSERT_FALSE(fa3::WriteFileAtomically((dir_ / "short.vgl").string(), bytes));
  const Fa3calcResult r = Run("run compare --open short.vgl");
  EXPECT_NE(r.status, 0);
  EXPECT_FALSE(r.err.empty());
}

}  // namespace
