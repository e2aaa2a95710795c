#pragma once
#include "common/canvas.h"

class QPainter;

namespace fa3 {

// A Canvas over a QPainter: printer, preview, PDF and on-screen charts.
// Texts stand with their top-left corner at the position, as reports expect.
class PainterCanvas : public Canvas {
 public:
  explicit PainterCanvas(QPainter& painter) : painter_(painter) {}
  void SetFont(const CanvasFont& font) override;
  void SetTextColor(Color color) override;
  void Text(int x, int y, const std::string& text) override;
  void FillRect(int left, int top, int right, int bottom, Color brush) override;
  int TextWidth(const std::string& text, const CanvasFont& font) const override;

 private:
  QPainter& painter_;
};

}  // namespace fa3
