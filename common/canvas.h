#pragma once
#include <cstdint>
#include <string>

namespace fa3 {

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kBlue{0, 0, 255};

struct CanvasFont {
  std::string face;
  int height = 0;  // device units
  bool italic = false;
};

// A page or a chart to draw on, in device units (y grows downwards). The
// printer, the preview, the PDF writer and the headless recorder all
// implement it, so a report is drawn by one piece of code.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void SetFont(const CanvasFont& font) = 0;
  virtual void SetTextColor(Color color) = 0;
  virtual void Text(int x, int y, const std::string& text) = 0;
  virtual void FillRect(int left, int top, int right, int bottom, Color brush) = 0;
  // How wide a text stands in a font. By default each character takes three
  // fifths of the font's height, the advance of the monospaced report face;
  // a canvas that knows its fonts measures them.
  virtual int TextWidth(const std::string& text, const CanvasFont& font) const;
};

// "#rrggbb"
std::string ColorName(Color c);

}  // namespace fa3
