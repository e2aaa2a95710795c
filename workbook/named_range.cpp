/*
 * Loads a workbook file into memory, tells its format from its content rather than its extension,
 * and has the matching reader fetch a named range. ReadNamedRange does the file access and passes
 * the bytes to ReadNamedRangeFromBytes, which turns the exceptions of detection and reading into
 * messages. FindFinaroColumns then works on the finished table and looks up columns by the
 * headings in its first row. Each of the three returns either its result or a German text.
 */
#include "workbook/named_range.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "workbook/readers.h"
#include "common/file_error.h"
#include "workbook/workbook_common.h"
#include "workbook/zip_package.h"

namespace fa3 {
namespace {

enum class Kind { kXls, kXlsx, kOds };

constexpr std::string_view kOle2Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view kOdsMimetype = "application/vnd.oasis.opendocument.spreadsheet";

// The leading bytes decide first, so only data with the PK signature is opened as a zip package. A
// zip with neither the mimetype nor the content types entry gives nullopt.
std::optional<Kind> DetectKind(std::string_view bytes) {
  if (bytes.substr(0, kOle2Signature.size()) == kOle2Signature) return Kind::kXls;
  if (bytes.substr(0, 4) != std::string_view("PK\x03\x04", 4)) return std::nullopt;
  const workbook::ZipPackage zip(bytes);
  if (const auto mimetype = zip.ReadPrefix("mimetype", 256)) {
    std::string_view type = *mimetype;
    while (!type.empty() && (type.back() == '\n' || type.back() == '\r' || type.back() == ' ')) type.remove_suffix(1);
    // Templates (...spreadsheet-template) are read like spreadsheets.
    if (type.substr(0, kOdsMimetype.size()) == kOdsMimetype) return Kind::kOds;
  }
  if (zip.Find("[Content_Types].xml") != nullptr) return Kind::kXlsx;
  return std::nullopt;
}

}  // namespace

std::variant<CellTable, std::string> ReadNamedRangeFromBytes(std::string_view bytes, const std::string& name) {
  try {
    const auto kind = DetectKind(bytes);
    if (!kind) return std::string("Die Datei ist keine Arbeitsmappe im Format .xls, .xlsx oder .ods.");
    switch (*kind) {
      case Kind::kXls:
        return workbook::ReadXls(bytes, name);
      case Kind::kXlsx:
        return workbook::ReadXlsx(bytes, name);
      case Kind::kOds:
        return workbook::ReadOds(bytes, name);
    }
    return std::string("Die Datei ist keine Arbeitsmappe im Format .xls, .xlsx oder .ods.");
  } catch (const workbook::Failure& failure) {
    return std::string(failure.what());
  } catch (const std::bad_alloc&) {
    // Caught ahead of its base std::exception, or a lack of memory would be reported as a damaged
    // workbook.
    return std::string("Nicht genügend Arbeitsspeicher, um die Arbeitsmappe zu lesen.");
  } catch (const std::exception& e) {
    // libgsf's and the standard library's own failures.
    return "Die Arbeitsmappe ist beschädigt: " + std::string(e.what()) + ".";
  } catch (...) {
    return std::string("Die Arbeitsmappe ist beschädigt.");
  }
}

std::variant<CellTable, std::string> ReadNamedRange(const std::string& path, const std::string& name) {
  const std::string cannot_open = "Die Datei " + QuotedName(path) + " kann nicht geöffnet werden.";
  // In one read into memory that is not cleared first: a long workbook is
  // many megabytes.
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::string grown;  // what the file grew by while it was read
  try {
    std::error_code error;
    // Turns away directories, which some platforms let a stream open.
    if (!std::filesystem::is_regular_file(path, error)) return cannot_open;
    std::ifstream in(path, std::ios::binary);
    if (!in) return cannot_open;
    const auto declared = std::filesystem::file_size(path, error);
    // If the size cannot be had, nothing is read here and the whole file arrives through grown.
    bytes.reset(new char[error ? 0 : static_cast<std::size_t>(declared)]);
    in.read(bytes.get(), error ? 0 : static_cast<std::streamsize>(declared));
    size = static_cast<std::size_t>(in.gcount());
    // Reading exactly the declared size leaves the stream good, so the rest is fetched: with 100
    // bytes declared and 120 present, 20 land in grown and line up behind the first 100 below. A
    // file that shrank to 80 fails the read instead, and size is 80.
    if (in) grown.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return cannot_open;
    if (!grown.empty()) grown.insert(0, bytes.get(), size);
  } catch (const std::bad_alloc&) {
    return std::string("Nicht genügend Arbeitsspeicher, um die Arbeitsmappe zu lesen.");
  } catch (...) {
    return cannot_open;
  }
  // When grown is not empty it already holds the complete file, not just the tail.
  if (!grown.empty()) return ReadNamedRangeFromBytes(grown, name);
  return ReadNamedRangeFromBytes(std::string_view(bytes.get(), size), name);
}

// Headings may stand in any order among other columns, but must match byte for byte, and the first
// match counts. "Zahlung HIN", "Laufende Nummer", "Zahlung ZURÜCK" gives 1, 0, 2.
std::variant<FinaroColumns, std::string> FindFinaroColumns(const CellTable& table, const std::string& range_name) {
  constexpr std::string_view kHeadings[] = {"Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"};
  std::size_t found[3] = {};
  for (std::size_t h = 0; h < 3; ++h) {
    bool present = false;
    if (!table.rows.empty()) {
      const CellRows::Row headings = table.rows.front();
      for (std::size_t i = 0; i < headings.size() && !present; ++i) {
        if (headings[i] == kHeadings[h]) {
          found[h] = i;
          present = true;
        }
      }
    }
    if (!present) return "Die Spalte \"" + std::string(kHeadings[h]) + "\" fehlt im Bereich \"" + range_name + "\".";
  }
  return FinaroColumns{found[0], found[1], found[2]};
}

}  // namespace fa3
