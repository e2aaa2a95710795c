#include <gtest/gtest.h>

#include "app/catalogue.h"
#include "app/document_classes.h"

namespace fa3 {
namespace {

TEST(Catalogue, FourteenCalculatorsInRegistrationOrderThenTheComparison) {
  const auto& c = Catalogue();
  ASSERT_EQ(c.size(), 15u);
  EXPECT_EQ(c.front().resource, 129);
  EXPECT_EQ(c[13].resource, 115);
  EXPECT_EQ(c[0].DocumentName(), "Berechnung Annuitäten- Hypothekendarlehen");
  EXPECT_EQ(c[0].NewChoiceName(), "Annuitäten- hypothekendarlehen");
  EXPECT_EQ(c[0].FilterText(), "Finaro Annuitätendarlehen Files (*.anu)");
  EXPECT_EQ(c[0].Extension(), ".anu");
  EXPECT_EQ(c[0].TemplatePart(6), "Finaro Document");
  EXPECT_EQ(c[13].DocumentName(), "Effektivzinsanalyse beliebiger Zahlungsströme ");
  const CatalogueEntry& compare = c.back();
  EXPECT_EQ(compare.key, "compare");
  EXPECT_EQ(compare.documentClass, "CFADoc17");
  EXPECT_EQ(compare.DocumentName(), "Angebotsvergleich");
  EXPECT_EQ(compare.NewChoiceName(), "Angebotsvergleich");
  EXPECT_EQ(compare.FilterText(), "Angebotsvergleich Files (*.vgl)");
  EXPECT_EQ(compare.Extension(), ".vgl");
  EXPECT_TRUE(compare.IsBuilt());
  for (const auto& e : c) {
    EXPECT_NE(FindDocumentClass(e.documentClass), nullptr) << e.key;
    EXPECT_EQ(e.HasFileType(), FindDocumentClass(e.documentClass)->fileOrder.size() > 0) << e.key;
  }
}

TEST(Catalogue, VariableSecuritiesFilterNamesWpvButSavesWbv) {
  const CatalogueEntry* e = FindByKey("variable");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->FilterText(), "Wertpapier Files (*.wpv)");
  EXPECT_EQ(e->Extension(), ".wbv");
}

TEST(Catalogue, FileNameSelectsTheCalculator) {
  EXPECT_EQ(FindByFileName("/home/a/kredit.anu"), FindByKey("annuity"));
  EXPECT_EQ(FindByFileName("KREDIT.ANU"), FindByKey("annuity"));
  EXPECT_EQ(FindByFileName("angebote.VGL"), FindByKey("compare"));
  EXPECT_EQ(FindByFileName(".anu"), nullptr);
  EXPECT_EQ(FindByFileName("liste.xls"), nullptr);
}

}  // namespace
}  // namespace fa3
