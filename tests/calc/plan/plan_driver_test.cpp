// The financing plan through fa3calc, as a user runs it.
#include <gtest/gtest.h>

#include <string>

#include "common/atomic_file.h"
#include "tests/tools/fa3calc_runner.h"

namespace {

// An empty fixture under its own name, so that these tests are listed as PlanDriver; Run and dir_
// come from the base class.
class PlanDriver : public Fa3calcInFolder {};

TEST_F(PlanDriver, ListsThePlanAfterTheComparison) {
  const Fa3calcResult r = Run("forms");
  EXPECT_EQ(r.status, 0);
  // Both lines are searched for as one text, so the plan has to follow the comparison directly.
  EXPECT_NE(r.out.find("compare\tAngebotsvergleich\nplan\tFinanzierungsplan\n"), std::string::npos) << r.out;
}

TEST_F(PlanDriver, FirstRunShowsEveryResultUnderEveryLocale) {
  // German number formatting writes a decimal comma. Running the same command under both locales
  // shows that the figures keep their point whatever the environment says.
  for (const char* env : {"LC_ALL=C LANG=C", "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8"}) {
    const Fa3calcResult r = Run("run plan press:1000 --json", env);
    ASSERT_EQ(r.status, 0) << env << r.err;
    // The figures hang together: 400000 plus 10 % less 80000 gives the need of 360000, the payout
    // is 260000 + 100000, and the total cost 183972.08 + 54857.60 = 238829.68. The second part's
    // cost is its interest of 54107.60 plus 750.00 commitment interest. Control numbers repeat
    // every 30 for the next part, so 1175 is the monthly rate of the unused third part and stays
    // empty.
    for (const std::string& want : {
             JsonControl(1008, "Finanzierungsbedarf", "360000.00"),
             JsonControl(1009, "Auszahlung gesamt", "360000.00"),
             JsonControl(1011, "Gesamtkosten", "238829.68"),
             JsonControl(1012, "Effektivzins des Plans", "3.81"),
             JsonControl(1013, "Schuldenfrei nach", "30 Jahre 6 Monate"),
             JsonControl(1014, "Plausibilität:", "OK"),
             JsonControl(1115, "Monatsrate", "1213.33"),
             JsonControl(1145, "Monatsrate", "492.84"),
             JsonControl(1116, "Restschuld nach Zinsbindung", "156777.08"),
             JsonControl(1146, "Restschuld nach Zinsbindung", "73912.42"),
             JsonControl(1117, "Zinsen in der Zinsbindung", "115177.08"),
             JsonControl(1147, "Zinsen in der Zinsbindung", "22810.98"),
             JsonControl(1118, "Bereitstellungszinsen", "0.00"),
             JsonControl(1148, "Bereitstellungszinsen", "750.00"),
             JsonControl(1119, "Schuldenfrei nach", "30 Jahre 6 Monate"),
             JsonControl(1149, "Schuldenfrei nach", "25 Jahre 6 Monate"),
             JsonControl(1120, "Zinsen bis schuldenfrei", "183972.08"),
             JsonControl(1150, "Zinsen bis schuldenfrei", "54107.60"),
             JsonControl(1121, "Gesamtkosten", "183972.08"),
             JsonControl(1151, "Gesamtkosten", "54857.60"),
             JsonControl(1175, "Monatsrate", ""),
             std::string(R"("1020":[["Von Monat","Bis Monat","Belastung"],["1","3","1213.33"],["4","6","1463.33"],)"
                         R"(["7","42","1421.67"],["43","126","1706.17"],["127","306","1797.83"],)"
                         R"(["307","365","1213.33"],["366","366","1105.41"]])"),
             std::string(R"("1030":{"title":"Monatliche Belastung je Baustein")"),
             std::string(R"("1031":{"title":"Restschuld je Baustein")"),
             std::string(R"({"name":"Gesamt","points":[[1,1213.33)"),
         })
      EXPECT_NE(r.out.find(want), std::string::npos) << env << " " << want;
  }
}

TEST_F(PlanDriver, ASavedPlanReopensAndSavesByteForByte) {
  // A third part is added to the first-run plan, with a decimal comma, an umlaut and notes, so
  // that each of them has to survive the file. 1161#1 picks the second entry of the list by its
  // index.
  const Fa3calcResult first =
      Run("run plan 1004=450000,5 1160='Bausparen Ö' 1161#1 1162=40000 1163=100 1164=1,9 1166=20 1168=20 "
          "1169=24 1015='Zweiter Entwurf' press:1000 --save a.fpl");
  ASSERT_EQ(first.status, 0) << first.err;
  const auto a = fa3::ReadWholeFile((dir_ / "a.fpl").string());
  ASSERT_TRUE(a);
  // The header first, then the parts in order; currency and notes last.
  const std::string head = "\x08" "450000.5" "\x02" "10" "\x05" "80000" "\x01" "5" "\x04" "Bank";
  // Each text is preceded by its length in one byte. The literals are split after that byte
  // because a hex escape takes in every hex digit that follows: "\x08" written together with
  // "450000.5" would be read as a single escape. The typed comma is saved as a point.
  EXPECT_EQ(a->substr(0, head.size()), head);
  // The length of 11 counts Ö as one byte; in UTF-8 it would take two and the text twelve.
  EXPECT_NE(a->find(std::string("\x0b" "Bausparen \xD6")), std::string::npos);  // code page 1252
  EXPECT_TRUE(a->ends_with(std::string("\x04") + "Euro" + "\x0f" + "Zweiter Entwurf"));

  const Fa3calcResult again = Run("run plan --open a.fpl --save b.fpl --json");
  ASSERT_EQ(again.status, 0) << again.err;
  // Opening and saving without a calculation must change nothing, so every text read has to be
  // written back in the same form.
  EXPECT_EQ(fa3::ReadWholeFile((dir_ / "b.fpl").string()), a);
  EXPECT_NE(again.out.find(JsonControl(1160, "Bezeichnung", "Bausparen Ö")), std::string::npos);
  EXPECT_NE(again.out.find(JsonControl(1161, "Art", "Volltilgerdarlehen")), std::string::npos);

  // Calculated again from the file, the same bytes.
  const Fa3calcResult third = Run("run plan --open a.fpl press:1000 --save c.fpl --json");
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(fa3::ReadWholeFile((dir_ / "c.fpl").string()), a);
  // The third part is paid out in month 24 and runs 20 years, so its last month is 23 + 240 = 263,
  // which is 21 years and 11 months.
  EXPECT_NE(third.out.find(JsonControl(1179, "Schuldenfrei nach", "21 Jahre 11 Monate")), std::string::npos);
}

TEST_F(PlanDriver, ATruncatedOrForeignFileIsRefused) {
  ASSERT_EQ(Run("run plan press:1000 --save a.fpl").status, 0);
  auto bytes = *fa3::ReadWholeFile((dir_ / "a.fpl").string());
  // Three bytes less leave the texts at the end of the file incomplete, while all before them
  // still reads well. The file has to be refused as a whole.
  bytes.resize(bytes.size() - 3);
  ASSERT_FALSE(fa3::WriteFileAtomically((dir_ / "short.fpl").string(), bytes));
  const Fa3calcResult r = Run("run plan --open short.fpl");
  EXPECT_NE(r.status, 0);
  EXPECT_FALSE(r.err.empty());
  // The length of 9 is passed explicitly: four bytes of 0xff, a space and "junk". The write
  // returns something that tests true on failure, hence ASSERT_FALSE.
  ASSERT_FALSE(fa3::WriteFileAtomically((dir_ / "zufall.fpl").string(), std::string("\xff\xff\xff\xff junk", 9)));
  EXPECT_NE(Run("run plan --open zufall.fpl").status, 0);
}

}  // namespace
