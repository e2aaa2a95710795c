#pragma once
#include <QString>
#include <Qt>
#include <string>

#include "forms/table_export.h"

class QBoxLayout;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace fa3 {

// A cell keeps the text its form wrote under this role while it shows it
// perhaps the German way; what is taken away is what the form wrote.
inline constexpr int kHeldTextRole = Qt::UserRole + 1;
QString HeldText(const QTableWidgetItem* item);

// A grid's header and cells as a table to take away.
ExportTable TableOf(const QTableWidget& grid, const std::string& title);
// Asks for a file (.xlsx or .csv) and writes the grid to it; a failure is shown.
void ExportGrid(QTableWidget* grid, const std::string& title);
// The grid's context menu offers the export.
void EnableTableExport(QTableWidget* grid, const std::string& title);
// A menu bar "Tabelle" over a window with a grid, with the export.
void AddTableMenu(QBoxLayout* layout, QTableWidget* grid, const std::string& title);

}  // namespace fa3
