#include "tools/pdf_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "desktop/painter_canvas.h"

namespace fa3 {

std::optional<std::string> PrintToPdf(const PrintJob& job, const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(600);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  writer.setTitle(QString::fromStdString(job.title));
  QPainter painter;
  if (!painter.begin(&writer)) return "Die PDF Datei \"" + path + "\" kann nicht geschrieben werden.";
  const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
  const int width = area.width(), height = area.height();
  const int pages = job.pageCount(width, height);
  PainterCanvas canvas(painter);
  for (int page = 0; page < pages; ++page) {
    if (page > 0) writer.newPage();
    job.drawPage(canvas, page, width, height);
  }
  painter.end();
  return std::nullopt;
}

}  // namespace fa3
