// OpenDocument spreadsheets.  The named ranges stand after the cells in
// content.xml, so a first quick pass over the part finds the range and a
// second one keeps only its cells.  Repeated rows and columns are expanded
// only where they meet the range, and a repeated text is kept once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "workbook/readers.h"
#include "workbook/workbook_common.h"
#include "workbook/zip_xml.h"

namespace fa3::workbook {
namespace {

// Beyond every sheet; repeat counts saturate here.
constexpr std::uint64_t kHuge = std::uint64_t{1} << 40;

// First pass over content.xml: gathers the sheet names in document order and the definitions of
// the wanted name, while cell contents are ignored. An entry's payload is the index of its text in
// definitions, so the two vectors must grow together.
class NamesHandler : public XmlHandler {
 public:
  explicit NamesHandler(std::string_view wanted) : wanted_(wanted) {}
  void StartElement(const XmlName& e, const XmlAttributes& attributes) override {
    if (e.name == "table" && e.ns == "table") {
      // Only an outermost table is a sheet. A table nested in a cell raises the depth but gets no
      // entry, so positions in sheets match the numbering CellsHandler uses in the second pass.
      if (depth_++ == 0) {
        CheckSheetCount(sheets.size() + 1);
        sheets.emplace_back(attributes.Get("name", "table").value_or(""));
      }
    } else if ((e.name == "named-range" || e.name == "named-expression") && e.ns == "table") {
      const auto name = attributes.Get("name", "table");
      const auto definition = e.name == "named-range" ? attributes.Get("cell-range-address", "table")
                                                      : attributes.Get("expression", "table");
      // Keep counts each match against a limit, so it stands last: an element without a name or a
      // definition is not counted.
      if (name && definition && wanted_.Keep(*name)) {
        if (definition->size() > kMaxCellTextBytes) ThrowNameTooLong(*name);
        NameEntry entry;
        entry.name = std::string(*name);
        // A definition inside an open sheet belongs to that sheet: within the second one
        // sheets.size() is 2 and the scope becomes 1. Outside of sheets -1 marks a name valid for
        // the whole workbook.
        entry.scope = depth_ > 0 ? static_cast<int>(sheets.size()) - 1 : -1;
        entry.payload = definitions.size();
        definitions.emplace_back(*definition);
        names.push_back(std::move(entry));
      }
    }
  }
  void EndElement(const XmlName& e) override {
    if (e.name == "table" && e.ns == "table" && depth_ > 0) --depth_;
  }
  void Characters(std::string_view) override {}

  std::vector<std::string> sheets;
  std::vector<NameEntry> names;
  std::vector<std::string> definitions;

 private:
  WantedNames wanted_;
  int depth_ = 0;
};

// Second pass: walks the rows and cells of one sheet and hands what meets the collector's area to
// it. StartCell resets the cell state, paragraphs add to text_, EndCell turns the result into a
// Span, and EndRow writes the spans once the row is complete. Positions are not stored in the
// file, so row_ and column_ must advance over unwanted rows and cells too.
class CellsHandler : public XmlHandler {
 public:
  CellsHandler(std::size_t sheet, RangeCollector& cells) : sheet_(sheet), cells_(cells) {}

  void StartElement(const XmlName& e, const XmlAttributes& attributes) override {
    const std::string_view name = e.name;
    if (e.ns == "table" && name == "table") {
      // The index moves on at outermost tables only, as in NamesHandler; otherwise a nested table
      // would shift the target sheet.
      if (depth_++ == 0) in_sheet_ = index_++ == sheet_;
    } else if (e.ns == "table" && name == "null-date") {
      // Date cells subtract this value, so it must be known before the first of them is read. A
      // null date of 1904-01-01 gives 1462, one of 1899-12-30 gives 0.
      if (const auto value = attributes.Get("date-value", "table"))
        if (const auto serial = SerialFromIsoDate(*value)) null_date_ = *serial;
    } else if (in_sheet_ && depth_ == 1) {
      StartInSheet(e, name, attributes);
    }
  }

