/*
 * Checks the catalogue that binds each calculator to its document class, names and file type, then
 * prints the reports of the built calculators to check their layout. The expected strings are
 * literal, down to capitals and a trailing blank, so a change in the catalogue's texts shows here.
 * The last test takes the printed pages as recorded drawing operations and measures the room
 * between texts, with no printer involved.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/catalogue.h"
#include "app/document_classes.h"
#include "common/recording_canvas.h"
#include "common/report_frame.h"
#include "forms/memory_form.h"

namespace fa3 {
namespace {

TEST(Catalogue, FourteenCalculatorsInRegistrationOrderThenTheComparisonAndThePlan) {
  const auto& c = Catalogue();
  ASSERT_EQ(c.size(), 16u);
  EXPECT_EQ(c.front().resource, 129);
  EXPECT_EQ(c[13].resource, 115);
  EXPECT_EQ(c[0].DocumentName(), "Berechnung Annuitäten- Hypothekendarlehen");
  EXPECT_EQ(c[0].NewChoiceName(), "Annuitäten- hypothekendarlehen");
  EXPECT_EQ(c[0].FilterText(), "Finaro Annuitätendarlehen Files (*.anu)");
  EXPECT_EQ(c[0].Extension(), ".anu");
  EXPECT_EQ(c[0].TemplatePart(6), "Finaro Document");
  EXPECT_EQ(c[13].DocumentName(), "Effektivzinsanalyse beliebiger Zahlungsströme ");
  const CatalogueEntry& compare = c[14];
  EXPECT_EQ(compare.key, "compare");
  EXPECT_EQ(compare.documentClass, "CFADoc17");
  EXPECT_EQ(compare.DocumentName(), "Angebotsvergleich");
  EXPECT_EQ(compare.NewChoiceName(), "Angebotsvergleich");
  EXPECT_EQ(compare.FilterText(), "Angebotsvergleich Files (*.vgl)");
  EXPECT_EQ(compare.Extension(), ".vgl");
  EXPECT_TRUE(compare.IsBuilt());
  const CatalogueEntry& plan = c.back();
  EXPECT_EQ(plan.key, "plan");
  EXPECT_EQ(plan.documentClass, "CFADoc18");
  EXPECT_EQ(plan.DocumentName(), "Finanzierungsplan");
  EXPECT_EQ(plan.NewChoiceName(), "Finanzierungsplan");
  EXPECT_EQ(plan.FilterText(), "Finanzierungsplan Files (*.fpl)");
  EXPECT_EQ(plan.Extension(), ".fpl");
  EXPECT_TRUE(plan.IsBuilt());
  for (const auto& e : c) {
    EXPECT_NE(FindDocumentClass(e.documentClass), nullptr) << e.key;
    // A calculator has a file type exactly when its class stores at least one field.
    EXPECT_EQ(e.HasFileType(), FindDocumentClass(e.documentClass)->fileOrder.size() > 0) << e.key;
  }
}

TEST(Catalogue, VariableSecuritiesFilterNamesWpvButSavesWbv) {
  const CatalogueEntry* e = FindByKey("variable");
  ASSERT_TRUE(e);
  // Filter text and extension are held apart, so neither can be derived from the other.
  EXPECT_EQ(e->FilterText(), "Wertpapier Files (*.wpv)");
  EXPECT_EQ(e->Extension(), ".wbv");
}

TEST(Catalogue, FileNameSelectsTheCalculator) {
  EXPECT_EQ(FindByFileName("/home/a/kredit.anu"), FindByKey("annuity"));
  EXPECT_EQ(FindByFileName("KREDIT.ANU"), FindByKey("annuity"));
  EXPECT_EQ(FindByFileName("angebote.VGL"), FindByKey("compare"));
  EXPECT_EQ(FindByFileName("haus.fpl"), FindByKey("plan"));
  // An extension alone, with no name before it, selects nothing.
  EXPECT_EQ(FindByFileName(".anu"), nullptr);
  EXPECT_EQ(FindByFileName("liste.xls"), nullptr);
}

// Every short report, on pages from the worked example's to A4 at 1200 dpi: two
// blanks at least between a label and the value on its line, in the report face.
TEST(Catalogue, EveryReportLeavesRoomBetweenLabelsAndValues) {
  const std::pair<int, int> pages[] = {{4800, 6600}, {4800, 6240}, {9440, 13640}, {3000, 4000}};
  for (const auto& [width, height] : pages) {
    int reports = 0;
    for (const auto& e : Catalogue()) {
      if (!e.IsBuilt()) continue;
      MemorySettingsStore store;
      store.WriteText("Waehrung", "Name", "Euro");
      store.WriteText("dir", "start", "/opt/fa3");
      std::unique_ptr<CalcDocument> doc = NewDocument(e);
      HeadlessSession session(store, *doc);
      session.pageSize = std::make_pair(width, height);
      MemoryForm& form = session.Open(e.makeForm());
      // A form whose OnPrint returns false has no report and is not counted.
      if (!form.Logic().OnPrint(form, PrintMode::Direct)) continue;
      ++reports;
      ASSERT_EQ(session.pages.size(), 1u) << e.key;
      // The body font's height, by whole division: 6600 gives 108 and 4000 gives 64. Filtering by
      // it leaves out texts in other sizes.
      const int body = height / 60 - 2;
      // Groups texts by their y, so that a label is compared only with texts on its own line. The
      // pointers stay valid while session.pages is unchanged.
      std::map<int, std::vector<const DrawOp*>> lines;
      for (const DrawOp& op : session.pages[0])
        if (op.kind == DrawOp::Kind::Text && op.font.height == body && !op.text.empty()) lines[op.y].push_back(&op);
      RecordingCanvas measure;
      const int gap = measure.TextWidth("  ", {kReportFace, body, false});
      int checked = 0;
      for (const auto& [y, ops] : lines)
        for (const DrawOp* label : ops) {
          if (label->x != ReportFrame::kLabelX) continue;
          for (const DrawOp* value : ops) {
            // Skips the label itself and texts starting at or left of it.
            if (value->x <= label->x) continue;
            ++checked;
            // Label start, label width and two blanks together must not reach past the value's
            // start.
            EXPECT_LE(label->x + measure.TextWidth(label->text, label->font) + gap, value->x)
                << e.key << " " << width << "x" << height << ": \"" << label->text << "\" / \"" << value->text << "\"";
          }
        }
      // At least three pairs per report, so a filter that matches nothing cannot pass.
      EXPECT_GT(checked, 2) << e.key;
    }
    EXPECT_EQ(reports, 13);  // the eleven of the calculators with a report, the comparison and the plan
  }
}

}  // namespace
}  // namespace fa3
