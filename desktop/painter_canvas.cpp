/*
 * Maps the report canvas onto a QPainter: fonts, colours and rectangles are turned into Qt's own,
 * and texts are placed by their top edge.
 */
#include "desktop/painter_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace fa3 {

namespace {

QFont ToQt(const CanvasFont& font) {
  QFont f(QString::fromStdString(font.face));
  // fontconfig maps "Courier New" to a metric-compatible face (Liberation Mono).
  f.setStyleHint(QFont::TypeWriter);
  f.setPixelSize(std::max(font.height, 1));
  f.setItalic(font.italic);
  return f;
}

}  // namespace

void PainterCanvas::SetFont(const CanvasFont& font) { painter_.setFont(ToQt(font)); }

int PainterCanvas::TextWidth(const std::string& text, const CanvasFont& font) const {
  return QFontMetrics(ToQt(font), painter_.device()).horizontalAdvance(QString::fromStdString(text));
}

void PainterCanvas::SetTextColor(Color color) { painter_.setPen(QColor(color.r, color.g, color.b)); }

void PainterCanvas::Text(int x, int y, const std::string& text) {
  // drawText wants the baseline, so y 100 with an ascent of 12 draws at 112.
  painter_.drawText(x, y + painter_.fontMetrics().ascent(), QString::fromStdString(text));
}

void PainterCanvas::FillRect(int left, int top, int right, int bottom, Color brush) {
  // Right and bottom are exclusive, QRect's corners inclusive: 10 to 20 fills columns 10 to 19.
  painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), QColor(brush.r, brush.g, brush.b));
}

}  // namespace fa3