  void EndElement(const XmlName& e) override {
    const std::string_view name = e.name;
    if (e.ns == "table" && name == "table") {
      if (depth_ > 0 && --depth_ == 0) in_sheet_ = false;
      return;
    }
    if (!in_sheet_ || depth_ != 1) return;
    if (e.ns == "office" && name == "annotation") {
      if (annotation_ > 0) --annotation_;
    } else if (e.ns == "text" && name == "p") {
      in_paragraph_ = false;
    } else if (e.ns == "table" && (name == "table-cell" || name == "covered-table-cell")) {
      EndCell();
    } else if (e.ns == "table" && name == "table-row") {
      EndRow();
    }
  }

  void Characters(std::string_view text) override {
    if (in_cell_ && in_paragraph_ && annotation_ == 0) AppendText(text, 1);
  }

 private:
  void StartInSheet(const XmlName& e, std::string_view name, const XmlAttributes& attributes) {
    if (e.ns == "table" && name == "table-row") {
      // A count of zero would leave row_ standing still and the row empty, so it is taken as one.
      row_repeat_ = ParseCount(attributes.Get("number-rows-repeated", "table"), 1, kHuge);
      if (row_repeat_ == 0) row_repeat_ = 1;
      column_ = 0;
      row_cells_.clear();
    } else if (e.ns == "table" && (name == "table-cell" || name == "covered-table-cell")) {
      StartCell(attributes);
    } else if (e.ns == "office" && name == "annotation") {
      ++annotation_;  // a comment's paragraphs are not the cell's text
    } else if (!in_cell_ || annotation_ > 0) {
      return;
    } else if (e.ns == "text" && name == "p") {
      // Paragraphs after the first are set off by a line break; the first adds none, so a cell
      // with one paragraph holds just its text.
      if (paragraphs_++ > 0) AppendText("\n", 1);
      in_paragraph_ = true;
    } else if (in_paragraph_ && e.ns == "text") {
      if (name == "s") {
        AppendText(" ", ParseCount(attributes.Get("c", "text"), 1, 1000));
      } else if (name == "tab") {
        AppendText("\t", 1);
      } else if (name == "line-break") {
        AppendText("\n", 1);
      }
    }
  }

  // Only the text of a cell that meets the range is kept, and only up to
  // the length a cell may have: "<text:s text:c='1000'/>" multiplies.
  void AppendText(std::string_view piece, std::uint64_t times) {
    if (!wanted_) return;
    // text_ never grows past the limit, so the subtraction cannot wrap. The check comes before the
    // copying, and a refused piece costs no memory.
    if (piece.size() * times > kMaxCellTextBytes - text_.size()) ThrowCellTextTooLong(cells_.range_name());
    for (std::uint64_t i = 0; i < times; ++i) text_ += piece;
  }

  void StartCell(const XmlAttributes& attributes) {
    in_cell_ = true;
    in_paragraph_ = false;
    paragraphs_ = 0;
    text_.clear();
    column_repeat_ = ParseCount(attributes.Get("number-columns-repeated", "table"), 1, kHuge);
    if (column_repeat_ == 0) column_repeat_ = 1;
    const Area& area = cells_.area();
    // Overlap test on half-open runs: a cell at column 2 repeated 3 times covers 2 to 4 and meets
    // a range starting at column 4, because 2 + 3 > 4. The row test works the same way, with row_
    // still at the start of the current row until EndRow.
    wanted_ = column_ + column_repeat_ > area.first_column && column_ <= area.last_column &&
              row_ + row_repeat_ > area.first_row && row_ <= area.last_row;
    const auto type = attributes.Get("value-type", "office");
    value_.reset();
    number_.reset();
    // A cell without a type still gets its paragraphs as text; only the typed value attributes are
    // passed over.
    if (!type || !wanted_) return;
    const auto attr = [&attributes](const char* local) { return attributes.Get(local, "office"); };
    if (*type == "float" || *type == "percentage" || *type == "currency") {
      if (const auto v = attr("value")) number_ = ParseFileNumber(*v);
    } else if (*type == "date") {
      if (const auto v = attr("date-value"))
        if (const auto serial = SerialFromIsoDate(*v)) number_ = *serial - null_date_;
    } else if (*type == "time") {
      if (const auto v = attr("time-value")) number_ = SerialFromIsoDuration(*v);
    } else if (*type == "boolean") {
      if (const auto v = attr("boolean-value")) value_ = FormatBool(*v == "true" || *v == "1");
    } else if (*type == "string") {
      if (const auto v = attr("string-value")) value_ = std::string(*v);
    }
  }

