// Every input field of every form and dialog says what it holds, and the one
// reading rule holds for each kind: "180.000" in an amount is 180000, "3.500"
// in a rate or a count is 3.5, "1,000.50" is refused and nothing is calculated.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "common/number_text.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"
#include "forms/memory_form.h"

namespace fa3 {
namespace {

bool IsEditable(const ControlSpec& c) { return c.kind == ControlKind::Edit && !(c.flags & kReadOnly); }
bool IsCloser(const ControlSpec& c) { return c.kind == ControlKind::Button && (c.flags & kClosesDialog); }

// A calculator opened headless, the way fa3calc opens it.
struct Opened {
  MemorySettingsStore store;
  std::unique_ptr<CalcDocument> doc;
  std::unique_ptr<HeadlessSession> session;
  MemoryForm* form = nullptr;

  explicit Opened(const CatalogueEntry& entry) : doc(NewDocument(entry)) {
    store.WriteText("Waehrung", "Name", "Euro");
    store.WriteText("dir", "start", "/opt/fa3");
    session = std::make_unique<HeadlessSession>(store, *doc);
    form = &session->Open(entry.makeForm());
  }
};

// The tables of every window a calculator shows: its own, and each one a
// button of it opens (closed again at once).
std::map<std::string, FormSpec> AllTables() {
  std::map<std::string, FormSpec> tables;
  for (const CatalogueEntry& entry : Catalogue()) {
    if (!entry.IsBuilt()) continue;
    Opened o(entry);
    o.session->runNextStep = [&]() {
      MemoryForm* top = o.session->Top();
      if (!top || top == o.form) return false;
      tables.emplace(top->Table().key, top->Table());
      for (const ControlSpec& c : top->Table().controls)
        if (IsCloser(c) && top->IsOpen()) top->Press(c.id);
      if (top->IsOpen()) top->EndDialog(0);
      return false;
    };
    tables.emplace(o.form->Table().key, o.form->Table());
    for (const ControlSpec& c : o.form->Table().controls)
      if (c.kind == ControlKind::Button && !IsCloser(c) && o.form->IsEnabled(c.id)) o.form->Press(c.id);
  }
  return tables;
}

const std::map<std::string, FormSpec>& Tables() {
  static const std::map<std::string, FormSpec> tables = AllTables();
  return tables;
}

TEST(InputKinds, TheWindowsOfEveryCalculatorAreFound) {
  for (const char* key : {"annuity", "annuity_tuning", "credit1", "leasing", "compare", "quick198", "zero_bond"})
    EXPECT_TRUE(Tables().count(key) ||
                std::any_of(Tables().begin(), Tables().end(),
                            [&](const auto& t) { return t.first.find(key) != std::string::npos; }))
        << key;
  EXPECT_GE(Tables().size(), 25u);
}

TEST(InputKinds, EveryEditableFieldHasExactlyOneKind) {
  for (const auto& [key, table] : Tables())
    for (const ControlSpec& c : table.controls) {
      const unsigned kinds = c.flags & kInputKinds;
      if (!IsEditable(c)) {
        EXPECT_EQ(kinds, 0u) << key << " " << c.id << " is no input but has a kind";
        continue;
      }
      EXPECT_EQ(std::popcount(kinds), 1) << key << " " << c.id << " (" << c.label << ")";
      // A digits-only field holds whole units: money or a count.
      if (c.flags & kDigitsOnly) {
        EXPECT_TRUE(kinds == kAmountInput || kinds == kWholeInput) << key << " " << c.id;
      }
    }
}

TEST(InputKinds, EachKindReadsByTheRule) {
  struct Expect {
    unsigned kind;
    double grouped;  // "180.000"
    double point;    // "3.500"
  };
  const Expect expects[] = {{kAmountInput, 180000, 3500}, {kPercentInput, 180, 3.5}, {kWholeInput, 180, 3.5}};
  int seen[3] = {};
  for (const auto& [key, table] : Tables())
    for (const ControlSpec& c : table.controls)
      for (int k = 0; k < 3; ++k) {
        if (!IsEditable(c) || !(c.flags & expects[k].kind)) continue;
        ++seen[k];
        const NumberKind kind = KindOf(&c);
        const std::string where = key + " " + std::to_string(c.id);
        EXPECT_DOUBLE_EQ(LenientDecimal(ReadNumberText("180.000", kind).converted), expects[k].grouped) << where;
        EXPECT_DOUBLE_EQ(LenientDecimal(ReadNumberText("3.500", kind).converted), expects[k].point) << where;
        EXPECT_DOUBLE_EQ(LenientDecimal(ReadNumberText("5.000,50", kind).converted), 5000.5) << where;
        EXPECT_TRUE(ReadNumberText("1,000.50", kind).malformed) << where;
        EXPECT_TRUE(ReadNumberText("12,34,5", kind).malformed) << where;
      }
  for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 3) << "kind " << k;
}

std::map<int, std::string> ResultTexts(const MemoryForm& form) {
  std::map<int, std::string> texts;
  for (const ControlSpec& c : form.Table().controls)
    if (c.kind == ControlKind::Result && c.id != kPlausibilityField) texts[c.id] = form.Text(c.id);
  return texts;
}

bool Names(const std::string& text, const std::string& typed) {
  return text.find("Fehlerhafte Eingabe!") != std::string::npos && text.find("„" + typed + "“") != std::string::npos;
}

// Every number field of every calculator: a text that is no number is named
// with its field, and the results stay those of the calculation before.
TEST(InputKinds, ATextThatIsNoNumberIsNamedAndNotCalculated) {
  const std::string bad = "1,000.50";
  int refused = 0;
  for (const CatalogueEntry& entry : Catalogue()) {
    if (!entry.IsBuilt()) continue;
    Opened probe(entry);
    const FormSpec& table = probe.form->Table();
    if (!table.Find(kCalculateButton)) continue;
    for (const ControlSpec& c : table.controls) {
      if (!IsEditable(c) || (c.flags & kTextInput)) continue;
      Opened o(entry);
      if (!o.form->IsEnabled(c.id) || o.form->IsReadOnly(c.id)) continue;
      o.form->Press(kCalculateButton);
      const auto before = ResultTexts(*o.form);
      const size_t messages = o.session->messages.size();
      const std::string held = o.form->Text(c.id);
      o.form->Type(c.id, bad);
      if (c.flags & kDigitsOnly) {
        // Refused as it is typed: the field keeps its text, the status bar says why.
        EXPECT_EQ(o.form->Text(c.id), held) << entry.key << " " << c.id;
        ASSERT_FALSE(o.session->announcements.empty()) << entry.key << " " << c.id;
        EXPECT_NE(o.session->announcements.back().find("„" + bad + "“"), std::string::npos);
        continue;
      }
      o.form->Press(kCalculateButton);
      const std::string where = std::string(entry.key) + " " + std::to_string(c.id) + " (" + c.label + ")";
      // Results stay, or are emptied (a page that converts as one types).
      for (const auto& [id, text] : ResultTexts(*o.form))
        EXPECT_TRUE(text == before.at(id) || text.empty()) << where << " result " << id << ": " << text;
      bool named = false;
      for (size_t m = messages; m < o.session->messages.size(); ++m)
        named = named || Names(o.session->messages[m].text, bad);
      for (const ControlSpec& shown : table.controls) named = named || Names(o.form->Text(shown.id), bad);
      if (named) {
        ++refused;
        continue;
      }
      // Only a field the calculation does not use may stay silent (an offer without a rate).
      Opened valid(entry);
      valid.form->Press(kCalculateButton);
      const auto plain = ResultTexts(*valid.form);
      valid.form->Type(c.id, "7");
      valid.form->Press(kCalculateButton);
      EXPECT_EQ(ResultTexts(*valid.form), plain) << where << ": not named, yet used";
    }
  }
  EXPECT_GT(refused, 40);
}

}  // namespace
}  // namespace fa3
