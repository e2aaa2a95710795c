#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/document.h"
#include "forms/form.h"

namespace fa3 {

// One calculator of the catalogue. The template string has seven parts
// separated by line feeds: window title, document name, name in the "new"
// choice, file-dialog filter, extension, file-type id, file-type name.
struct CatalogueEntry {
  std::string_view key;  // the headless driver's form key
  int resource;
  std::string_view documentClass;
  std::string_view viewClass;
  int form;
  std::string_view templateString;
  std::unique_ptr<FormLogic> (*makeForm)();  // null while the calculator is not built

  std::string TemplatePart(int index) const;
  std::string DocumentName() const { return TemplatePart(1); }
  std::string NewChoiceName() const { return TemplatePart(2); }
  std::string FilterText() const { return TemplatePart(3); }
  std::string Extension() const { return TemplatePart(4); }
  bool HasFileType() const { return !Extension().empty(); }
  bool IsBuilt() const { return makeForm != nullptr; }
};

// In registration order.
const std::vector<CatalogueEntry>& Catalogue();
const CatalogueEntry* FindByKey(std::string_view key);
// The built calculator whose extension matches the file name ("x.ANU" too).
const CatalogueEntry* FindByFileName(std::string_view fileName);

std::unique_ptr<CalcDocument> NewDocument(const CatalogueEntry& entry);

}  // namespace fa3
