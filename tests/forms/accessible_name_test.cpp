/*
 * Checks the texts that a form's table and its shown values yield for a reader who listens instead
 * of looking: names of controls, headings of columns, the reading order, the announcement after a
 * calculation and a sentence for a chart. The forms are built by hand as plain tables, so no
 * window is needed. Shown values come in through a function from control id to text, which returns
 * an empty string for a field without one. Offers supplies the two-column form that the tests on
 * columns share, while the others build small tables of their own.
 */
#include "forms/accessible_name.h"

#include <gtest/gtest.h>

#include <map>

#include "forms/reading_order.h"

namespace fa3 {
namespace {

using K = ControlKind;

// Two offers side by side under row labels drawn once, beside the first.
FormSpec Offers() {
  // The first rectangle of a control is its own place, the last one that of its drawn label, empty
  // where none is drawn. The columns start at x 100 and 173, and matching controls have ids 20
  // apart. 1004 has no partner in the second column, and 1014 spans both, from 100 to 243, so
  // neither belongs to a column.
  FormSpec form{"test", "Vergleich", 1, 400, 200, {}};
  form.columnName = "Angebot";
  form.controls = {
      {1004, K::Edit, "Kreditvolumen", {100, 5, 70, 12}, 0, {5, 7, 90, 10}},
      {1100, K::Edit, "Bezeichnung", {100, 30, 70, 12}, 0, {5, 32, 90, 10}},
      {1120, K::Edit, "Bezeichnung", {173, 30, 70, 12}, 0, {}},
      {1105, K::Result, "Monatsrate", {100, 60, 70, 12}, kReadOnly, {5, 62, 90, 10}},
      {1125, K::Result, "Monatsrate", {173, 60, 70, 12}, kReadOnly, {}},
      {1106, K::Result, "Gesamtkosten", {100, 74, 70, 12}, kReadOnly, {5, 76, 90, 10}},
      {1126, K::Result, "Gesamtkosten", {173, 74, 70, 12}, kReadOnly, {}},
      {1112, K::Static, "", {100, 88, 70, 12}, kReadOnly | kAnnounced, {}},
      {1132, K::Static, "", {173, 88, 70, 12}, kReadOnly | kAnnounced, {}},
      {1014, K::Result, "Plausibilität:", {100, 110, 143, 20}, kReadOnly | kMultiLine, {5, 112, 90, 10}},
      {1000, K::Button, "Berechnung", {300, 5, 80, 14}, 0, {}},
      {1030, K::Chart, "", {300, 30, 80, 80}, 0, {}},
  };
  return form;
}

// The id must exist in the form, since the result of Find is dereferenced unchecked.
std::string NameOf(const FormSpec& form, int id, const std::map<int, std::string>& texts = {}) {
  return AccessibleName(form, *form.Find(id), [&texts](int field) {
    const auto it = texts.find(field);
    return it == texts.end() ? std::string() : it->second;
  });
}

TEST(AccessibleName, AHelpButtonIsTheHelpToTheFieldItStandsBeside) {
  FormSpec form{"test", "Darlehen", 1, 300, 100, {}};
  form.controls = {
      {1004, K::Edit, "&Kreditvolumen:", {100, 5, 110, 12}, 0, {10, 7, 80, 10}},
      {1024, K::Button, "?", {215, 5, 12, 12}, kFlat, {}},
      {1040, K::Button, "Beispielanalyse", {100, 40, 80, 14}, 0, {}},
      {1041, K::Button, "?", {182, 40, 12, 14}, kFlat, {}},
      {1042, K::Button, "?", {250, 80, 12, 14}, kFlat, {}},  // beside nothing
  };
  // 1024 starts at x 215, just right of the field that ends at 210 in the same row, and 1041 at
  // 182, right of the button that ends at 180. The name drops the label's "&" and colon.
  EXPECT_EQ(NameOf(form, 1024), "Hilfe zu Kreditvolumen");
  EXPECT_EQ(NameOf(form, 1041), "Hilfe zu Beispielanalyse");
  EXPECT_EQ(NameOf(form, 1042), "?");
}

// Each column names its offer, with the offer's own name where one is typed;
// a grid or chart alone is named by its window.
TEST(AccessibleName, ControlsInColumnsNameTheirColumn) {
  const FormSpec form = Offers();
  // The second offer's name is a single blank, which counts as no name, so its controls say
  // "Angebot 2" without brackets.
  const std::map<int, std::string> texts = {{1100, "Bank A"}, {1120, " "}};
  // 1132 has no label and is named by its column alone. 1030 has neither label nor column and
  // falls back to the form's title.
  const struct {
    int id;
    const char* name;
  } cases[] = {
      {1004, "Kreditvolumen"},
      {1100, "Bezeichnung, Angebot 1 (Bank A)"},
      {1120, "Bezeichnung, Angebot 2"},
      {1125, "Monatsrate, Angebot 2"},
      {1106, "Gesamtkosten, Angebot 1 (Bank A)"},
      {1132, "Angebot 2"},
      {1014, "Plausibilität"},
      {1030, "Vergleich"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameOf(form, c.id, texts), c.name) << c.id;
  // Without the shown texts, the column's number alone.
  EXPECT_EQ(NameOf(form, 1105), "Monatsrate, Angebot 1");
  // A form without named columns keeps the plain label.
  FormSpec plain = form;
  plain.columnName.clear();
  EXPECT_EQ(NameOf(plain, 1125), "Monatsrate");
}

// Where each column stands alone, it is headed by its part of the names and
// its controls keep the rest: together they say what the reader hears.
TEST(AccessibleName, AColumnStandingAloneIsHeadedByItsPartOfTheNames) {
  const FormSpec form = Offers();
  const std::map<int, std::string> texts = {{1100, "Bank A"}, {1120, " "}};
  const ShownText shown = [&](int id) { return texts.count(id) ? texts.at(id) : std::string(); };
  EXPECT_EQ(ColumnHeading(form, 0, shown), "Angebot 1 (Bank A)");
  EXPECT_EQ(ColumnHeading(form, 1, shown), "Angebot 2");
  for (const int id : {1100, 1106, 1125, 1132}) {
    const ControlSpec& c = *form.Find(id);
    const std::string heading = ColumnHeading(form, ColumnOf(form, c), shown);
    const std::string own = NameInColumn(form, c, shown);
    // For 1132, which has no label, the name within the column is already the heading, so joining
    // the two would say "Angebot 2" twice.
    EXPECT_EQ(AccessibleName(form, c, shown), own == heading ? heading : own + ", " + heading) << id;
  }
  EXPECT_EQ(NameInColumn(form, *form.Find(1125), shown), "Monatsrate");
  EXPECT_EQ(NameInColumn(form, *form.Find(1004), shown), "Kreditvolumen");
}

TEST(ReadingOrder, ColumnsOfLikeControlsAreReadColumnByColumn) {
  const FormSpec form = Offers();
  std::vector<int> ids;
  for (const ControlSpec* c : ReadingOrder(form)) ids.push_back(c->id);
  // The two name fields are read side by side first, then the results of the first offer from top
  // to bottom, then those of the second. The button and the chart come last although they stand
  // higher up, because they lie to the right.
  EXPECT_EQ(ids, (std::vector<int>{1004, 1100, 1120, 1105, 1106, 1112, 1125, 1126, 1132, 1014, 1000, 1030}));
}

TEST(Announcement, NamesTheMarkedResultsOrTheFirstResultAndTheVerdict) {
  FormSpec loan{"test", "Darlehen", 1, 300, 100, {}};
  loan.controls = {
      {1004, K::Edit, "Kreditvolumen", {100, 5, 70, 12}, 0, {5, 7, 90, 10}},
      {1007, K::Result, "Rate", {100, 30, 70, 12}, kReadOnly, {5, 32, 90, 10}},
      {1008, K::Result, "Restschuld", {100, 44, 70, 12}, kReadOnly, {5, 46, 90, 10}},
      {1014, K::Result, "Plausibilität:", {100, 60, 143, 20}, kReadOnly | kMultiLine, {5, 62, 90, 10}},
  };
  const std::map<int, std::string> shown = {
      {1004, "250000"}, {1007, "1510.42"}, {1008, "184426.27"}, {1014, "OK"}, {1100, "Bank A"},
      {1112, ""},       {1132, "günstigstes Angebot"},
  };
  auto text = [&shown](int id) {
    const auto it = shown.find(id);
    return it == shown.end() ? std::string() : it->second;
  };
  // No field of this form is marked with kAnnounced, so the first result stands for all of them
  // and "Restschuld" at 1008 is not read out.
  EXPECT_EQ(Announcement(loan, text), "Berechnet: Rate 1510.42, Plausibilität OK");
  // The table's marks choose; a blank marked field is left out; lines become one.
  EXPECT_EQ(Announcement(Offers(), text), "Berechnet: Angebot 2: günstigstes Angebot, Plausibilität OK");
  auto twoLines = [&](int id) { return id == 1014 ? std::string("Angebot 2:\nLaufzeit fehlt") : text(id); };
  EXPECT_EQ(Announcement(Offers(), twoLines),
            "Berechnet: Angebot 2: günstigstes Angebot, Plausibilität Angebot 2: Laufzeit fehlt");
  // With every field blank, only the bare word remains, without a colon.
  EXPECT_EQ(Announcement(loan, [](int) { return std::string(); }), "Berechnet");
}

TEST(ChartSentence, TellsEachLineFromItsFirstToItsLastPoint) {
  Chart debt{ChartKind::Line, "Restschuld", "Monat", "Betrag", {{"Restschuld", {{0, 250000}, {60, 220000}, {120, 184426.27}}}}};
  // The point at month 60 is passed over. Amounts get two decimals and months none.
  EXPECT_EQ(ChartSentence(debt), "Restschuld von 250000.00 im Monat 0 auf 184426.27 im Monat 120");
  Chart offers{ChartKind::Line, "Restschuld je Angebot", "Monat", "Restschuld",
               {{"Bank A", {{0, 100}, {2, 0}}}, {"", {}}, {"", {{0, 100}, {3, 0}}}}};
  // The line without points is left out, and the unnamed line that has points takes the chart's
  // title as its name.
  EXPECT_EQ(ChartSentence(offers),
            "Bank A von 100.00 im Monat 0 auf 0.00 im Monat 2; Restschuld je Angebot von 100.00 im Monat 0 auf 0.00 im "
            "Monat 3");
  EXPECT_EQ(ChartSentence(Chart{}), "");
}

}  // namespace
}  // namespace fa3
