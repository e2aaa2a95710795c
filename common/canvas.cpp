/*
 * Estimates text width by counting characters and formats colours as hex strings.
 */
#include "common/canvas.h"

#include <cstdio>

namespace fa3 {

int Canvas::TextWidth(const std::string& text, const CanvasFont& font) const {
  int characters = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes
  // Adding 4 rounds up: height 12 gives 40 / 5 = 8.
  return characters * ((font.height * 3 + 4) / 5);
}

std::string ColorName(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

}  // namespace fa3
