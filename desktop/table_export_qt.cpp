// Grids taken away to a workbook or a CSV file.
#include "desktop/table_export_qt.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>

#include "common/product.h"

namespace fa3 {
namespace {

constexpr const char* kExportCaption = "Tabelle exportieren (Excel, CSV)...";

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// A null item, as the grid returns for a cell that was not set, gives an empty text.
QString HeldText(const QTableWidgetItem* item) {
  if (!item) return {};
  // An empty text stored under the role is still valid and comes back empty; only a cell without
  // the role falls back to what it displays.
  const QVariant held = item->data(kHeldTextRole);
  return held.isValid() ? held.toString() : item->text();
}

// Row 0 of the result is the header and grid row r becomes row r + 1, so a grid of 3 rows and 2
// columns gives 4 rows of 2 texts. Missing cells are kept as empty texts, which keeps the columns
// aligned.
ExportTable TableOf(const QTableWidget& grid, const std::string& title) {
  ExportTable table{title, {}};
  std::vector<std::string> header;
  for (int c = 0; c < grid.columnCount(); ++c) {
    header.push_back(HeldText(grid.horizontalHeaderItem(c)).toStdString());
  }
  table.rows.push_back(std::move(header));
  for (int r = 0; r < grid.rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < grid.columnCount(); ++c) {
      row.push_back(HeldText(grid.item(r, c)).toStdString());
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

void ExportGrid(QTableWidget* grid, const std::string& title) {
  QString chosenFilter;
  const QString proposed = QDir::current().filePath(Q(ExportFileStem(title)) + QStringLiteral(".xlsx"));
  QString path = QFileDialog::getSaveFileName(grid, QStringLiteral("Tabelle exportieren"), proposed,
                                              QString::fromUtf8(kExportFilter), &chosenFilter);
  // An empty path means the dialog was cancelled, so nothing is written and nothing is reported.
  if (path.isEmpty()) return;
  // Without an extension, the chosen type's.
  if (!ExportFormatOf(path.toStdString()))
    path += chosenFilter.contains(QStringLiteral("*.csv")) ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
  // The result holds a reason only on failure, and that reason goes under the general message in
  // the box.
  if (auto err = ExportTableFile(TableOf(*grid, title), QDir::toNativeSeparators(path).toStdString())) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(product::kAppName),
                    QString::fromUtf8(kExportNotWritten) + QStringLiteral("\n\n") + Q(*err), QMessageBox::Ok, grid);
    box.exec();
  }
}

void EnableTableExport(QTableWidget* grid, const std::string& title) {
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // With the grid as context object the connection ends when the grid is destroyed, so the
  // captured pointer is not used after that. The title is captured by copy.
  QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [grid, title](const QPoint& at) {
    QMenu menu(grid);
    QAction* exportAction = menu.addAction(QString::fromUtf8(kExportCaption));
    // The position arrives in viewport coordinates, hence the mapping through viewport(). exec()
    // waits for the choice and returns null when the menu is dismissed, which does not match the
    // action.
    if (menu.exec(grid->viewport()->mapToGlobal(at)) == exportAction) ExportGrid(grid, title);
  });
}

// The layout should already belong to its window, because the bar takes its parent from there.
void AddTableMenu(QBoxLayout* layout, QTableWidget* grid, const std::string& title) {
  auto* bar = new QMenuBar(layout->parentWidget());
  QMenu* menu = bar->addMenu(QStringLiteral("&Tabelle"));
  QObject::connect(menu->addAction(QString::fromUtf8(kExportCaption)), &QAction::triggered, grid,
                   [grid, title] { ExportGrid(grid, title); });
  layout->setMenuBar(bar);
}

}  // namespace fa3
