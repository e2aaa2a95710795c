/*
 * Builds the German names and sentences a screen reader reads, from a form's captions, control
 * positions and current texts. AccessibleName is the centre: it settles "?" buttons first, then
 * controls in columns, and leaves the rest to BaseName, which tries caption, neighbouring text,
 * form title and kind in turn. ColumnHeading and NameInColumn give the parts of a column name
 * separately, and Announcement joins names with shown texts. Current texts come in only through
 * the ShownText callback; the naming functions accept an empty one, but Announcement calls it for
 * each field it reads. Nothing is kept between calls.
 */
#include "forms/accessible_name.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "common/number_text.h"
#include "forms/column_names.h"
#include "forms/input_check.h"
#include "forms/reading_order.h"

namespace fa3 {
namespace {

// Strips spaces and line feeds at both ends; tabs stay.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\n')) ++first;
  return text.substr(first);
}

// A caption that is empty once its marks are gone, such as ":" alone, cannot name a neighbour.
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
    // Sharing any part of their heights puts two controls on one row; their tops need not agree.
    const bool sameRow = t.y < r.y + r.height && r.y < t.y + t.height;
    // The text may reach up to 2 units into the control and still count as left of it.
    const bool left = t.x + t.width <= r.x + 2;
    // A text above must overlap the control's width and end at most 12 units over its top, again
    // with 2 units of overlap allowed.
    const bool above =
        t.y + t.height <= r.y + 2 && r.y - (t.y + t.height) <= 12 && t.x < r.x + r.width && r.x < t.x + t.width;
    // The 1000 added for a text above ranks it behind one on the left: a label ending at x 60
    // beside a control at x 70 scores 10, while one 3 units above scores 1003.
    int distance = INT_MAX;
    if (sameRow && left)
      distance = r.x - (t.x + t.width);
    else if (above)
      distance = 1000 + r.y - (t.y + t.height);
    // A text neither left nor above keeps INT_MAX and cannot win. On equal distances the earlier
    // one in the table stays.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &c;
    }
  }
  return best;
}

const char* KindName(ControlKind kind) {
  // There is no default case, so a compiler can warn when a new kind has no word here; such a
  // value is read as "Feld".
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

// "&Zins && Rate :" becomes "Zins & Rate": the first mark is dropped, the double one leaves one
// "&", and the colon goes. The second trim removes the space that stood before the colon. Only one
// trailing colon is taken.
std::string PlainCaption(const std::string& caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      out += '&';
      // Skips the second "&" of the pair, which would otherwise be read as the mark of the next
      // letter.
      ++i;
    }
  }
  out = Trimmed(out);
  if (!out.empty() && out.back() == ':') out.pop_back();
  return Trimmed(out);
}

