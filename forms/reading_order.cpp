#include "forms/reading_order.h"

#include <algorithm>
#include <map>

namespace fa3 {
namespace {

// At most this many dialog units between a control and the button beside it.
constexpr int kBesideGap = 8;

bool IsCommand(const ControlSpec& c) { return c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox; }

bool IsOutput(const ControlSpec& c) { return c.kind == ControlKind::Result || c.kind == ControlKind::Static; }

}  // namespace

// The control that `button` stands right beside on its row, if any: the
// nearest one ending left of it whose height holds the whole button.
const ControlSpec* BesideOf(const FormSpec& form, const ControlSpec& button) {
  const ControlSpec* best = nullptr;
  int bestGap = kBesideGap + 1;
  if (button.rect.width == 0) return best;  // a control without a place stands nowhere
  for (const ControlSpec& c : form.controls) {
    if (&c == &button || c.kind == ControlKind::Label || c.rect.width == 0) continue;
    const int gap = button.rect.x - (c.rect.x + c.rect.width);
    const bool sameRow = button.rect.y >= c.rect.y && button.rect.y + button.rect.height <= c.rect.y + c.rect.height;
    if (sameRow && gap >= 0 && gap < bestGap) {
      best = &c;
      bestGap = gap;
    }
  }
  return best;
}

int ColumnOf(const FormSpec& form, const ControlSpec& control) {
  if (form.columnName.empty() || control.rect.width == 0) return -1;
  int left = 0;
  bool mates = false;
  for (const ControlSpec& c : form.controls) {
    if (&c == &control || c.kind != control.kind || c.label != control.label || c.rect.y != control.rect.y ||
        c.rect.x == control.rect.x || c.rect.width == 0)
      continue;
    mates = true;
    if (c.rect.x < control.rect.x) ++left;
  }
  return mates ? left : -1;
}

std::vector<const ControlSpec*> ReadingOrder(const FormSpec& form) {
  std::map<const ControlSpec*, std::vector<const ControlSpec*>> companions;
  std::vector<const ControlSpec*> order;
  for (const ControlSpec& c : form.controls) {
    const ControlSpec* partner = c.kind == ControlKind::Button ? BesideOf(form, c) : nullptr;
    if (partner)
      companions[partner].push_back(&c);
    else
      order.push_back(&c);
  }
  // Runs of commands in one column, top to bottom.
  for (auto run = order.begin(); run != order.end();) {
    auto end = run;
    while (end != order.end() && IsCommand(**end) && (*end)->rect.x == (*run)->rect.x) ++end;
    if (end == run) {
      ++run;
      continue;
    }
    std::stable_sort(run, end, [](const ControlSpec* a, const ControlSpec* b) { return a->rect.y < b->rect.y; });
    run = end;
  }
  // Columns: within a run of fields or of results, the members of columns
  // change places so that each column is read top to bottom, left to right;
  // a control outside the columns keeps its place.
  if (!form.columnName.empty()) {
    auto kindOf = [](const ControlSpec* c) { return IsOutput(*c) ? ControlKind::Result : c->kind; };
    for (auto run = order.begin(); run != order.end();) {
      auto end = run;
      while (end != order.end() && !IsCommand(**end) && kindOf(*end) == kindOf(*run)) ++end;
      if (end == run) {
        ++run;
        continue;
      }
      std::vector<const ControlSpec*> members;
      for (auto it = run; it != end; ++it)
        if (ColumnOf(form, **it) >= 0) members.push_back(*it);
      std::stable_sort(members.begin(), members.end(), [](const ControlSpec* a, const ControlSpec* b) {
        return a->rect.x != b->rect.x ? a->rect.x < b->rect.x : a->rect.y < b->rect.y;
      });
      auto next = members.begin();
      for (auto it = run; it != end; ++it)
        if (ColumnOf(form, **it) >= 0) *it = *next++;
      run = end;
    }
  }
  std::vector<const ControlSpec*> out;
  out.reserve(form.controls.size());
  // A companion may itself have one beside it ("?" next to a button).
  auto put = [&](auto& self, const ControlSpec* c) -> void {
    out.push_back(c);
    for (const ControlSpec* companion : companions[c]) self(self, companion);
  };
  for (const ControlSpec* c : order) put(put, c);
  return out;
}

}  // namespace fa3
