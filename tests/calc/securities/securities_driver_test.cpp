// The worked figures of the four securities forms through fa3calc.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/tools/fa3calc_runner.h"

namespace {

namespace fs = std::filesystem;

// Runs with a locale whose decimal sign is a comma, while the expected figures below are written
// with a point. A number formatted by the process locale would come out as "1,66" and miss "1.66".
Fa3calcResult Fa3calc(const std::string& args, const fs::path& dir) {
  return RunFa3calc(args, dir, "LC_ALL=de_DE.UTF-8");
}

// One run of the tool: args is what follows "run " on its command line. Each expected text must
// occur somewhere in the output; their order is not checked.
struct DriverCase {
  const char* args;
  std::vector<const char*> expected;  // texts of the text output
  friend void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.args; }
};

class SecuritiesThroughTheDriver : public ::testing::TestWithParam<DriverCase> {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("fa3calc_securities_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  // Cases in one process share the same path, so whatever a run leaves behind must go before the
  // next case starts.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(SecuritiesThroughTheDriver, ShowsTheWorkedFigures) {
  const DriverCase& c = GetParam();
  const Fa3calcResult r = Fa3calc(std::string("run ") + c.args, dir_);
  // A failed run ends the case here, before its output is searched for figures it cannot have.
  ASSERT_EQ(r.status, 0) << c.args;
  for (const char* text : c.expected)
    EXPECT_NE(r.out.find(text), std::string::npos) << c.args << " -> " << text << "\n" << r.out;
  // The word boundaries let "Info" pass while "inf", "-inf" and "NaN" fail: in "-inf" the match
  // starts at the "i".
  EXPECT_FALSE(std::regex_search(r.out, std::regex(R"(\b(-?inf|nan)\b)", std::regex::icase))) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, SecuritiesThroughTheDriver,
    ::testing::Values(
        DriverCase{
            "stocks press:1000",
            {"1019 [Rendite:] 1.66", "1013 [Typ] Gewinn", "row 1: | 1 | Verlust", "row 2: | 2 | Verlust",
             "row 3: | 3 | 0.36", "row 4: | 4 | 2.66", "row 5: | 5 | 2.22", "row 6: | 6 | 1.90", "row 7: | 7 | 1.66"}},
        DriverCase{"stocks press:1022",
                   {"row 1: | 1 | 42.00", "row 2: | 2 | 26.15", "row 3: | 3 | 21.84", "row 4: | 4 | 20.13",
                    "1019 [Rendite:] 20.13"}},
        DriverCase{"stocks 1011=5 1012=700 1039=10 1040=10 1041=10 1042=10 1018=10 press:1000",
                   {"1019 [Rendite:] -5.00", "1013 [Typ] Verlust", "row 5: | 5 | nicht verfügbar"}},
        DriverCase{"stocks 1011=0 press:1000", {"Laufzeit < 1 Jahr", "1019 [Rendite:] nicht berechenbar"}},
        // Years past the limit are named; the verdict concerns only the yield shown.
        DriverCase{"stocks 1012=1000000000000 press:1000",
                   {"1019 [Rendite:] 1831.62", "row 3: | 3 |",
                    "[Plausibilität:] Jahre 1, 2: Rendite über 1000000 % p.a. nicht berechenbar"}},
        DriverCase{"bonds press:1000", {"1013 [Rendite:] 8.49"}},
        DriverCase{"bonds 1004=100 1011=100 1012=5 1016=5 press:1000", {"1013 [Rendite:] 5.00"}},
        DriverCase{"bonds 1004=100 1011=95 1012=2 1016=1 press:1000",
                   {"1013 [Rendite:] <= 0.0", "1014 [Plausibilität:] Verlustrechnung"}},
        DriverCase{"bonds 1004=0 press:1000", {"Ausgabekurs <= 0 %", "1013 [Rendite:] nicht berechenbar"}},
        DriverCase{"bonds press:1001 press:1 press:1 press:2",
                   {"1007 [Rendite in %] 7.18", "(geschlossen)", "1013 [Rendite:]   (read-only)"}},
        DriverCase{"savings-bonds press:1000",
                   {"1013 [Rendite:] 3.83", "1016 [Ertrag:] 232.50", "1011 [Zeitraum des Ertrags] nach 6 Jahren"}},
        DriverCase{"savings-bonds 1020#1 press:1000",
                   {"1013 [Rendite:] 3.31", "1016 [Ertrag:] 256.05", "1011 [Zeitraum des Ertrags] nach 7 Jahren"}},
        DriverCase{"savings-bonds 1020#1 1009=5 press:1000", {"1013 [Rendite:] 4.03", "1016 [Ertrag:] 318.85"}},
        DriverCase{"savings-bonds 1020#1 1004=0 press:1000", {"1013 [Rendite:] nicht berechenbar"}},
        DriverCase{"variable press:1000", {"1060 [Rendite] 2.49"}},
        DriverCase{"variable 1019#1 press:1000", {"1060 [Rendite] 2.47"}},
        DriverCase{"variable 1011=20 press:1000", {"1060 [Rendite] 10.35"}},
        DriverCase{"variable 1011=20 1019#1 press:1000", {"1060 [Rendite] 8.03"}},
        DriverCase{"variable 1011=10 1039=5 1040=5 1041=5 1042=5 1018=5 1045=5 1046=5 1047=5 1048=5 1049=5 "
                   "press:1000",
                   {"1060 [Rendite] 5.00"}},
        DriverCase{"variable 1011=10 1019#1 1039=5 1040=5 1041=5 1042=5 1018=5 1045=5 1046=5 1047=5 1048=5 "
                   "1049=5 press:1000",
                   {"1060 [Rendite] 5.00"}},
        DriverCase{"variable 1011=0 1019#1 press:1000", {"Laufzeit < 1 Jahr", "1060 [Rendite] nicht berechenbar"}},
        // Rates of both signs that nearly cancel: the search must walk long
        // stretches point by point and still find the scan's yield.
        DriverCase{"savings-bonds 1020#0 1018=1000 1019=-4000 1005=8000 1006=-8000 1007=3200 1008=-100 press:1000",
                   {"1013 [Rendite:] 99.78"}},
        DriverCase{"variable 1011=6 1019#1 1039=1000 1040=-4000 1041=8000 1042=-8000 1018=3200 1045=-100 press:1000",
                   {"1060 [Rendite] 99.78"}}));

}  // namespace
