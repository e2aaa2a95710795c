// Excel 97-2003 workbooks: the BIFF8 records of the compound file's
// "Workbook" stream (taken out by ole2_container.cpp) are read here.  Every read is checked
// against the record's length; a record that does not fit is damage.


#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "workbook/ole2_container.h"
#include "workbook/readers.h"
#include "workbook/workbook_common.h"

namespace fa3::workbook {
namespace {

// Record types.
constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kExternSheet = 0x0017;
constexpr std::uint16_t kName = 0x0018;
constexpr std::uint16_t kFilePass = 0x002F;
// Carries on the payload of the record before it, whose length field has only 16 bits.
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kMulRk = 0x00BD;
constexpr std::uint16_t kRString = 0x00D6;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kSupBook = 0x01AE;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kBoolErr = 0x0205;
constexpr std::uint16_t kString = 0x0207;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kBof = 0x0809;

// Expected values of the first two BOF fields, the version and the kind of substream; CheckBof
// compares against them.
constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobals = 0x0005;

// An unknown code reads as "#N/A" instead of failing, so one odd cell does not cost the whole
// table.
std::string ErrorText(std::uint8_t code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    case 0x2A:
      return "#N/A";
    default:
      return "#N/A";
  }
}

// A record's payload with bounds-checked little-endian reads.
class Payload {
 public:
  // Keeps only a view: the bytes must outlive the Payload, which matters where a record has been
  // joined in a temporary string.
  explicit Payload(std::string_view data) : data_(data) {}
  std::size_t size() const { return data_.size(); }
  std::string_view data() const { return data_; }

