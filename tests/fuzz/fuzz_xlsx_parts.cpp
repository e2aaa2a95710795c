// The XML parts of an .xlsx package: the input holds the workbook part, the
// sheet and the shared strings, separated by lines "====".  The package
// around them is fixed and uncompressed.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "workbook/readers.h"
#include "tests/fuzz/stored_zip.h"

namespace {

// Lists no part types at all, so the reader under test gets no help from here in finding the
// parts.
const char kContentTypes[] =
    "<?xml version=\"1.0\"?><Types "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
const char kRootRels[] =
    "<?xml version=\"1.0\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
    "Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
// One target is relative to xl/ and the other starts at the package root, so both ways of writing
// a path are resolved. The workbook part in the input has to name rId1 for its sheet to lead to
// the sheet part.
const char kWorkbookRels[] =
    "<?xml version=\"1.0\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
    "Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"/xl/sharedStrings.xml\"/></Relationships>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string parts[3];
  std::size_t start = 0;
  // Input with fewer than two separators leaves the remaining parts empty, and they are packed all
  // the same. The third part takes the whole rest, further separators included.
  for (int i = 0; i < 3; ++i) {
    const std::size_t end = i < 2 ? input.find("\n====\n", start) : std::string_view::npos;
    parts[i] = std::string(input.substr(start, end == std::string_view::npos ? input.npos : end - start));
    if (end == std::string_view::npos) break;
    // The separator is six bytes long, line feeds included. For "A\n====\nB" the first end is 1
    // and the next start 7, which gives "A", "B" and an empty third part. A separator at the very
    // end makes start equal to the size, which substr still accepts.
    start = end + 6;
  }
  const std::string zip = fa3::fuzz::StoredZip({{"[Content_Types].xml", kContentTypes},
                                                {"_rels/.rels", kRootRels},
                                                {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                {"xl/workbook.xml", parts[0]},
                                                {"xl/worksheets/sheet1.xml", parts[1]},
                                                {"xl/sharedStrings.xml", parts[2]}});
  // An exception is a permitted answer to a malformed package, so it does not count as a finding.
  try {
    (void)fa3::workbook::ReadXlsx(zip, "finaro");
  } catch (const std::exception&) {
  }
  return 0;
}
