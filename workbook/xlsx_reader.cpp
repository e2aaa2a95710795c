// Office Open XML workbooks.  The package is walked through its relationships
// (absolute or relative targets), the defined names come from the workbook
// part before any sheet is read, and only the named sheet is parsed, keeping
// the cells inside the range.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "workbook/readers.h"
#include "workbook/workbook_common.h"
#include "workbook/zip_xml.h"

namespace fa3::workbook {
namespace {

// Directory part of a part name, with its trailing slash ("xl/").
std::string DirectoryOf(std::string_view part) {
  // A part without a slash has an empty directory, so the package itself, passed as "", resolves
  // its targets from the root.
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// Resolves a relationship target against the directory of its source part.
std::string ResolveTarget(std::string_view directory, std::string_view target) {
  // A leading slash means the target counts from the package root; it is dropped because the
  // resolved names carry none. Otherwise "../sharedStrings.xml" from "xl/worksheets/" is joined
  // first and reduced below to "xl/sharedStrings.xml".
  std::string joined = !target.empty() && target.front() == '/' ? std::string(target.substr(1))
                                                                : std::string(directory) + std::string(target);
  std::vector<std::string> parts;
  std::size_t start = 0;
  // With <= the last piece may be empty, as after a trailing slash; end + 1 then passes the size
  // and ends the loop.
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string piece = joined.substr(start, end - start);
    if (piece == "..") {
      // A ".." with nothing left to remove is dropped, so a result does not climb above the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& piece : parts) {
    if (!out.empty()) out += '/';
    out += piece;
  }
  return out;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty part name gives
// "_rels/.rels", the relationships of the package itself.
std::string RelsPathOf(std::string_view part) {
  const std::string directory = DirectoryOf(part);
  return directory + "_rels/" + std::string(part.substr(directory.size())) + ".rels";
}

// Relationship types are compared by their ending because the transitional and strict forms of the
// format use different URI prefixes.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

struct Relationship {
  std::string type;
  std::string target;  // resolved part name
};

class RelsHandler : public XmlHandler {
 public:
  explicit RelsHandler(std::string directory) : directory_(std::move(directory)) {}
  void StartElement(const XmlName& e, const XmlAttributes& attributes) override {
    if (e.name == "Relationship") {
      const auto id = attributes.Get("Id");
      const auto type = attributes.Get("Type");
      const auto target = attributes.Get("Target");
      const auto mode = attributes.Get("TargetMode");
      // An external target is not a part of the package, so resolving it to a part name would be
      // meaningless. A repeated Id replaces the earlier entry.
      if (id && type && target && (!mode || *mode != "External"))
        relationships[std::string(*id)] = {std::string(*type), ResolveTarget(directory_, *target)};
    }
  }
  void EndElement(const XmlName&) override {}
  void Characters(std::string_view) override {}

  // Ordered by id as text, so "rId10" comes before "rId2"; loops over the map see that order, not
  // the order of the file.
  std::map<std::string, Relationship> relationships;

 private:
  std::string directory_;
};

std::map<std::string, Relationship> ReadRels(const ZipPackage& zip, std::string_view part) {
  RelsHandler handler(DirectoryOf(part));
  // The result is ignored on purpose of the callers: a part without relationships yields an empty
  // map, and ReadXlsx decides what it cannot do without.
  ParseXmlPart(zip, RelsPathOf(part), handler);
  // A member of a local object is not moved on return by itself; without std::move the whole map
  // would be copied.
  return std::move(handler.relationships);
}

struct SheetInfo {
  std::string name;
  std::string relationship;
};

// Collects the sheets in document order, which is what localSheetId counts in, and the wanted
// names with their formula text. A name is built up between its start and end tags in current_ and
// text_.
class WorkbookHandler : public XmlHandler {
 public:
  explicit WorkbookHandler(std::string_view wanted) : wanted_(wanted) {}
  void StartElement(const XmlName& e, const XmlAttributes& attributes) override {
    if (e.name == "sheet") {
      const auto name = attributes.Get("name");
      // Get matches the local name when no prefix is given, so this finds "r:id" whatever the
      // prefix; "sheetId" is a different local name.
      const auto id = attributes.Get("id");
      CheckSheetCount(sheets.size() + 1);
      // A sheet lacking a name or id is still stored, since dropping it would shift the positions
      // of the sheets after it.
      sheets.push_back({std::string(name.value_or("")), std::string(id.value_or(""))});
    } else if (e.name == "definedName") {
      const auto name = attributes.Get("name");
      const auto local = attributes.Get("localSheetId");
      in_name_ = wanted_.Keep(name.value_or(""));
      if (!in_name_) return;
      text_.clear();
      // Reset as a whole, or a workbook-wide name would inherit the scope of the sheet-local one
      // before it.
      current_ = NameEntry{};
      current_.name = std::string(name.value_or(""));
      if (local) {
        const std::uint64_t index = ParseCount(local, UINT64_MAX, UINT64_MAX);
        // The bound also keeps the cast to int in range. A name marked -2 is dropped at its end
        // tag.
        current_.scope = index < 65536 ? static_cast<int>(index) : -2;  // -2: no such sheet
      }
    }
  }
  void EndElement(const XmlName& e) override {
    if (e.name == "definedName" && in_name_) {
      in_name_ = false;
      if (current_.scope == -2) return;
      // The payload is the position the formula is about to take: with two formulas stored it is
      // 2. It ties the entry to its text wherever PickName finds it, so both lists must grow
      // together.
      current_.payload = formulas.size();
      formulas.push_back(text_);
      names.push_back(std::move(current_));
    }
  }
  void Characters(std::string_view text) override {
    if (!in_name_) return;
    // Written as a subtraction so that no sum can overflow; text_ stays within the limit, so the
    // difference cannot wrap.
    if (text.size() > kMaxCellTextBytes - text_.size()) ThrowNameTooLong(current_.name);
    text_ += text;
  }

  std::vector<SheetInfo> sheets;
  std::vector<NameEntry> names;
  std::vector<std::string> formulas;

 private:
  WantedNames wanted_;
  bool in_name_ = false;
  NameEntry current_;
  std::string text_;
};

// Keeps only the shared strings that cells of the range refer to: a part of
// millions of strings costs no more memory than the range needs.
class SharedStringsHandler : public XmlHandler {
 public:
  // `needed`: the indices wanted, sorted, without repeats.
  explicit SharedStringsHandler(const std::vector<std::uint64_t>& needed) : needed_(needed) {}
  void StartElement(const XmlName& e, const XmlAttributes&) override {
    if (e.name == "si") {
      in_item_ = true;
      // One cursor is enough because needed_ is sorted and items arrive in index order. With {2,
      // 5}, next_ stays 0 until item 2 is stored, then waits at 1 for item 5.
      wanted_ = next_ < needed_.size() && needed_[next_] == index_;
      text_.clear();
    } else if (e.name == "rPh") {
      // Phonetic runs hold reading aids with their own "t" elements, which are not part of the
      // string. Several "t" outside them, as in rich text, are appended to one another.
      ++phonetic_;
    } else if (e.name == "t" && in_item_ && phonetic_ == 0) {
      in_text_ = true;
    }
  }
  void EndElement(const XmlName& e) override {
    if (e.name == "si" && in_item_) {
      if (wanted_) {
        // Escapes such as "_x000D_" are decoded once the item is complete, since the text arrives
        // in pieces that may split one.
        strings.emplace(index_, DecodeOoxmlEscapes(std::move(text_)));
        ++next_;
      }
      text_.clear();
      in_item_ = false;
      // Unwanted items count too, or the indices of the later strings would be off.
      ++index_;
    } else if (e.name == "rPh" && phonetic_ > 0) {
      --phonetic_;
    } else if (e.name == "t") {
      in_text_ = false;
    }
  }
  void Characters(std::string_view text) override {
    if (in_text_ && wanted_) {
      if (text.size() > kMaxCellTextBytes - text_.size()) ThrowDamaged("Zeichenkette zu lang");
      text_ += text;
    }
  }

  std::map<std::uint64_t, std::string> strings;

 private:
  // Held by reference: the vector must outlive the handler and stay unchanged while it parses.
  const std::vector<std::uint64_t>& needed_;
  std::size_t next_ = 0;
  std::uint64_t index_ = 0;
  bool in_item_ = false;
  bool wanted_ = false;
  bool in_text_ = false;
  int phonetic_ = 0;
  std::string text_;
};

// A cell of the range that holds a shared string, resolved once the sheet is read.
struct StringCell {
  std::uint32_t row;
  std::uint32_t column;
  std::uint64_t index;
};

// Beyond every sheet; such cells fall outside any range.
constexpr std::uint64_t kHuge = std::uint64_t{1} << 40;

// "B12" -> column 1, row 11.
bool ParseCellName(std::string_view name, std::uint64_t& row, std::uint64_t& column) {
  std::size_t i = 0;
  std::uint64_t c = 0;
  // Letters are digits of base 26 without a zero: "AB" gives 1, then 1 * 26 + 2 = 28, hence column
  // 27. The limits of four letters and eight digits keep both values far from overflow.
  while (i < name.size() && i < 4 && name[i] >= 'A' && name[i] <= 'Z')
    c = c * 26 + static_cast<std::uint64_t>(name[i++] - 'A' + 1);
  if (c == 0) return false;
  std::uint64_t r = 0;
  const std::size_t digits_at = i;
  while (i < name.size() && i - digits_at < 8 && name[i] >= '0' && name[i] <= '9')
    r = r * 10 + static_cast<std::uint64_t>(name[i++] - '0');
  // Whatever is left over, such as a ninth digit, makes the name invalid. Row 0 is refused because
  // r - 1 would wrap.
  if (i != name.size() || i == digits_at || r == 0) return false;
  row = r - 1;
  column = c - 1;
  return true;
}

// Tracks the position of the current cell, gathers its text and hands it to the collector at the
// end tag. Shared strings are merely noted in string_cells, as their text lies in another part.
class SheetHandler : public XmlHandler {
 public:
  explicit SheetHandler(RangeCollector& cells) : cells_(cells) {}

  // Cells holding shared strings, in the order read.
  std::vector<StringCell> string_cells;

  void StartElement(const XmlName& e, const XmlAttributes& attributes) override {
    const std::string_view name = e.name;
    if (name == "c") {
      StartCell(attributes);
    } else if (name == "row") {
      // Rows without a number follow the one before.
      const std::uint64_t number = ParseCount(attributes.Get("r"), 0, kHuge);
      // Numbers in the file count from 1, row_ from 0. A 0 is treated like a missing number.
      row_ = number >= 1 ? number - 1 : row_ + 1;
      column_ = UINT64_MAX;  // the next cell without a name is column A
    } else if (in_cell_ && (name == "v" || (name == "t" && in_inline_ && phonetic_ == 0))) {
      // Formula text in "f" is not captured, so a formula cell yields its stored result.
      capture_ = true;
    } else if (in_cell_ && name == "is") {
      in_inline_ = true;
    } else if (in_cell_ && name == "rPh") {
      ++phonetic_;
    }
  }
  void EndElement(const XmlName& e) override {
    const std::string_view name = e.name;
    if (name == "c" && in_cell_) {
      EndCell();
    } else if (name == "v" || name == "t") {
      capture_ = false;
    } else if (name == "is") {
      in_inline_ = false;
    } else if (name == "rPh" && phonetic_ > 0) {
      --phonetic_;
    }
  }
  // Only a cell of the range has its text kept, and only up to the length a
  // cell may have.
  void Characters(std::string_view text) override {
    if (!capture_ || !wanted_) return;
    if (text.size() > kMaxCellTextBytes - value_.size()) ThrowCellTextTooLong(cells_.range_name());
    value_ += text;
  }

 private:
  void StartCell(const XmlAttributes& attributes) {
    in_cell_ = true;
    // Cells with a shared string leave their index in value_, so it must be emptied before the
    // next cell.
    value_.clear();
    const auto r = attributes.Get("r");
    std::uint64_t row = 0;
    std::uint64_t column = 0;
    if (r && ParseCellName(*r, row, column)) {
      // A name moves the row as well, and unnamed cells go on from it: after "C5" the next one is
      // D5.
      row_ = row;
      column_ = column;
    } else {
      ++column_;
    }
    wanted_ = cells_.Contains(row_, column_);
    // Copied into a string because the attribute views end with StartElement, while EndCell needs
    // the type later.
    type_ = wanted_ ? attributes.Get("t").value_or("") : std::string_view();
  }

  void EndCell() {
    in_cell_ = false;
    capture_ = false;
    in_inline_ = false;
    // Comes after the flags are reset, so that a cell outside the range leaves no state behind.
    if (!wanted_) return;
    std::string text;
    if (type_ == "s") {
      const std::uint64_t index = ParseCount(value_, UINT64_MAX, UINT64_MAX);
      if (index == UINT64_MAX) ThrowDamaged("Verweis auf eine fehlende Zeichenkette");
      // These cells bypass the collector until the sheet is read, so the list needs its own bound;
      // a cell repeated in the file counts again.
      if (string_cells.size() >= kMaxRangeCells) ThrowRangeTooLarge(cells_.range_name());
      string_cells.push_back({static_cast<std::uint32_t>(row_), static_cast<std::uint32_t>(column_), index});
      return;
    } else if (type_ == "str" || type_ == "inlineStr") {
      text = DecodeOoxmlEscapes(std::move(value_));
    } else if (type_ == "b") {
      // Anything but "0" and "false" counts as true; a cell without a value stays empty instead of
      // becoming false.
      if (!value_.empty()) text = FormatBool(value_ != "0" && value_ != "false");
    } else if (type_ == "e") {
      text = std::move(value_);
    } else if (const auto serial = type_ == "d" ? SerialFromIsoDate(value_) : ParseFileNumber(value_)) {
      return cells_.SetNumber(row_, column_, *serial);
    } else {
      // Reached when the value does not read as a number or, for type "d", as a date: it is kept
      // as written.
      text = std::move(value_);
    }
    cells_.Set(row_, column_, std::move(text));
  }

  RangeCollector& cells_;
  bool in_cell_ = false;
  bool in_inline_ = false;
  bool capture_ = false;
  bool wanted_ = false;  // the cell is inside the range
  int phonetic_ = 0;
  std::uint64_t row_ = UINT64_MAX;  // the first row without a number is row 1
  std::uint64_t column_ = UINT64_MAX;
  std::string type_;
  std::string value_;
};

}  // namespace

CellTable ReadXlsx(std::string_view file, const std::string& name) {
  const ZipPackage zip(file);
  std::string workbook_part = "xl/workbook.xml";
  // If several relationships match, the last in id order wins; if none does, the usual part name
  // stands.
  for (const auto& [id, rel] : ReadRels(zip, ""))
    if (EndsWith(rel.type, "/officeDocument")) workbook_part = rel.target;
  WorkbookHandler workbook(name);
  if (!ParseXmlPart(zip, workbook_part, workbook)) ThrowDamaged("Teil \"" + workbook_part + "\" fehlt");
  const auto rels = ReadRels(zip, workbook_part);

  const NameEntry* entry = PickName(workbook.names, name);
  if (entry == nullptr) throw Failure(NameMissingText(name));
  std::vector<std::string> sheet_names;
  // Same order and length as workbook.sheets, so the sheet index found through these names fits
  // that list too.
  for (const SheetInfo& info : workbook.sheets) sheet_names.push_back(info.name);
  const NamedArea area =
      ResolveNamedArea(*entry, ParseA1Reference(workbook.formulas[entry->payload]), sheet_names, name);
  const std::size_t sheet = area.sheet;
  const SheetRef& ref = area.ref;

  const auto sheet_rel = rels.find(workbook.sheets[sheet].relationship);
  if (sheet_rel == rels.end()) ThrowDamaged("Tabellenblatt ohne Teil im Paket");

  RangeCollector cells(ref.area, name);
  SheetHandler handler(cells);
  if (!ParseXmlPart(zip, sheet_rel->second.target, handler))
    ThrowDamaged("Teil \"" + sheet_rel->second.target + "\" fehlt");

  // The shared strings come after the sheet, so that only those its range
  // refers to are kept.  A workbook has one shared strings part; further
  // relationships to it (or to others) would only have the same large part
  // parsed again and again.
  std::vector<std::uint64_t> needed;
  for (const StringCell& cell : handler.string_cells) needed.push_back(cell.index);
  // The cursor of SharedStringsHandler relies on this. With {3, 3} it would store string 3, then
  // wait for a second item 3 and miss the strings after it.
  std::sort(needed.begin(), needed.end());
  needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
  std::map<std::uint64_t, std::string> strings;
  if (!needed.empty()) {
    for (const auto& [id, rel] : rels) {
      if (!EndsWith(rel.type, "/sharedStrings")) continue;
      SharedStringsHandler strings_handler(needed);
      // A missing part leaves the map empty, and the lookup below then reports the first cell as
      // damaged.
      if (ParseXmlPart(zip, rel.target, strings_handler)) strings = std::move(strings_handler.strings);
      break;
    }
  }
  for (const StringCell& cell : handler.string_cells) {
    const auto found = strings.find(cell.index);
    if (found == strings.end()) ThrowDamaged("Verweis auf eine fehlende Zeichenkette");
    // Copied rather than moved, since several cells may refer to the same string.
    cells.Set(cell.row, cell.column, found->second);
  }
  return cells.Take();
}

}  // namespace fa3::workbook
