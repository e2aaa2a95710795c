/*
 * Turns figures to the German way only where they are shown or printed; the held texts stay as
 * they are.
 */
#include "forms/figure_display.h"

#include "common/number_text.h"

namespace fa3 {

std::string ShownFieldText(const ControlSpec& control, const std::string& held, bool german) {
  // Only single-line results are converted; inputs and multi-line results show what they hold.
  const bool figure = control.kind == ControlKind::Result && !(control.flags & kMultiLine);
  return german && figure ? GermanFigures(held) : held;
}

namespace {

class GermanFiguresCanvas : public Canvas {
 public:
  explicit GermanFiguresCanvas(Canvas& target) : target_(target) {}
  void SetFont(const CanvasFont& font) override { target_.SetFont(font); }
  void SetTextColor(Color color) override { target_.SetTextColor(color); }
  void Text(int x, int y, const std::string& text) override { target_.Text(x, y, GermanFigures(text)); }
  void FillRect(int left, int top, int right, int bottom, Color brush) override {
    target_.FillRect(left, top, right, bottom, brush);
  }
  int TextWidth(const std::string& text, const CanvasFont& font) const override {
    // Measures the converted text, the same one Text() draws, so that positions worked out from
    // widths fit.
    return target_.TextWidth(GermanFigures(text), font);
  }

 private:
  Canvas& target_;
};

}  // namespace

PrintJob WithGermanFigures(PrintJob job) {
  // The old drawPage is moved into the lambda before the new one is assigned, so the wrapper calls
  // the original and not itself.
  job.drawPage = [draw = std::move(job.drawPage)](Canvas& canvas, int page, int width, int height) {
    GermanFiguresCanvas german(canvas);
    draw(german, page, width, height);
  };
  return job;
}

std::string ShownCellText(int row, const std::string& held, bool german) {
  // Row 0 is left as it is; conversion starts at row 1.
  return german && row > 0 ? GermanFigures(held) : held;
}

}  // namespace fa3
