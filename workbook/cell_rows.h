#pragma once

// The cells of a range, kept compactly: one double per cell in a single
// array, a number as itself (its text made when asked for), any other text in
// a list of its own (a text repeated over many cells once).  A range of a million rows then costs its numbers, not a
// million row vectors of strings.  Rows read as texts, as a vector of vectors
// of strings would.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace fa3 {

class CellRows {
 public:
  // One row's cells as texts.
  class Row {
   public:
    std::size_t size() const { return rows_->width_; }
    std::string operator[](std::size_t column) const { return rows_->Text(row_, column); }

   private:
    friend class CellRows;
    Row(const CellRows* rows, std::size_t row) : rows_(rows), row_(row) {}
    const CellRows* rows_;
    std::size_t row_;
  };

  CellRows() = default;
  // Texts as they stand (tables made by hand).
  CellRows(const std::vector<std::vector<std::string>>& rows);
  CellRows(std::initializer_list<std::vector<std::string>> rows);

  std::size_t size() const { return height_; }
  std::size_t width() const { return width_; }
  bool empty() const { return height_ == 0; }
  Row operator[](std::size_t row) const { return Row(this, row); }
  Row front() const { return Row(this, 0); }
  operator std::vector<std::vector<std::string>>() const;

  // Building, 0-based: the table grows to take the cell; a number that is
  // not finite reads "#NUM!".  Rows are laid out no wider than `width`.
  void LimitWidth(std::size_t width) { max_width_ = width; }
  // How many rows the table will likely get: room for them is taken once
  // (not touched until used) instead of growing and copying step by step.
  void ExpectRows(std::size_t rows) { expected_rows_ = rows; }
  void SetNumber(std::size_t row, std::size_t column, double value);
  void SetText(std::size_t row, std::size_t column, std::string text);
  // Gives the cell the text of the cell at (from_row, from_column), which
  // holds one that is no number; the text is kept once for all its cells.
  void ShareText(std::size_t row, std::size_t column, std::size_t from_row, std::size_t from_column);
  // The text of a cell, "" if it holds none.
  std::string Text(std::size_t row, std::size_t column) const;
  // The bytes of the cell's text if it holds one that is no number, else 0.
  std::size_t TextSize(std::size_t row, std::size_t column) const;

 private:
  // Makes room for the cell and returns its bits.
  std::uint64_t& Make(std::size_t row, std::size_t column);
  // The cell no longer holds its text; a text no cell holds is freed.
  void Release(std::uint64_t bits);

  // A cell's bits: a finite double, or a NaN whose low bits tell the text:
  // 0 for none, else its index in texts_ plus one.
  std::vector<std::uint64_t> cells_;
  std::vector<std::string> texts_;
  std::vector<std::uint32_t> uses_;  // how many cells hold each text
  std::size_t height_ = 0;
  std::size_t width_ = 0;
  std::size_t stride_ = 0;  // grows by doubling, so that widening rarely moves cells
  std::size_t max_width_ = SIZE_MAX;
  std::size_t expected_rows_ = 0;
};

}  // namespace fa3
