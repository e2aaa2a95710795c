#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fa3 {

// A grid taken away to a spreadsheet: row 0 is the header, the cells are the
// grid's texts. Texts that are numbers as the program writes them ("1234.56",
// "-3", no thousands separators) go out as numbers.
struct ExportTable {
  std::string title;  // the window's title: the sheet's name
  std::vector<std::vector<std::string>> rows;
};

enum class ExportFormat { Xlsx, Csv };

// By the file's extension (".xlsx", ".csv", any case); nullopt for others.
std::optional<ExportFormat> ExportFormatOf(const std::string& path);

// A cell text as the number it shows, nullopt for other texts.
std::optional<double> CellNumber(const std::string& text);

// A text cell of a CSV file as a spreadsheet shows it: a text that begins
// with "=", "+", "-", "@", a tab or a carriage return gets a leading
// apostrophe, so that it is not taken for a formula; numbers stay as they are.
std::string CsvTextCell(const std::string& text);

// The bytes of a CSV file as German spreadsheets read it: UTF-8 with a
// byte-order mark, ";" between cells, a decimal comma, CRLF line ends.
std::string CsvBytes(const ExportTable& table);

// A sheet name Excel accepts: without []:*?/\ and at most 31 characters.
std::string SheetName(const std::string& title);

// The file name the export proposes (without extension): the whole title,
// without the characters a file name cannot hold on any desktop.
std::string ExportFileStem(const std::string& title);

// Writes the table to `path` in the format of its extension, the whole file
// or nothing; on failure the German reason.
std::optional<std::string> ExportTableFile(const ExportTable& table, const std::string& path);

// The window's file dialog: what it offers and proposes.
inline constexpr const char* kExportFilter = "Excel-Arbeitsmappe (*.xlsx);;CSV, Semikolon getrennt (*.csv)";
inline constexpr const char* kExportNotWritten = "Die Tabelle konnte nicht exportiert werden.";

}  // namespace fa3
