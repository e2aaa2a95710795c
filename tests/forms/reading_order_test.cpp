#include "forms/reading_order.h"

#include <gtest/gtest.h>

namespace fa3 {
namespace {

std::vector<int> Ids(const FormSpec& form) {
  std::vector<int> ids;
  for (const ControlSpec* c : ReadingOrder(form)) ids.push_back(c->id);
  return ids;
}

ControlSpec Field(int id, int y) { return {id, ControlKind::Edit, "Feld:", {100, y, 110, 12}, 0, {10, y + 2, 80, 10}}; }
ControlSpec Help(int id, int x, int y) { return {id, ControlKind::Button, "?", {x, y, 20, 10}, kFlat, {}}; }
ControlSpec Command(int id, int y, int height = 20) {
  return {id, ControlKind::Button, "Befehl", {240, y, 110, height}, 0, {}};
}

// Fields, their "?" buttons listed after them, and a column of commands
// whose first stands as close to the last "?" as a "?" to its field.
TEST(ReadingOrder, AButtonBesideAControlFollowsItAndACommandColumnReadsDownwards) {
  FormSpec form{"test", "Test", 1, 400, 200, {}};
  form.controls = {
      Field(1004, 5),
      Field(1005, 20),
      {1014, ControlKind::Result, "Plausibilität:", {100, 40, 200, 20}, kReadOnly, {10, 42, 80, 10}},
      Help(1024, 215, 5),
      Help(1025, 215, 20),
      Command(1000, 5),
      {1110, ControlKind::CheckBox, "Ausführlich", {240, 120, 95, 10}, 0, {}},
      Command(1021, 30),
      Help(1031, 355, 30),
      Command(1022, 150, 14),
  };
  EXPECT_EQ(Ids(form), (std::vector<int>{1004, 1024, 1005, 1025, 1014, 1000, 1021, 1031, 1110, 1022}));
}

// A table already in reading order stays as it is, fields side by side and
// controls without a place included.
TEST(ReadingOrder, KeepsATableThatIsAlreadyInReadingOrder) {
  FormSpec form{"test", "Test", 1, 400, 200, {}};
  form.controls = {
      {1018, ControlKind::Edit, "1. Jahr", {40, 50, 40, 12}, 0, {10, 52, 28, 10}},
      {1019, ControlKind::Edit, "2. Jahr", {85, 50, 40, 12}, 0, {}},
      Field(1004, 70),
      Command(1000, 5),
      Command(1021, 30),
      {1001, ControlKind::Button, "Ende", {}, 0, {}},  // controls without a place
      {1014, ControlKind::Result, "Plausibilität:", {}, kReadOnly, {}},
  };
  EXPECT_EQ(Ids(form), (std::vector<int>{1018, 1019, 1004, 1000, 1021, 1001, 1014}));
}

}  // namespace
}  // namespace fa3