namespace {

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// One line: a reader reads a field of several lines as one.
std::string OneLine(const std::string& text) {
  std::string out;
  // A gap is only noted here and written before the next character, so runs shrink to one space
  // and none is left at either end: "a\r\n b " gives "a b".
  bool space = false;
  for (const char c : text) {
    if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// "Angebot 2 (Bank B)": the column's number, and the text of its topmost
// field where that field is typed into and holds one.
std::string ColumnPart(const FormSpec& table, const ControlSpec& control, int column, const ShownText& shown) {
  // Only controls with exactly the same x as this one are compared, so a column's fields must
  // share their left edge for its name field to be found.
  const ControlSpec* top = nullptr;
  for (const ControlSpec& c : table.controls)
    if (c.rect.x == control.rect.x && ColumnOf(table, c) >= 0 && (!top || c.rect.y < top->rect.y)) top = &c;
  // Without a callback, or with a topmost field that is not an Edit, the name stays empty and the
  // title is the number alone.
  const bool named = shown && top && top->kind == ControlKind::Edit;
  return ColumnTitle(table.columnName, column, named ? OneLine(shown(top->id)) : std::string());
}

// A Browser skips the neighbouring text, so without a caption it is read as "Hilfe" even with a
// label beside it.
std::string BaseName(const FormSpec& table, const ControlSpec& control) {
  std::string own = PlainCaption(control.label);
  if (!own.empty()) return own;
  if (control.kind != ControlKind::Browser)
    if (const ControlSpec* text = NeighbouringText(table, control)) return PlainCaption(text->label);
  // A grid or chart alone is what its window shows.
  if ((control.kind == ControlKind::Grid || control.kind == ControlKind::Chart) && !table.title.empty())
    return PlainCaption(table.title);
  return KindName(control.kind);
}

}  // namespace

std::string AccessibleName(const FormSpec& table, const ControlSpec& control, const ShownText& shown) {
  if (control.kind == ControlKind::Button && PlainCaption(control.label) == "?")
    if (const ControlSpec* field = BesideOf(table, control)) return "Hilfe zu " + AccessibleName(table, *field, shown);
  const int column = ColumnOf(table, control);
  // A negative column means the control stands outside the columns. Inside one, a missing caption
  // is replaced by the column's title, not by a neighbouring text.
  if (column >= 0) {
    const std::string own = PlainCaption(control.label);
    const std::string part = ColumnPart(table, control, column, shown);
    return own.empty() ? part : own + ", " + part;
  }
  return BaseName(table, control);
}

// The first control found in the column stands for it; a column without controls gives an empty
// heading.
std::string ColumnHeading(const FormSpec& table, int column, const ShownText& shown) {
  for (const ControlSpec& c : table.controls)
    if (ColumnOf(table, c) == column) return ColumnPart(table, c, column, shown);
  return {};
}

std::string NameInColumn(const FormSpec& table, const ControlSpec& control, const ShownText& shown) {
  const int column = ColumnOf(table, control);
  if (column < 0) return AccessibleName(table, control, shown);
  const std::string own = PlainCaption(control.label);
  return own.empty() ? ColumnPart(table, control, column, shown) : own;
}

std::string Announcement(const FormSpec& table, const ShownText& shown) {
  // Flagged results are read in table order. The fallback takes just the first result in reading
  // order, passing over the plausibility field because that is appended afterwards.
  std::vector<const ControlSpec*> read;
  for (const ControlSpec& c : table.controls)
    if (c.flags & kAnnounced) read.push_back(&c);
  if (read.empty())
    for (const ControlSpec* c : ReadingOrder(table))
      if (c->kind == ControlKind::Result && c->id != kPlausibilityField) {
        read.push_back(c);
        break;
      }
  if (const ControlSpec* verdict = table.Find(kPlausibilityField)) read.push_back(verdict);
  std::string out;
  for (const ControlSpec* c : read) {
    const std::string text = OneLine(shown(c->id));
    // Fields showing nothing are left out with their names; if none shows a text, the sentence is
    // "Berechnet" alone.
    if (text.empty()) continue;
    const std::string name = AccessibleName(table, *c, shown);
    out += out.empty() ? "Berechnet: " : ", ";
    // A field without a caption of its own is named by its column: "Angebot 2 (Bank B): günstigstes Angebot".
    out += name + (PlainCaption(c->label).empty() && ColumnOf(table, *c) >= 0 ? ": " : " ") + text;
  }
  return out.empty() ? "Berechnet" : out;
}

std::string ChartSentence(const Chart& chart) {
  std::string out;
  for (const ChartSeries& s : chart.series) {
    if (s.points.empty()) continue;
    // Only the end points are read, which relies on the points standing in ascending x. A single
    // point serves as both start and end.
    const auto& [x0, y0] = s.points.front();
    const auto& [x1, y1] = s.points.back();
    auto at = [&chart](double x) {
      const std::string axis = Blank(chart.xTitle) ? std::string() : chart.xTitle + " ";
      // round() takes halves away from zero, so 2.5 is passed on as 3 before it is formatted
      // without decimals.
      return "im " + axis + AmountText("%.0f", std::round(x));
    };
    // A series without a name is read under the chart's title.
    const std::string name = Blank(s.name) ? chart.title : s.name;
    const std::string part = name + " von " + AmountText("%.2f", y0) + " " + at(x0) + " auf " +
                             AmountText("%.2f", y1) + " " + at(x1);
    out += out.empty() ? part : "; " + part;
  }
  return out;
}

}  // namespace fa3
