/*
 * Holds the fixed table of calculators and finds entries in it by key or by file extension. An
 * entry ties a document class name, a view class name and a template string to the function that
 * makes its form. Names, filter and extension are not stored separately: TemplatePart cuts them
 * out of the template string on each call. The table is built once and never changed, so the
 * pointers the lookups return stay valid while the program runs.
 */
#include "app/catalogue.h"
#include "app/document_classes.h"

#include <algorithm>
#include <cctype>

#include "calc/annuity/annuity_form.h"
#include "calc/compare/compare_form.h"
#include "calc/credit/credit_effective_form.h"
#include "calc/plan/plan_form.h"
#include "calc/credit/credit_type1_form.h"
#include "calc/credit/credit_type2_form.h"
#include "calc/credit/leasing_form.h"
#include "calc/savings/life_form.h"
#include "calc/savings/savings_form.h"
#include "calc/securities/bond_yield_form.h"
#include "calc/securities/savings_bond_form.h"
#include "calc/securities/stock_yield_form.h"
#include "calc/securities/variable_rate_form.h"
#include "calc/solver/solver_form.h"
#include "calc/tools/converter_page.h"
#include "calc/tools/tools_page.h"

namespace fa3 {

// Skips `index` line feeds and returns the text up to the next one. The strings in the table begin
// with a line feed, so part 0 is empty; for "savings" part 1 is "Festgeld" and part 4 is ".fgd".
// An index past the last part gives an empty string.
std::string CatalogueEntry::TemplatePart(int index) const {
  size_t start = 0;
  for (int k = 0; k < index; ++k) {
    start = templateString.find('\n', start);
    if (start == std::string_view::npos) return {};
    ++start;
  }
  // The last part has no line feed after it; npos as the length then takes the rest.
  const size_t end = templateString.find('\n', start);
  return std::string(templateString.substr(start, end == std::string_view::npos ? end : end - start));
}

const std::vector<CatalogueEntry>& Catalogue() {
  // Order counts: the driver's "forms" command lists entries in it, and a lookup returns its first
  // match. The converter, tools and solver entries have empty filter and extension parts, so
  // HasFileType is false for them.
  static const std::vector<CatalogueEntry> entries = {
      {"annuity", 129, "CFa3Doc", "CFa3View", 101,
       "\nBerechnung Annuitäten- Hypothekendarlehen\nAnnuitäten- hypothekendarlehen\nFinaro Annuitätendarlehen Files "
       "(*.anu)\n.anu\nFa3.Document\nFinaro Document",
       &MakeAnnuityForm},
      {"credit1", 133, "CFADoc2", "CFAView2", 131,
       "\nRatenkredit Typ1\nRatenkredit Typ1\nFinaro Ratenkredit Typ1 Files (*.ra1)\n.ra1\nFa3.Document\nFinaro "
       "Document",
       &MakeCreditType1Form},
      {"credit2", 134, "CFADoc3", "CFAView3", 132,
       "\nRatenkredit Typ2\nRatenkredit Typ2\nFinaro Ratenkredit Typ2 Files (*.ra2)\n.ra2\nFa3.Document\nFinaro "
       "Document",
       &MakeCreditType2Form},
      {"credit-effective", 135, "CFADoc4", "CFAView4", 146,
       "\nEffektivzins Ratenkredit\nEffektivzins Ratenkredit\nEffektivzins Ratenkredit Files "
       "(*.ra3)\n.ra3\nFa3.Document\nFinaro Document",
       &MakeCreditEffectiveForm},
      {"leasing", 137, "CFADoc16", "CFAView16", 181,
       "\nLeasing\nLeasing\nLeasing Files (*.lea)\n.lea\nFa3.Document\nFinaro Document", &MakeLeasingForm},
      {"stocks", 136, "CFADoc5", "CFAView5", 147,
       "\nRendite von Aktien\nRendite von Aktien\nRendite von Aktien Files (*.rak)\n.rak\nFa3.Document\nFinaro "
       "Document",
       &MakeStockYieldForm},
      {"bonds", 138, "CFADoc6", "CFAView6", 148,
       "\nFestverzinsliche Wertpapiere\nFestverzinsliche Wertpapiere\nFestverzinsliche Wertpapiere Files "
       "(*.fwp)\n.fwp\nFa3.Document\nFinaro Document",
       &MakeBondYieldForm},
      // The filter text names "*.wpv" while the files are ".wbv"; both are what users have.
      {"variable", 141, "CFADoc8", "CFAView8", 150,
       "\nWertpapier mit variablen Zinsen\nWertpapier mit variablen Zinsen\nWertpapier Files "
       "(*.wpv)\n.wbv\nFa3.Document\nFinaro Document",
       &MakeVariableRateForm},
      {"savings-bonds", 140, "CFADoc7", "CFAView7", 149,
       "\nBundesschatzbriefe\nBundesschatzbriefe\nBundesschatzbriefe Files (*.bsp)\n.bsp\nFa3.Document\nFinaro "
       "Document",
       &MakeSavingsBondForm},
      {"savings", 144, "CFADoc9", "CFAView9", 151,
       "\nFestgeld\nFestgeld\nFestgeld (*.fgd)\n.fgd\nFa3.Document\nFinaro Document", &MakeSavingsForm},
      {"life", 139, "CFADoc11", "CFAView11", 153,
       "\nLebensversicherung\nLebensversicherung\nLebensversicherung Files (*.lv)\n.lv\nFa3.Document\nFinaro Document",
       &MakeLifeForm},
      {"converter", 155, "CFADoc13", "CFAView13", 155,
       "\nWährungsrechner\nWährungsrechner\n\n\nFa5.Document\nFa5 Document", &MakeConverterPage},
      {"tools", 156, "CFADoc14", "CFAView14", 156, "\nDiverse Tools\nDiverse Tools\n\n\nFa5.Document\nFa5 Document",
       &MakeToolsPage},
      {"solver", 115, "CEffektiv100Doc", "CEffektiv100", 207,
       "\nEffektivzinsanalyse beliebiger Zahlungsströme \nEffektivzinssolver\n\n\nFa5.Document\nFa5 Document",
       &MakeSolverForm},
      // Beyond the fourteen: offers compared to the day the debt is paid.
      {"compare", 160, "CFADoc17", "CFAView17", 160,
       "\nAngebotsvergleich\nAngebotsvergleich\nAngebotsvergleich Files (*.vgl)\n.vgl\nFa3.Document\nFinaro Document",
       &MakeCompareForm},
      // A home financed from several loans, each to the day it is repaid.
      {"plan", 161, "CFADoc18", "CFAView18", 161,
       "\nFinanzierungsplan\nFinanzierungsplan\nFinanzierungsplan Files (*.fpl)\n.fpl\nFa3.Document\nFinaro Document",
       &MakePlanForm},
  };
  return entries;
}

// Keys are compared exactly, case included; null when none matches.
const CatalogueEntry* FindByKey(std::string_view key) {
  for (const auto& e : Catalogue())
    if (e.key == key) return &e;
  return nullptr;
}

const CatalogueEntry* FindByFileName(std::string_view fileName) {
  std::string lower(fileName);
  // Only the file name is lowered, so extensions in the table have to be written in lower case.
  // The unsigned char parameter keeps bytes above 127, as in UTF-8 umlauts, within the range
  // std::tolower accepts.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& e : Catalogue()) {
    const std::string ext = e.Extension();
    // An empty extension would match every name, hence the test for it. The size test wants
    // something before the extension: "Haus.FPL" finds "plan", while ".fpl" alone finds nothing.
    // Files of "variable" match by ".wbv", not by the filter's ".wpv".
    if (e.IsBuilt() && !ext.empty() && lower.size() > ext.size() && lower.ends_with(ext)) return &e;
  }
  return nullptr;
}

// The lookup result is dereferenced without a test, so a new catalogue entry needs its class in
// AllDocumentClasses. Calculators without a file type are listed there too, with no members.
std::unique_ptr<CalcDocument> NewDocument(const CatalogueEntry& entry) {
  return std::make_unique<CalcDocument>(*FindDocumentClass(entry.documentClass));
}

}  // namespace fa3
