/*
 * Keeps drawing calls as a list of entries instead of painting them. The font and text colour set
 * last are held as state and copied into each later text entry, so a caller sets them before the
 * text; a rectangle takes its colour from its own brush argument.
 */
#pragma once
#include <string>
#include <vector>

#include "common/canvas.h"

namespace fa3 {

// Remembers every drawing operation in order (headless printing, tests).
struct DrawOp {
  // Decides which fields count: a Rect leaves x, y, text and font at their defaults.
  enum class Kind { Text, Rect } kind = Kind::Text;
  int x = 0, y = 0;  // text position
  std::string text;
  CanvasFont font;
  Color color;
  int left = 0, top = 0, right = 0, bottom = 0;  // rectangle
};

class RecordingCanvas : public Canvas {
 public:
  void SetFont(const CanvasFont& font) override { font_ = font; }
  void SetTextColor(Color color) override { color_ = color; }
  void Text(int x, int y, const std::string& text) override {
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.x = x;
    op.y = y;
    op.text = text;
    op.font = font_;
    op.color = color_;
    ops_.push_back(std::move(op));
  }
  void FillRect(int left, int top, int right, int bottom, Color brush) override {
    DrawOp op;
    op.kind = DrawOp::Kind::Rect;
    op.left = left;
    op.top = top;
    op.right = right;
    op.bottom = bottom;
    op.color = brush;
    ops_.push_back(std::move(op));
  }
  const std::vector<DrawOp>& Ops() const { return ops_; }

 private:
  CanvasFont font_;
  Color color_ = kBlack;
  std::vector<DrawOp> ops_;
};

}  // namespace fa3
