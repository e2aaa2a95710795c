/*
 * Keeps a table in one array of 64-bit cells, row after row, with stride_ cells to a row. The
 * setters get a cell from Make, which grows the array where needed, give up its old text through
 * Release and then store the new bits. Slots in texts_ are counted in uses_ and keep their index
 * for good, since cells refer to them by number.
 */
#include "workbook/cell_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "workbook/workbook_common.h"

namespace fa3 {
namespace {

constexpr std::uint64_t kExponent = 0x7FF0000000000000;
constexpr std::uint64_t kEmpty = 0x7FF8000000000000;  // a quiet NaN, no text
// A declared range gets its room at once, up to the most cells a table may
// have: room not yet used costs address space only, and a full range is
// never copied while it grows (a copy would double its peak).
constexpr std::size_t kCellsReservedAtMost = kMaxRangeCells;
constexpr std::size_t kRowsLaidAhead = 4096;
constexpr std::uint64_t kPayload = 0x0007FFFFFFFFFFFF;

// A finite double never has all exponent bits set, while kEmpty and every text cell do.
bool IsNumber(std::uint64_t bits) { return (bits & kExponent) != kExponent; }

}  // namespace

CellRows::CellRows(const std::vector<std::vector<std::string>>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Empty cells are made too, so that width_ also counts trailing columns without text.
    for (std::size_t c = 0; c < rows[r].size(); ++c) Make(r, c);
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty()) SetText(r, c, rows[r][c]);
  }
  // Trailing rows without any column never reach Make, so the height is raised here.
  if (rows.size() > height_) {
    cells_.resize(rows.size() * stride_, kEmpty);
    height_ = rows.size();
  }
}

CellRows::CellRows(std::initializer_list<std::vector<std::string>> rows)
    : CellRows(std::vector<std::vector<std::string>>(rows)) {}

CellRows::operator std::vector<std::vector<std::string>>() const {
  std::vector<std::vector<std::string>> rows(height_);
  for (std::size_t r = 0; r < height_; ++r) {
    rows[r].reserve(width_);
    for (std::size_t c = 0; c < width_; ++c) rows[r].push_back(Text(r, c));
  }
  return rows;
}

// The reference points into cells_ and holds only until a later call grows the array.
std::uint64_t& CellRows::Make(std::size_t row, std::size_t column) {
  if (column >= stride_) {
    // The limit curbs the doubling but never refuses a column: with stride_ 4, max_width_ 6 and
    // column 4 this gives max(5, min(8, 6)) = 6.
    const std::size_t stride = std::max(column + 1, std::min(stride_ * 2, max_width_));
    std::vector<std::uint64_t> cells(height_ * stride, kEmpty);
    for (std::size_t r = 0; r < height_; ++r)
      std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(r * stride_), stride_,
                  cells.begin() + static_cast<std::ptrdiff_t>(r * stride));
    cells_ = std::move(cells);
    stride_ = stride;
  }
  if (row >= height_) {
    const std::size_t needed = (row + 1) * stride_;
    if (needed > cells_.size()) {
      if (needed > cells_.capacity() && row < expected_rows_)
        cells_.reserve(std::min(expected_rows_ * stride_, kCellsReservedAtMost));
      // Empty rows are laid out a block ahead, within the room already taken:
      // one call a block instead of one a row.  Rows past height_ stay empty.
      cells_.resize(std::max(needed, std::min(cells_.size() + kRowsLaidAhead * stride_, cells_.capacity())), kEmpty);
    }
    height_ = row + 1;
  }
  width_ = std::max(width_, column + 1);
  return cells_[row * stride_ + column];
}

void CellRows::Release(std::uint64_t bits) {
  if (IsNumber(bits) || (bits & kPayload) == 0) return;
  const std::size_t slot = (bits & kPayload) - 1;
  // The swap gives the text's memory back, while the emptied slot stays so that later indexes
  // remain right.
  if (--uses_[slot] == 0) std::string().swap(texts_[slot]);
}

void CellRows::SetNumber(std::size_t row, std::size_t column, double value) {
  // Infinity or NaN bits would be taken for an empty or text cell, so such a value is stored as
  // its text.
  if (!std::isfinite(value)) return SetText(row, column, workbook::FormatNumber(value));
  std::uint64_t& bits = Make(row, column);
  Release(bits);
  std::memcpy(&bits, &value, sizeof value);
}

void CellRows::SetText(std::size_t row, std::size_t column, std::string text) {
  std::uint64_t& bits = Make(row, column);
  if (!IsNumber(bits) && (bits & kPayload) != 0 && uses_[(bits & kPayload) - 1] == 1) {
    texts_[(bits & kPayload) - 1] = std::move(text);  // the cell's own slot is reused
    return;
  }
  Release(bits);
  texts_.push_back(std::move(text));
  uses_.push_back(1);
  // The size after the push is the index plus one: the first text gets payload 1 and lies in slot
  // 0.
  bits = kEmpty | texts_.size();
}

void CellRows::ShareText(std::size_t row, std::size_t column, std::size_t from_row, std::size_t from_column) {
  // Copied by value, because Make may move the array. The source cell must lie in the table and
  // hold a text, which is not checked.
  const std::uint64_t shared = cells_[from_row * stride_ + from_column];
  std::uint64_t& bits = Make(row, column);
  // Releasing first could free the very text that is to be shared.
  if (bits == shared) return;
  Release(bits);
  ++uses_[(shared & kPayload) - 1];
  bits = shared;
}

std::string CellRows::Text(std::size_t row, std::size_t column) const {
  if (row >= height_ || column >= width_) return {};
  const std::uint64_t bits = cells_[row * stride_ + column];
  if (IsNumber(bits)) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return workbook::FormatNumber(value);
  }
  return (bits & kPayload) == 0 ? std::string() : texts_[(bits & kPayload) - 1];
}

std::size_t CellRows::TextSize(std::size_t row, std::size_t column) const {
  if (row >= height_ || column >= width_) return 0;
  const std::uint64_t bits = cells_[row * stride_ + column];
  return IsNumber(bits) || (bits & kPayload) == 0 ? 0 : texts_[(bits & kPayload) - 1].size();
}

}  // namespace fa3
