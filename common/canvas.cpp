#include "common/canvas.h"

#include <cstdio>

namespace fa3 {

std::string ColorName(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

}  // namespace fa3
