/*
 * Writes what a headless run left behind, once as indented text for reading and once as a single
 * JSON object. Both writers walk the session in the same order: windows with their controls, then
 * messages, document, settings, drawn pages and what was opened with the desktop. Small helpers
 * turn texts, numbers, enum values and drawing operations into their written form. The German
 * display changes only field texts and grid cells here; document members and settings appear as
 * they are held.
 */
#include "forms/headless_output.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/cp1252.h"
#include "common/float_chars.h"
#include "forms/figure_display.h"
#include "forms/shared_settings.h"

namespace fa3 {
namespace {

// A JSON string. Bytes that are not UTF-8 become U+FFFD, one for each such
// byte, so the output always parses.
std::string Json(const std::string& s) {
  std::string out = "\"";
  size_t pos = 0;
  while (pos < s.size()) {
    // NextCodePoint moves pos past what it has read, and that alone brings the loop to its end.
    const char32_t c = NextCodePoint(s, pos);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          AppendUtf8(out, c);
        }
    }
  }
  return out + "\"";
}

// Control characters made visible for the text output.
std::string Visible(const std::string& s) {
  std::string out;
  // Working byte by byte is fine for UTF-8: the bytes of a longer character are all above 0x7F, so
  // none is mistaken for a line break or tab.
  for (const char c : s) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

const char* IconName(MessageIcon i) {
  switch (i) {
    case MessageIcon::Exclamation:
      return "exclamation";
    case MessageIcon::Information:
      return "information";
    case MessageIcon::Question:
      return "question";
    case MessageIcon::Stop:
      return "stop";
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
  // when a new icon is not handled.
  return "exclamation";
}

const char* AnswerName(Answer a) {
  switch (a) {
    case Answer::Ok:
      return "ok";
    case Answer::Yes:
      return "yes";
    case Answer::No:
      return "no";
  }
  return "ok";
}

bool IsList(const ControlSpec& c) { return c.kind == ControlKind::DropList || c.kind == ControlKind::ListBox; }

std::string OpJson(const DrawOp& op) {
  // Anything that is not a rectangle is written as text, so a new kind of operation needs its own
  // branch here and in OpText.
  if (op.kind == DrawOp::Kind::Rect)
    return "{\"op\":\"rect\",\"left\":" + std::to_string(op.left) + ",\"top\":" + std::to_string(op.top) +
           ",\"right\":" + std::to_string(op.right) + ",\"bottom\":" + std::to_string(op.bottom) +
           ",\"brush\":" + Json(ColorName(op.color)) + "}";
  return "{\"op\":\"text\",\"x\":" + std::to_string(op.x) + ",\"y\":" + std::to_string(op.y) +
         ",\"text\":" + Json(op.text) + ",\"face\":" + Json(op.font.face) +
         ",\"height\":" + std::to_string(op.font.height) + ",\"italic\":" + (op.font.italic ? "true" : "false") +
         ",\"color\":" + Json(ColorName(op.color)) + "}";
}

std::string OpText(const DrawOp& op) {
  if (op.kind == DrawOp::Kind::Rect)
    return "rect " + std::to_string(op.left) + "," + std::to_string(op.top) + " - " + std::to_string(op.right) + "," +
           std::to_string(op.bottom) + " " + ColorName(op.color);
  return "text " + std::to_string(op.x) + "," + std::to_string(op.y) + " \"" + Visible(op.text) + "\" " + op.font.face +
         " " + std::to_string(op.font.height) + (op.font.italic ? " italic " : " ") + ColorName(op.color);
}

// The shortest text that reads back as the same double ("184426.27").
std::string Number(double v) {
  // JSON has no way to write infinity or NaN, so they become null; the text output uses the same
  // word.
  if (!std::isfinite(v)) return "null";
  char buf[32];
  // The characters are not zero-terminated, so the string is built from the range up to end.
  const auto [end, ec] = ShortestChars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("null");
}

const char* ChartKindName(ChartKind k) {
  switch (k) {
    case ChartKind::Line:
      return "line";
    case ChartKind::StackedBars:
      return "stacked bars";
    case ChartKind::Bars:
      return "bars";
  }
  return "line";
}

// Writes the brackets and commas; the callback writes one element and nothing around it. An empty
// list gives "[]". Calls can be nested, as for the rows and cells of a grid.
template <typename Items, typename Fn>
void JsonArray(std::ostream& out, const Items& items, Fn each) {
  out << "[";
  bool first = true;
  for (const auto& item : items) {
    if (!first) out << ",";
    first = false;
    each(item);
  }
  out << "]";
}

}  // namespace

void WriteRunText(std::ostream& out, HeadlessSession& session, const WrittenSettings& settings) {
  // Read once, so the whole output follows one setting. With it on, a result field can show
  // "1.510,42" while the document member further down still reads "1510.42".
  const bool german = ShowsGermanFigures(session.Store());
  for (const auto& w : session.Windows()) {
    const FormSpec& table = w->Table();
    out << "== " << table.title << " [" << table.key << "]" << (w->IsOpen() ? "" : " (geschlossen)") << "\n";
    for (const auto& c : table.controls) {
      const ControlState& s = w->State(c.id);
      out << "  " << c.id << " [" << Visible(c.label) << "] " << Visible(ShownFieldText(c, s.text, german));
      if (!s.enabled) out << "  (disabled)";
      if (s.readOnly) out << "  (read-only)";
      if (c.kind == ControlKind::CheckBox) out << (s.checked ? "  [x]" : "  [ ]");
      out << "\n";
      if (IsList(c)) {
        // A selection of -1 equals no index, so no entry gets the star when none is chosen.
        for (size_t k = 0; k < s.entries.size(); ++k)
          out << "      " << (static_cast<int>(k) == s.selection ? "* " : "  ") << Visible(s.entries[k]) << "\n";
      }
      for (size_t r = 0; r < s.cells.size(); ++r) {
        out << "      row " << r << ":";
        // The row number goes along because row 0 is the header, whose texts are not treated as
        // figures.
        for (const auto& cell : s.cells[r]) out << " | " << ShownCellText(static_cast<int>(r), cell, german);
        out << "\n";
      }
      for (const auto& op : w->PaintedOps(c.id)) out << "      " << OpText(op) << "\n";
      if (c.kind == ControlKind::Chart) {
        const Chart& chart = s.chart;
        out << "      chart \"" << chart.title << "\" (" << ChartKindName(chart.kind) << ", x: " << chart.xTitle
            << ", y: " << chart.yTitle << ")\n";
        for (const auto& series : chart.series) {
          out << "        " << series.name << ":";
          // Points are written as x=y with a decimal point whatever the display setting, since
          // Number does not look at it.
          for (const auto& [x, y] : series.points) out << " " << Number(x) << "=" << Number(y);
          out << "\n";
        }
        if (!chart.note.empty()) out << "        note: " << chart.note << "\n";
      }
    }
  }
  // Messages and settings get a heading only when there are some; the document heading is always
  // written.
  if (!session.messages.empty()) out << "messages:\n";
  for (const auto& m : session.messages)
    out << "  [" << IconName(m.icon) << "] " << Visible(m.text) << " -> " << AnswerName(m.answer) << "\n";
  CalcDocument& doc = session.Doc();
  out << "document" << (doc.IsModified() ? " (modified)" : "") << ":\n";
  // A member holds either a text or a list choice, and its kind decides which getter applies.
  for (const auto& m : doc.Members()) {
    out << "  " << m.name << " = ";
    if (m.kind == MemberKind::Text)
      out << Visible(doc.Text(m.name));
    else
      out << doc.Selection(m.name);
    out << "\n";
  }
  if (!settings.empty()) out << "settings written:\n";
  // Both levels are sorted maps, so sections and keys come out in the order of their names, not in
  // the order they were written.
  for (const auto& [section, keys] : settings)
    for (const auto& [key, value] : keys) out << "  [" << section << "] " << key << " = " << Visible(value) << "\n";
  for (size_t p = 0; p < session.pages.size(); ++p) {
    out << "page " << (p + 1) << ":\n";
    for (const auto& op : session.pages[p]) out << "  " << OpText(op) << "\n";
  }
  for (const auto& t : session.openedWithDesktop) out << "opened with the desktop: " << t << "\n";
}

// These two open the local helpers to callers outside, such as a face writing its own members
// through JsonExtras, so that its strings are escaped the same way.
std::string JsonText(const std::string& text) { return Json(text); }
const char* MessageIconName(MessageIcon icon) { return IconName(icon); }

// The JSON is streamed piece by piece, with no tree behind it: each object is opened in one
// literal and closed in a later one. Whoever adds a member must keep braces and commas in balance
// by hand.
void WriteRunJson(std::ostream& out, HeadlessSession& session, const WrittenSettings& settings,
                  const JsonExtras& extras) {
  const bool german = ShowsGermanFigures(session.Store());
  out << "{\"windows\":";
  JsonArray(out, session.Windows(), [&](const std::unique_ptr<MemoryForm>& w) {
    const FormSpec& table = w->Table();
    out << "{\"form\":" << Json(table.key) << ",\"title\":" << Json(table.title)
        << ",\"open\":" << (w->IsOpen() ? "true" : "false") << ",\"controls\":{";
    // This flag serves the five objects of a window in turn (controls, lists, grids, canvas,
    // charts) and is set back before each. It is cleared only after a member was written, so a
    // control that is passed over leaves no stray comma.
    bool first = true;
    for (const auto& c : table.controls) {
      const ControlState& s = w->State(c.id);
      // Control ids stand in quotes because JSON accepts only strings as member names.
      out << (first ? "" : ",") << "\"" << c.id << "\":{\"label\":" << Json(c.label)
          << ",\"text\":" << Json(ShownFieldText(c, s.text, german))
          << ",\"enabled\":" << (s.enabled ? "true" : "false") << ",\"readonly\":" << (s.readOnly ? "true" : "false");
      if (c.kind == ControlKind::CheckBox) out << ",\"checked\":" << (s.checked ? "true" : "false");
      if (c.kind == ControlKind::Progress) out << ",\"position\":" << s.progress;
      out << "}";
      first = false;
    }
    out << "},\"lists\":{";
    first = true;
    for (const auto& c : table.controls) {
      if (!IsList(c)) continue;
      const ControlState& s = w->State(c.id);
      out << (first ? "" : ",") << "\"" << c.id << "\":{\"entries\":";
      JsonArray(out, s.entries, [&](const std::string& e) { out << Json(e); });
      out << ",\"selected\":" << s.selection << "}";
      first = false;
    }
    out << "},\"grids\":{";
    first = true;
    for (const auto& c : table.controls) {
      if (c.kind != ControlKind::Grid) continue;
      out << (first ? "" : ",") << "\"" << c.id << "\":";
      // JsonArray hands over no index, so the row is counted here. The count goes up after the
      // cells are written, which keeps the header row at 0.
      int r = 0;
      JsonArray(out, w->State(c.id).cells, [&](const std::vector<std::string>& row) {
        JsonArray(out, row, [&](const std::string& cell) { out << Json(ShownCellText(r, cell, german)); });
        ++r;
      });
      first = false;
    }
    out << "},\"canvas\":{";
    first = true;
    for (const auto& c : table.controls) {
      // Chosen by the painter and not by the control's kind, so any control that was given one
      // appears here.
      if (!w->State(c.id).painter) continue;
      out << (first ? "" : ",") << "\"" << c.id << "\":";
      JsonArray(out, w->PaintedOps(c.id), [&](const DrawOp& op) { out << OpJson(op); });
      first = false;
    }
    out << "},\"charts\":{";
    first = true;
    for (const auto& c : table.controls) {
      if (c.kind != ControlKind::Chart) continue;
      const Chart& chart = w->State(c.id).chart;
      out << (first ? "" : ",") << "\"" << c.id << "\":{\"title\":" << Json(chart.title) << ",\"kind\":\""
          << ChartKindName(chart.kind) << "\",\"x\":" << Json(chart.xTitle) << ",\"y\":" << Json(chart.yTitle)
          << ",\"series\":";
      JsonArray(out, chart.series, [&](const ChartSeries& series) {
        out << "{\"name\":" << Json(series.name) << ",\"points\":";
        JsonArray(out, series.points, [&](const std::pair<double, double>& p) {
          out << "[" << Number(p.first) << "," << Number(p.second) << "]";
        });
        out << "}";
      });
      // The note is left out when empty, so a reader must expect the member to be missing; the
      // titles are written even when empty.
      if (!chart.note.empty()) out << ",\"note\":" << Json(chart.note);
      out << "}";
      first = false;
    }
    out << "}";
    // Called while the window's object is still open and already has members, which is why each
    // added member has to begin with its own comma.
    if (extras.window) extras.window(out, *w);
    out << "}";
  });
  out << ",\"messages\":";
  JsonArray(out, session.messages, [&](const ShownMessage& m) {
    out << "{\"text\":" << Json(m.text) << ",\"icon\":\"" << IconName(m.icon) << "\",\"answer\":\""
        << AnswerName(m.answer) << "\"}";
  });
  CalcDocument& doc = session.Doc();
  out << ",\"document\":{\"class\":" << Json(std::string(doc.Class().name))
      << ",\"modified\":" << (doc.IsModified() ? "true" : "false") << ",\"members\":{";
  bool first = true;
  for (const auto& m : doc.Members()) {
    out << (first ? "" : ",") << Json(std::string(m.name)) << ":";
    // A text is written as a JSON string, a choice as a bare number, with -1 for none.
    if (m.kind == MemberKind::Text)
      out << Json(doc.Text(m.name));
    else
      out << doc.Selection(m.name);
    first = false;
  }
  // The first two braces close the members and the document itself.
  out << "}},\"settings\":{";
  first = true;
  for (const auto& [section, keys] : settings) {
    out << (first ? "" : ",") << Json(section) << ":{";
    // The keys need a flag of their own, because the outer one still tracks the sections.
    bool firstKey = true;
    for (const auto& [key, value] : keys) {
      out << (firstKey ? "" : ",") << Json(key) << ":" << Json(value);
      firstKey = false;
    }
    out << "}";
    first = false;
  }
  out << "},\"pages\":";
  // One inner array for each page; a page on which nothing was drawn stays as "[]", so positions
  // still match page numbers.
  JsonArray(out, session.pages,
            [&](const std::vector<DrawOp>& ops) { JsonArray(out, ops, [&](const DrawOp& op) { out << OpJson(op); }); });
  out << ",\"opened\":";
  JsonArray(out, session.openedWithDesktop, [&](const std::string& t) { out << Json(t); });
  // The last chance to add members to the whole object, under the same comma rule as for a window.
  if (extras.whole) extras.whole(out);
  out << "}\n";
}

}  // namespace fa3
