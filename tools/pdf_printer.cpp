/*
 * Paints a print job page by page onto a PDF writer that fills a memory buffer, then passes the
 * finished bytes to the atomic file writer. Errors come back as text, and nothing is written to
 * the path unless painting ended well.
 */
#include "tools/pdf_printer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "common/atomic_file.h"
#include "common/file_error.h"
#include "desktop/painter_canvas.h"

namespace fa3 {

// The pages are made in memory and written whole, like every other file.
std::optional<std::string> PrintToPdf(const PrintJob& job, const std::string& path) {
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    // This block destroys the painter first and then the writer, both before the buffer is read.
    QPdfWriter writer(&pdf);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    writer.setTitle(QString::fromStdString(job.title));
    QPainter painter;
    if (!painter.begin(&writer)) return "Die PDF Datei " + QuotedName(path) + " kann nicht erzeugt werden.";
    // A4 less the margins is 190 by 277 mm, at 600 dpi about 4488 by 6543 pixels.
    const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
    const int width = area.width(), height = area.height();
    const int pages = job.pageCount(width, height);
    PainterCanvas canvas(painter);
    for (int page = 0; page < pages; ++page) {
      // The writer starts with its first page already open.
      if (page > 0) writer.newPage();
      job.drawPage(canvas, page, width, height);
    }
    if (!painter.end()) return "Die PDF Datei " + QuotedName(path) + " kann nicht erzeugt werden.";
  }
  const QByteArray& bytes = pdf.data();
  return WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace fa3