  std::uint8_t U8(std::size_t at) const {
    Need(at, 1);
    return static_cast<std::uint8_t>(data_[at]);
  }
  std::uint16_t U16(std::size_t at) const {
    Need(at, 2);
    return static_cast<std::uint16_t>(Byte(at) | (Byte(at + 1) << 8));
  }
  std::uint32_t U32(std::size_t at) const {
    Need(at, 4);
    return static_cast<std::uint32_t>(Byte(at)) | (static_cast<std::uint32_t>(Byte(at + 1)) << 8) |
           (static_cast<std::uint32_t>(Byte(at + 2)) << 16) | (static_cast<std::uint32_t>(Byte(at + 3)) << 24);
  }
  // The bytes are put together by value and then copied, so neither the alignment of the record
  // nor the byte order of the machine matters. Any bit pattern may come out, NaN and infinity
  // included.
  double F64(std::size_t at) const {
    Need(at, 8);
    const std::uint64_t bits = static_cast<std::uint64_t>(U32(at)) | (static_cast<std::uint64_t>(U32(at + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  unsigned Byte(std::size_t at) const { return static_cast<unsigned char>(data_[at]); }
  void Need(std::size_t at, std::size_t count) const {
    // Subtracts instead of adding at + count, which could wrap around; the first test keeps the
    // subtraction from going below zero.
    if (at > data_.size() || count > data_.size() - at) ThrowDamaged("Datensatz zu kurz");
  }
  std::string_view data_;
};

// One record without its four header bytes; data points into the stream and is valid only as long
// as that is.
struct Record {
  std::uint16_t type = 0;
  std::string_view data;
};

// Walks the records from any given offset. Next moves the position only after the header and
// payload have been found to fit, and every step advances by at least four bytes, so a walk ends
// even over empty records.
class RecordStream {
 public:
  RecordStream(std::string_view stream, std::size_t pos) : stream_(stream), pos_(pos) {}

  std::size_t Position() const { return pos_; }

  // False at the end of the stream.
  bool Next(Record& record) {
    if (pos_ >= stream_.size()) return false;
    // No bytes left is a normal end, but one to three bytes are a broken header. For example, the
    // bytes 0A 00 00 00 give type 0x000A with length 0 and advance the position by 4.
    if (stream_.size() - pos_ < 4) ThrowDamaged("Datensatzkopf abgeschnitten");
    const Payload head(stream_.substr(pos_, 4));
    record.type = head.U16(0);
    const std::uint16_t length = head.U16(2);
    if (stream_.size() - pos_ - 4 < length) ThrowDamaged("Datensatz über das Dateiende hinaus");
    record.data = stream_.substr(pos_ + 4, length);
    pos_ += 4u + length;
    return true;
  }

  // Appends the payloads of the CONTINUE records that follow.
  void TakeContinues(std::vector<std::string_view>& segments) {
    Record record;
    // Looking for a CONTINUE record means reading one record too far. The position before it is
    // kept so that the caller's next call to Next gets that record.
    std::size_t before = pos_;
    while (Next(record)) {
      if (record.type != kContinue) {
        pos_ = before;
        return;
      }
      segments.push_back(record.data);
      before = pos_;
    }
  }

 private:
  std::string_view stream_;
  std::size_t pos_;
};

// Reads across a record and its CONTINUE records.  Fixed-size fields run on
// into the next record; character data restarts there with an option byte
// that says whether the characters that follow are 8 or 16 bits wide.
class ContinuedReader {
 public:
  // Expects the payload of the record first, then those of its CONTINUE records in file order; the
  // views must outlive the reader.
  explicit ContinuedReader(std::vector<std::string_view> segments) : segments_(std::move(segments)) {}

  // Steps over used-up and empty segments first, so a position at the very end of the last segment
  // counts as the end.
  bool AtEnd() {
    SkipExhausted();
    return segment_ >= segments_.size();
  }

  std::uint8_t U8() {
    SkipExhausted();
    if (segment_ >= segments_.size()) ThrowDamaged("Zeichenkette abgeschnitten");
    return static_cast<std::uint8_t>(segments_[segment_][pos_++]);
  }
  std::uint16_t U16() {
    const unsigned lo = U8();
    const unsigned hi = U8();
    return static_cast<std::uint16_t>(lo | (hi << 8));
  }
  std::uint32_t U32() {
    const std::uint32_t lo = U16();
    const std::uint32_t hi = U16();
    return lo | (hi << 16);
  }
  // Runs on over segment borders without taking an option byte, so it suits formatting runs and
  // extension data but not characters.
  void Skip(std::uint64_t count) {
    while (count > 0) {
      SkipExhausted();
      if (segment_ >= segments_.size()) ThrowDamaged("Zeichenkette abgeschnitten");
      const std::size_t available = segments_[segment_].size() - pos_;
      const std::size_t step = count < available ? static_cast<std::size_t>(count) : available;
      pos_ += step;
      count -= step;
    }
  }

  // `count` characters as UTF-8; `wide` tells the width of the first ones.
  // Without `keep` they are only passed over.
  std::string Chars(std::size_t count, bool wide, bool keep = true) {
    std::string out;
    // Kept outside the segment handling, because a surrogate pair may have its halves in two
    // records.
    std::uint32_t high_surrogate = 0;
    while (count > 0) {
      if (segment_ >= segments_.size()) ThrowDamaged("Zeichenkette abgeschnitten");
      // Reached only while characters are still due, so a string that ends exactly at a border
      // leaves the next segment's first byte alone. SkipExhausted would not do here: it would
      // leave the option byte to be read as a character.
      if (pos_ >= segments_[segment_].size()) {
        ++segment_;
        pos_ = 0;
        if (segment_ >= segments_.size() || segments_[segment_].empty()) ThrowDamaged("Zeichenkette abgeschnitten");
        // The width may change in mid-string: the rest of an 8-bit string can go on with 16-bit
        // characters, and the other way round.
        wide = (static_cast<std::uint8_t>(segments_[segment_][pos_++]) & 0x01) != 0;
        continue;
      }
      const std::string_view seg = segments_[segment_];
      // An 8-bit character is the low byte of a UTF-16 unit whose high byte is zero, so it needs
      // no code page.
      std::uint32_t unit = static_cast<unsigned char>(seg[pos_]);
      if (wide) {
        if (seg.size() - pos_ < 2) ThrowDamaged("Zeichen über Datensatzgrenze");
        unit |= static_cast<std::uint32_t>(static_cast<unsigned char>(seg[pos_ + 1])) << 8;
        pos_ += 2;
      } else {
        pos_ += 1;
      }
      --count;
      // Characters passed over are still counted and checked against the borders, as the reader
      // must stop exactly where the next field starts.
      if (!keep) continue;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A high half followed by another high half, by an ordinary character or by the end of the
        // string becomes U+FFFD.
        if (high_surrogate != 0) AppendUtf8(out, 0xFFFD);
        high_surrogate = unit;
        continue;
      }
      if (unit >= 0xDC00 && unit <= 0xDFFF && high_surrogate != 0) {
        // Each half gives ten bits. For example, 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((high_surrogate - 0xD800) << 10) + (unit - 0xDC00));
        high_surrogate = 0;
        continue;
      }
      if (high_surrogate != 0) AppendUtf8(out, 0xFFFD);
      high_surrogate = 0;
      AppendUtf8(out, unit);
    }
    if (high_surrogate != 0) AppendUtf8(out, 0xFFFD);
    return out;
  }

  // XLUnicodeRichExtendedString (shared strings) or, with `rich_allowed`
  // false, XLUnicodeString: length, options, [runs], [ext], chars, runs, ext.
  // Without `keep` the string is only passed over.
  std::string UnicodeString(bool rich_allowed, bool keep = true) {
    // The length counts characters, not bytes. Of the options, 0x01 means 16-bit characters, 0x08
    // a count of formatting runs and 0x04 a size of extension data; both sizes stand before the
    // characters, their data after them.
    const std::uint16_t length = U16();
    const std::uint8_t options = U8();
    std::uint16_t runs = 0;
    std::uint32_t ext = 0;
    if (rich_allowed && (options & 0x08) != 0) runs = U16();
    if (rich_allowed && (options & 0x04) != 0) ext = U32();
    std::string text = Chars(length, (options & 0x01) != 0, keep);
    // Each run takes four bytes. The trailing data must be passed over even when the text is not
    // kept, since the next shared string starts right behind it.
    Skip(4ull * runs);
    Skip(ext);
    return text;
  }

 private:
  void SkipExhausted() {
    while (segment_ < segments_.size() && pos_ >= segments_[segment_].size()) {
      ++segment_;
      pos_ = 0;
    }
  }

  std::vector<std::string_view> segments_;
  std::size_t segment_ = 0;
  std::size_t pos_ = 0;
};

// Unpacks a number stored in 32 bits: bit 1 chooses a signed 30-bit integer over the upper bits of
// a double, bit 0 asks for division by 100. For example, 0x134B has both bits set: 0x134B >> 2 is
// 1234, which gives 12.34. With both clear, 0x3FF00000 gives 1.
double DecodeRk(std::uint32_t rk) {
  double value;
  if ((rk & 0x02) != 0) {
    // The cast to a signed type comes before the shift so that the sign is kept: 0xFFFFFFFE gives
    // -1.
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    // Both flag bits are cleared first, as they are no part of the number; the lower 34 bits of
    // the double are zero.
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  if ((rk & 0x01) != 0) value /= 100;
  return value;
}

// The offset counts from the start of the whole stream and must point at the sheet's BOF record.
struct Sheet {
  std::string name;
  std::uint32_t offset = 0;
};

// One entry of the EXTERNSHEET table, through which a formula names its sheet: supbook indexes
// Globals::supbook_internal, and the sheet numbers are 0-based with both ends included.
struct XtiEntry {
  std::uint16_t supbook = 0;
  std::uint16_t first_sheet = 0;
  std::uint16_t last_sheet = 0;
};

struct Globals {
  std::vector<Sheet> sheets;
  // Where the shared-string records start; only the strings the range's
  // cells refer to are ever decoded.
  std::vector<std::size_t> string_records;
  std::vector<XtiEntry> xti;
  std::vector<bool> supbook_internal;
  std::vector<NameEntry> names;
  // Copies, not views: a name spread over several records is parsed from a joined string that is
  // gone after ReadName.
  std::vector<std::string> formulas;  // NameEntry::payload indexes this
};

void CheckBof(const Record& record, bool globals) {
  // Older versions use other BOF types, so they are told apart here from a stream that is no Excel
  // data at all. A BOF of the expected type can still carry an older version, which the check
  // below catches.
  if (record.type == 0x0009 || record.type == 0x0209 || record.type == 0x0409)
    throw Failure("Die Arbeitsmappe hat ein Excel-Format vor Excel 97, das nicht gelesen werden kann.");
  if (record.type != kBof) ThrowDamaged("kein Excel-Datenstrom");
  const Payload bof(record.data);
  if (bof.U16(0) != kBiff8)
    throw Failure("Die Arbeitsmappe hat ein Excel-Format vor Excel 97, das nicht gelesen werden kann.");
  if (globals && bof.U16(2) != kGlobals) ThrowDamaged("Arbeitsmappenteil fehlt");
}

// Reads a fixed part of 14 bytes, then the option byte and characters of the name, then its
// formula. The formula is only stored here; DecodeNameFormula interprets it for the one name that
// is picked, so odd formulas under other names do no harm.
void ReadName(const Payload& p, Globals& g) {
  const std::uint16_t flags = p.U16(0);
  const std::uint8_t length = p.U8(3);
  const std::uint16_t formula_size = p.U16(4);
  const std::uint16_t sheet_tab = p.U16(8);
  if ((flags & 0x0020) != 0) return;  // built-in names such as Print_Area
  // 14 fixed bytes and the option byte; a shorter payload would make the substr below fail with a
  // library exception.
  if (p.size() < 15) ThrowDamaged("Datensatz zu kurz");
  ContinuedReader reader({p.data().substr(14)});
  const std::uint8_t options = reader.U8();
  std::string name = reader.Chars(length, (options & 0x01) != 0);
  // The formula follows the name: 1 option byte + length or 2 * length bytes.
  const std::size_t name_bytes = 1u + ((options & 0x01) != 0 ? 2u * length : length);
  // A name of 4 characters takes 5 bytes in 8-bit form, putting the formula at 19, and 9 bytes in
  // 16-bit form, putting it at 23.
  const std::size_t formula_at = 14 + name_bytes;
  if (formula_at > p.size() || p.size() - formula_at < formula_size) ThrowDamaged("Namensdatensatz zu kurz");
  NameEntry entry;
  entry.name = std::move(name);
  // The file counts sheets from 1 and uses 0 for a workbook-wide name: 3 becomes scope 2, 0
  // becomes -1.
  entry.scope = sheet_tab == 0 ? -1 : static_cast<int>(sheet_tab) - 1;
  entry.payload = g.formulas.size();
  g.formulas.emplace_back(p.data().substr(formula_at, formula_size));
  g.names.push_back(std::move(entry));
}

// Collects what later steps need to find the range: sheets, names, the reference tables and the
// places of the shared strings. It returns only at the EOF record, so a stream that ends earlier
// is damage and never gives a partial result.
Globals ReadGlobals(std::string_view stream) {
  Globals g;
  RecordStream records(stream, 0);
  Record record;
  if (!records.Next(record)) ThrowDamaged("leerer Excel-Datenstrom");
  CheckBof(record, true);
  while (true) {
    // Taken before Next, because ReadSharedStrings later starts a new RecordStream at the header
    // of this record.
    const std::size_t record_at = records.Position();
    if (!records.Next(record)) ThrowDamaged("Ende des Arbeitsmappenteils fehlt");
    const Payload p(record.data);
    switch (record.type) {
      case kEof:
        return g;
      case kFilePass:
        // Stops at once, as the records after this one hold encrypted contents.
        throw Failure("Die Arbeitsmappe ist verschlüsselt und kann nicht gelesen werden.");
      case kBoundSheet: {
        if (p.size() < 8) ThrowDamaged("Datensatz zu kurz");
        Sheet sheet;
        sheet.offset = p.U32(0);
        // The name follows the four offset bytes and two bytes that are not needed here.
        ContinuedReader reader({record.data.substr(6)});
        const std::uint8_t length = reader.U8();
        const std::uint8_t options = reader.U8();
        sheet.name = reader.Chars(length, (options & 0x01) != 0);
        g.sheets.push_back(std::move(sheet));
        break;
      }
      case kSst: {
        std::vector<std::string_view> segments;
        records.TakeContinues(segments);
        g.string_records.push_back(record_at);
        break;
      }
      case kExternSheet: {
        const std::uint16_t count = p.U16(0);
        for (std::uint16_t i = 0; i < count; ++i) {
          // Entries of six bytes follow the count, so entry 2 starts at 14. A count larger than
          // the record holds ends in the bounds check of U16.
          const std::size_t at = 2u + 6u * i;
          g.xti.push_back({p.U16(at), p.U16(at + 2), p.U16(at + 4)});
        }
        break;
      }
      // References to other workbooks get an entry too, since XtiEntry::supbook counts all these
      // records in file order.
      case kSupBook:
        // The workbook's own sheets: sheet count and the marker 0x0401.
        g.supbook_internal.push_back(p.size() == 4 && p.U16(2) == 0x0401);
        break;
      case kName: {
        std::vector<std::string_view> segments{record.data};
        records.TakeContinues(segments);
        if (segments.size() == 1) {
          ReadName(p, g);
        } else {
          std::string joined;
          for (std::string_view s : segments) joined += s;
          ReadName(Payload(joined), g);
        }
        break;
      }
      default:
        break;
    }
  }
}

struct Target {
  std::size_t sheet = 0;
  Area area;
};

// Accepts a formula only if it is exactly one reference token, and turns it into a sheet index and
// an area. Whatever else a name may stand for comes back as the RefProblem that explains it to the
// user.
std::variant<Target, RefProblem> DecodeNameFormula(const Globals& g, std::string_view rgce, int scope) {
  if (rgce.empty()) return RefProblem::kNotRange;
  const Payload p(rgce);
  // The first byte tells the token. 0x3B, 0x5B and 0x7B are the three classes of the same area
  // token, and all of them become 0x3B below.
  const std::uint8_t ptg = p.U8(0);
  // Reference, value and array class tokens share their low five bits.
  const std::uint8_t base = ptg >= 0x20 ? static_cast<std::uint8_t>((ptg & 0x1F) | 0x20) : ptg;
  // Operators stand after their operands, so a list of areas ends in the union token 0x10. The
  // byte only decides which error is reported, never whether a formula is accepted.
  const bool union_at_end = static_cast<std::uint8_t>(rgce.back()) == 0x10;
  std::size_t token_size = 0;
  // Stays empty for tokens that name no sheet; the scope of the name supplies it then.
  std::optional<std::uint16_t> xti;
  Area area;
  switch (base) {
    case 0x3B:  // tArea3d
      token_size = 11;
      if (rgce.size() < token_size) return RefProblem::kNotRange;
      xti = p.U16(1);
      // The file has both rows before both columns, while Area wants corner by corner, hence the
      // order 3, 7, 5, 9. The mask drops the two flags for relative references above the 14-bit
      // column: 0xC002 is column 2.
      area = {p.U16(3), p.U16(7) & 0x3FFFu, p.U16(5), p.U16(9) & 0x3FFFu};
      break;
    case 0x3A:  // tRef3d
      token_size = 7;
      if (rgce.size() < token_size) return RefProblem::kNotRange;
      xti = p.U16(1);
      // A single cell is an area whose two corners are the same.
      area = {p.U16(3), p.U16(5) & 0x3FFFu, p.U16(3), p.U16(5) & 0x3FFFu};
      break;
    case 0x25:  // tArea: the sheet of a sheet-local name
      token_size = 9;
      if (rgce.size() < token_size) return RefProblem::kNotRange;
      area = {p.U16(1), p.U16(5) & 0x3FFFu, p.U16(3), p.U16(7) & 0x3FFFu};
      break;
    case 0x24:  // tRef
      token_size = 5;
      if (rgce.size() < token_size) return RefProblem::kNotRange;
      area = {p.U16(1), p.U16(3) & 0x3FFFu, p.U16(1), p.U16(3) & 0x3FFFu};
      break;
    case 0x2A:  // tRefErr
    case 0x2B:  // tAreaErr
    case 0x3C:  // tRefErr3d
    case 0x3D:  // tAreaErr3d
      return RefProblem::kDeleted;
    default:
      return union_at_end ? RefProblem::kMultipleAreas : RefProblem::kNotRange;
  }
  // Bytes left after the first token mean that the reference is only an operand of a longer
  // formula.
  if (rgce.size() != token_size) return union_at_end ? RefProblem::kMultipleAreas : RefProblem::kNotRange;
  // RangeCollector::Contains needs the first corner to be the upper left one; with the corners
  // swapped no cell would be inside.
  if (area.first_row > area.last_row) std::swap(area.first_row, area.last_row);
  if (area.first_column > area.last_column) std::swap(area.first_column, area.last_column);

  Target target;
  target.area = area;
  if (!xti) {
    // A workbook-wide name has no sheet of its own to fall back on.
    if (scope < 0) return RefProblem::kNotRange;
    target.sheet = static_cast<std::size_t>(scope);
  } else {
    if (*xti >= g.xti.size()) return RefProblem::kNotRange;
    const XtiEntry& entry = g.xti[*xti];
    // Without SUPBOOK records every reference is to the workbook itself.
    if (!g.supbook_internal.empty() &&
        (entry.supbook >= g.supbook_internal.size() || !g.supbook_internal[entry.supbook]))
      return RefProblem::kNotRange;
    // Must come before the bounds check below, which would otherwise report the marker of a
    // deleted sheet as a missing one.
    if (entry.first_sheet == 0xFFFF) return RefProblem::kDeleted;
    if (entry.first_sheet != entry.last_sheet) return RefProblem::kNotRange;
    target.sheet = entry.first_sheet;
  }
  // Covers both ways of finding the sheet; ForEachSheetRecord indexes the sheets without a check
  // of its own.
  if (target.sheet >= g.sheets.size()) return RefProblem::kSheetMissing;
  return target;
}

// The shared strings of the given indices (sorted, without repeats), in the
// order of the records; the others are passed over.
std::map<std::uint32_t, std::string> ReadSharedStrings(std::string_view stream, const Globals& g,
                                                       const std::vector<std::uint32_t>& needed) {
  std::map<std::uint32_t, std::string> strings;
  // Counts the strings over all string records together, while next walks the sorted indices
  // alongside. With 2 and 5 needed, strings 0 and 1 are passed over, 2 is kept, 3 and 4 are passed
  // over, 5 is kept and reading stops.
  std::uint64_t index = 0;
  std::size_t next = 0;
  for (const std::size_t at : g.string_records) {
    if (next >= needed.size()) break;
    RecordStream records(stream, at);
    Record record;
    // The result needs no check: ReadGlobals has already read this record at the same position.
    records.Next(record);
    std::vector<std::string_view> segments{record.data};
    records.TakeContinues(segments);
    ContinuedReader reader(std::move(segments));
    reader.U32();  // total references
    const std::uint32_t unique = reader.U32();
    // The declared number of strings is only an upper limit; the data may end before it. An index
    // not found by then is missing from the map, and ReadSheetCells reports it when a cell refers
    // to it.
    for (std::uint32_t i = 0; i < unique && next < needed.size() && !reader.AtEnd(); ++i, ++index) {
      const bool wanted = needed[next] == index;
      std::string text = reader.UnicodeString(true, wanted);
      if (wanted) strings.emplace(needed[next++], std::move(text));
    }
  }
  return strings;
}

// Calls `visit` with each record of the sheet's own substream, not those of
// the charts embedded in it.
template <typename Visit>
void ForEachSheetRecord(std::string_view stream, const Globals& g, const Target& target, Visit visit) {
  const std::uint32_t offset = g.sheets[target.sheet].offset;
  if (offset >= stream.size()) ThrowDamaged("Tabellenblatt außerhalb des Datenstroms");
  RecordStream records(stream, offset);
  Record record;
  if (!records.Next(record)) ThrowDamaged("Tabellenblatt fehlt");
  CheckBof(record, false);
  int depth = 1;  // embedded charts bring their own BOF ... EOF
  // The end of the stream also ends the sheet, so a missing last EOF record is tolerated here,
  // unlike in ReadGlobals.
  while (depth > 0 && records.Next(record)) {
    if (record.type == kBof) {
      ++depth;
    } else if (record.type == kEof) {
      --depth;
    } else if (depth == 1) {
      // The stream is passed along so that a visitor can take the CONTINUE records belonging to
      // the record it was given.
      visit(record, records);
    }
  }
}

// Goes over the sheet twice: the first pass notes which shared strings the range uses, the second
// fills in the cells. Memory for shared strings thus depends on the range and not on the whole
// workbook.
CellTable ReadSheetCells(std::string_view stream, const Globals& g, const Target& target, const std::string& name) {
  RangeCollector cells(target.area, name);
  // First the shared strings that cells of the range refer to.
  std::vector<std::uint32_t> needed;
  ForEachSheetRecord(stream, g, target, [&](const Record& record, RecordStream&) {
    if (record.type != kLabelSst) return;
    const Payload p(record.data);
    if (!cells.Contains(p.U16(0), p.U16(2))) return;
    // Limits the list itself, which holds one index per cell record before repeats are removed.
    if (needed.size() >= kMaxRangeCells) ThrowRangeTooLarge(name);
    needed.push_back(p.U32(6));
  });
  // ReadSharedStrings compares in ascending order and moves on after one match, so an unsorted or
  // repeated index would block all those after it.
  std::sort(needed.begin(), needed.end());
  needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
  const std::map<std::uint32_t, std::string> strings = ReadSharedStrings(stream, g, needed);
  // Swapping with an empty vector gives the memory back before the cells are gathered; clear()
  // would keep the capacity.
  std::vector<std::uint32_t>().swap(needed);

  // A formula with a text result: its cell, waiting for the STRING record.
  bool pending_string = false;
  std::uint16_t pending_row = 0;
  std::uint16_t pending_column = 0;
  ForEachSheetRecord(stream, g, target, [&](const Record& record, RecordStream& records) {
    const Payload p(record.data);
    switch (record.type) {
      case kNumber:
        cells.SetNumber(p.U16(0), p.U16(2), p.F64(6));
        break;
      case kRk:
        cells.SetNumber(p.U16(0), p.U16(2), DecodeRk(p.U32(6)));
        break;
      case kMulRk: {
        // Four bytes of row and first column, six bytes per cell and two closing bytes make 6 +
        // 6n. A record of 18 bytes has 2 cells, with their numbers at 6 and 12, each behind two
        // bytes of format.
        if (p.size() < 6 || (p.size() - 6) % 6 != 0) ThrowDamaged("MULRK-Datensatz fehlerhaft");
        const std::uint16_t row = p.U16(0);
        const std::uint16_t first = p.U16(2);
        const std::size_t count = (p.size() - 6) / 6;
        for (std::size_t i = 0; i < count; ++i) cells.SetNumber(row, first + i, DecodeRk(p.U32(4 + 6 * i + 2)));
        break;
      }
      case kLabelSst: {
        // Has to come before the lookup: strings used only outside the range were never loaded and
        // would look like damage.
        if (!cells.Contains(p.U16(0), p.U16(2))) break;
        const auto found = strings.find(p.U32(6));
        if (found == strings.end()) ThrowDamaged("Verweis auf eine fehlende Zeichenkette");
        cells.Set(p.U16(0), p.U16(2), found->second);
        break;
      }
      case kLabel:
      case kRString: {
        // A record of fewer than six bytes gives an empty view, so it ends in the reader's own
        // damage error and not in an exception from substr.
        ContinuedReader reader({record.data.substr(p.size() >= 6 ? 6 : p.size())});
        const std::uint16_t row = p.U16(0);
        const std::uint16_t column = p.U16(2);
        cells.Set(row, column, reader.UnicodeString(false));
        break;
      }
      case kBoolErr: {
        const std::uint8_t value = p.U8(6);
        // Byte 7 tells whether byte 6 is an error code or a truth value.
        cells.Set(p.U16(0), p.U16(2), p.U8(7) != 0 ? ErrorText(value) : FormatBool(value != 0));
        break;
      }
      case kFormula: {
        const std::uint16_t row = p.U16(0);
        const std::uint16_t column = p.U16(2);
        // A text result still waiting from an earlier formula is given up here, so that its cell
        // cannot get this formula's text.
        pending_string = false;
        // The eight result bytes are a double unless the top two are 0xFFFF, a pattern only a NaN
        // has. Then byte 6 tells the kind of result and byte 8 holds a truth value or error code.
        if (p.U16(12) != 0xFFFF) {
          cells.SetNumber(row, column, p.F64(6));
          break;
        }
        switch (p.U8(6)) {
          case 0:  // text, in the STRING record that follows
            pending_string = true;
            pending_row = row;
            pending_column = column;
            break;
          case 1:
            cells.Set(row, column, FormatBool(p.U8(8) != 0));
            break;
          case 2:
            cells.Set(row, column, ErrorText(p.U8(8)));
            break;
          default:  // empty text
            break;
        }
        // Returns instead of breaking, since the reset after the switch would forget the cell that
        // waits for its text.
        return;
      }
      case kString: {
        // A long result runs on in CONTINUE records. They are taken even when no formula is
        // waiting, and the text is then dropped.
        std::vector<std::string_view> segments{record.data};
        records.TakeContinues(segments);
        ContinuedReader reader(std::move(segments));
        std::string text = reader.UnicodeString(false);
        if (pending_string) cells.Set(pending_row, pending_column, std::move(text));
        break;
      }
      default:
        // Shared formula, array and table records sit between a formula and its text.
        if (record.type == 0x04BC || record.type == 0x0221 || record.type == 0x0236) return;
        break;
    }
    // Any other record ends the wait, so a later STRING record cannot be put into the wrong cell.
    pending_string = false;
  });
  return cells.Take();
}

}  // namespace

// Finds the name first and reads cells only once it is known to be one area of an existing sheet.
// Each way to fail becomes a Failure with a text for the user.
CellTable ReadBiff8(std::string_view stream, const std::string& name) {
  const Globals g = ReadGlobals(stream);
  const NameEntry* entry = PickName(g.names, name);
  if (entry == nullptr) throw Failure(NameMissingText(name));
  const auto decoded = DecodeNameFormula(g, g.formulas[entry->payload], entry->scope);
  if (const auto* problem = std::get_if<RefProblem>(&decoded)) throw Failure(RefProblemText(*problem, name));
  return ReadSheetCells(stream, g, std::get<Target>(decoded), name);
}

// The stream is held in a local variable because the records are views into it until the table is
// complete; the table itself has its own copies of the texts.
CellTable ReadXls(std::string_view file, const std::string& name) {
  const std::string stream = WorkbookStream(file);
  return ReadBiff8(stream, name);
}

}  // namespace fa3::workbook