  void EndCell() {
    if (!in_cell_) return;
    in_cell_ = false;
    in_paragraph_ = false;
    const Area& area = cells_.area();
    const std::uint64_t first = column_;
    const std::uint64_t end = column_ + column_repeat_;
    // Advances before the early return, since cells left of the range must still shift those after
    // them. Capping at kHuge keeps later sums far from overflow.
    column_ = end < kHuge ? end : kHuge;
    if (end <= area.first_column || first > area.last_column) return;
    // Clips the run to the range: columns 2 to 9 against a range of 4 to 6 leave 4 to 6.
    Span span{first > area.first_column ? first : area.first_column,
              end - 1 < area.last_column ? end - 1 : area.last_column,
              {},
              number_};
    // A number wins over the displayed text, and a value attribute over the paragraphs. A cell in
    // a row outside the range kept neither, so its text is empty and it is dropped here.
    if (!number_) {
      span.text = value_ ? std::move(*value_) : std::move(text_);
      if (span.text.empty()) return;
    }
    row_cells_.push_back(std::move(span));
  }

  void EndRow() {
    const Area& area = cells_.area();
    const std::uint64_t first = row_;
    const std::uint64_t end = row_ + row_repeat_;
    row_ = end < kHuge ? end : kHuge;
    if (row_cells_.empty() || end <= area.first_row || first > area.last_row) return;
    // Clips the repeated row like EndCell does columns: row 5 repeated 1000 times against rows 3
    // to 12 leaves 5 to 12. The guard above rules out an empty overlap.
    const std::uint64_t from = first > area.first_row ? first : area.first_row;
    const std::uint64_t to = end - 1 < area.last_row ? end - 1 : area.last_row;
    // A text repeated over rows and columns is kept once.
    for (Span& span : row_cells_) {
      if (!span.number) {
        cells_.SetSpan(from, to, span.from, span.to, std::move(span.text));
        continue;
      }
      for (std::uint64_t r = from; r <= to; ++r)
        for (std::uint64_t c = span.from; c <= span.to; ++c) cells_.SetNumber(r, c, *span.number);
    }
    row_cells_.clear();
  }

  std::size_t sheet_;
  RangeCollector& cells_;
  std::size_t index_ = 0;
  int depth_ = 0;
  bool in_sheet_ = false;
  double null_date_ = 0;  // serial of the document's day zero

  std::uint64_t row_ = 0;
  std::uint64_t row_repeat_ = 1;
  std::uint64_t column_ = 0;
  std::uint64_t column_repeat_ = 1;
  // Cells of the current row inside the range's columns; a repeated cell is
  // kept once, so that the memory follows the file, not its repeat counts.
  struct Span {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::string text;
    std::optional<double> number;
  };
  std::vector<Span> row_cells_;

  bool in_cell_ = false;
  bool wanted_ = false;  // the cell meets the range
  bool in_paragraph_ = false;
  int annotation_ = 0;
  int paragraphs_ = 0;
  std::optional<std::string> value_;
  std::optional<double> number_;  // a number cell's value, kept as itself
  std::string text_;
};

}  // namespace

CellTable ReadOds(std::string_view file, const std::string& name) {
  // Two passes over the streamed part: memory stays with the range.
  const ZipPackage zip(file);
  // The entry picked below points into this handler's names, and its payload into definitions, so
  // the handler must outlive the resolving of the area.
  NamesHandler names(name);
  if (!ParseXmlPart(zip, "content.xml", names)) ThrowDamaged("Teil \"content.xml\" fehlt");
  const NameEntry* entry = PickName(names.names, name);
  if (entry == nullptr) throw Failure(NameMissingText(name));
  const NamedArea area =
      ResolveNamedArea(*entry, ParseOdfReference(names.definitions[entry->payload]), names.sheets, name);

  RangeCollector cells(area.ref.area, name);
  CellsHandler handler(area.sheet, cells);
  // The result needs no check: the first pass has already thrown if the part is missing.
  ParseXmlPart(zip, "content.xml", handler);
  return cells.Take();
}

}  // namespace fa3::workbook
