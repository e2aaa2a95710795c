#include <gtest/gtest.h>

#include "app/catalogue.h"
#include "app/document_classes.h"

namespace fa3 {
namespace {

TEST(Catalogue, FourteenCalculatorsInRegistrationOrder) {
  const auto& c = Catalogue();
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c.front().resource, 129);
  EXPECT_EQ(c.back().resource, 115);
  EXPECT_EQ(c[0].DocumentName(), "Berechnung Annuitäten- Hypothekendarlehen");
  EXPECT_EQ(c[0].NewChoiceName(), "Annuitäten- hypothekendarlehen");
  EXPECT_EQ(c[0].FilterText(), "Finaro Annuitätendarlehen Files (*.anu)");
  EXPECT_EQ(c[0].Extension(), ".anu");
  EXPECT_EQ(c[0].TemplatePart(6), "Finaro Document");
  EXPECT_EQ(c.back().DocumentName(), "Effektivzinsanalyse beliebiger Zahlungsströme ");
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
  EXPECT_EQ(FindByFileName(".anu"), nullptr);
  EXPECT_EQ(FindByFileName("liste.xls"), nullptr);
}

}  // namespace
}  // namespace fa3
