// "Berechnung" in every calculator of the catalogue tells a screen reader
// what came out, the same way in each.
#include <gtest/gtest.h>

#include "app/catalogue.h"
#include "app/document_classes.h"
#include "forms/calculator_form.h"
#include "forms/memory_form.h"
#include "forms/settings_store.h"
#include "forms/shared_settings.h"

namespace fa3 {
namespace {

// Opens the entry's form headless, presses its calculate button and returns the last announcement.
// No input is entered, so the expected figures rest on the values the form opens with.
std::string Announced(const CatalogueEntry& entry, bool german = false) {
  MemorySettingsStore store;
  store.WriteText("Waehrung", "Name", "Euro");
  // Written before the form opens, so the form finds the setting from the start.
  if (german) store.WriteWhole(kDisplaySection, kGermanFiguresKey, 1);
  std::unique_ptr<CalcDocument> doc = NewDocument(entry);
  HeadlessSession session{store, *doc};
  MemoryForm& form = session.Open(entry.makeForm());
  const ControlSpec* button = form.Table().Find(kCalculateButton);
  // A marker rather than a failure, so that the loop over the catalogue can skip forms without
  // this button.
  if (!button || button->label != "Berechnung") return "(no Berechnung)";
  form.Press(kCalculateButton);
  // Nothing announced gives an empty text, which fails both checks of the catalogue loop.
  return session.announcements.empty() ? "" : session.announcements.back();
}

TEST(Announcement, BerechnungInEveryCalculatorNamesItsResultAndItsVerdict) {
  const struct {
    const char* key;
    const char* heard;
  } cases[] = {
      {"annuity", "Berechnet: Rate 1510.42, Plausibilität OK"},
      {"compare", "Berechnet: Angebot 3 (Bank C): günstigstes Angebot, Plausibilität OK"},
      {"savings", "Berechnet: Endkapital 7784.20, Plausibilität OK!"},
      {"plan", "Berechnet: Effektivzins des Plans 3.81, Plausibilität OK"},
  };
  for (const auto& c : cases) EXPECT_EQ(Announced(*FindByKey(c.key)), c.heard) << c.key;
  for (const CatalogueEntry& entry : Catalogue()) {
    if (!entry.IsBuilt()) continue;
    const std::string heard = Announced(entry);
    if (heard == "(no Berechnung)") continue;
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(heard.rfind("Berechnet: ", 0), 0u) << entry.key << ": " << heard;
    EXPECT_NE(heard.find("Plausibilität "), std::string::npos) << entry.key << ": " << heard;
  }
}

// What is read out is what the fields show.
TEST(Announcement, ReadsTheFiguresAsTheDisplayShowsThem) {
  // The same result as 1510.42 in the test above, now with a point for thousands and a decimal
  // comma.
  EXPECT_EQ(Announced(*FindByKey("annuity"), true), "Berechnet: Rate 1.510,42, Plausibilität OK");
  EXPECT_EQ(Announced(*FindByKey("savings"), true), "Berechnet: Endkapital 7.784,20, Plausibilität OK!");
}

}  // namespace
}  // namespace fa3
