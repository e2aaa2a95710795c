#include "forms/accessible_name.h"

#include <climits>
#include <cstdlib>

namespace fa3 {
namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\n')) ++first;
  return text.substr(first);
}

bool IsText(const ControlSpec& c) {
  return (c.kind == ControlKind::Label || c.kind == ControlKind::Static) && !PlainCaption(c.label).empty();
}

// The text nearest to the left on the same row, else the nearest just above.
const ControlSpec* NeighbouringText(const FormSpec& table, const ControlSpec& control) {
  const DialogRect& r = control.rect;
  const ControlSpec* best = nullptr;
  int bestDistance = INT_MAX;
  for (const ControlSpec& c : table.controls) {
    if (&c == &control || !IsText(c)) continue;
    const DialogRect& t = c.rect;
    const bool sameRow = t.y < r.y + r.height && r.y < t.y + t.height;
    const bool left = t.x + t.width <= r.x + 2;
    const bool above =
        t.y + t.height <= r.y + 2 && r.y - (t.y + t.height) <= 12 && t.x < r.x + r.width && r.x < t.x + t.width;
    int distance = INT_MAX;
    if (sameRow && left)
      distance = r.x - (t.x + t.width);
    else if (above)
      distance = 1000 + r.y - (t.y + t.height);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &c;
    }
  }
  return best;
}

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
      return "Eingabe";
    case ControlKind::Static:
    case ControlKind::Result:
      return "Ergebnis";
    case ControlKind::Button:
      return "Schaltfläche";
    case ControlKind::DropList:
      return "Auswahlliste";
    case ControlKind::ListBox:
      return "Liste";
    case ControlKind::CheckBox:
      return "Kontrollkästchen";
    case ControlKind::Grid:
      return "Tabelle";
    case ControlKind::Progress:
      return "Fortschritt";
    case ControlKind::Browser:
      return "Hilfe";
    case ControlKind::Label:
      return "Text";
    case ControlKind::Chart:
      return "Diagramm";
  }
  return "Feld";
}

}  // namespace

std::string PlainCaption(const std::string& caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      ++i;
    }
  }
  out = Trimmed(out);
  if (!out.empty() && out.back() == ':') out.pop_back();
  return Trimmed(out);
}

std::string AccessibleName(const FormSpec& table, const ControlSpec& control) {
  std::string own = PlainCaption(control.label);
  if (!own.empty()) return own;
  if (control.kind != ControlKind::Browser)
    if (const ControlSpec* text = NeighbouringText(table, control)) return PlainCaption(text->label);
  return KindName(control.kind);
}

}  // namespace fa3
