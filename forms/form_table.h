#pragma once
#include <string>
#include <vector>

namespace fa3 {

enum class ControlKind {
  Edit,    // editable text field
  Static,  // read-only text without border
  Result,  // read-only text with border
  Button,
  DropList,  // drop-down list
  ListBox,   // list of lines (log)
  CheckBox,
  Grid,
  Progress,
  Browser,  // help or web pane
  Label,    // caption text for another control
  Chart,    // a chart drawn from a Chart description (forms/chart.h)
};

enum ControlFlag : unsigned {
  kRightAligned = 1u << 0,
  kDigitsOnly = 1u << 1,
  kMultiLine = 1u << 2,
  kVScroll = 1u << 3,
  kWantReturn = 1u << 4,
  kDefaultButton = 1u << 5,
  kFlat = 1u << 6,
  kSorted = 1u << 7,
  kTabStops = 1u << 8,
  kReadOnly = 1u << 9,
  kBorder = 1u << 10,
  kClosesDialog = 1u << 11,  // pressing it ends a modal window
  kTypedText = 1u << 12,     // a drop-down list whose text can also be typed
  kAnnounced = 1u << 13,     // a result read out after "Berechnung" (see Announcement)
  // What an editable field holds; each has exactly one of these.
  kAmountInput = 1u << 14,   // money: "180.000" and "5 000" group thousands
  kPercentInput = 1u << 15,  // a rate: "3.500" is 3.5
  kWholeInput = 1u << 16,    // years, months, counts: a fraction is refused
  kTextInput = 1u << 17,     // a name or notes, no number
};

inline constexpr unsigned kInputKinds = kAmountInput | kPercentInput | kWholeInput | kTextInput;

struct DialogRect {
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
};

// One control of a form: the window builds its widget from this, the
// headless form knows the same control, label and kind from it.
struct ControlSpec {
  int id = 0;
  ControlKind kind = ControlKind::Edit;
  std::string label;  // caption of buttons and check boxes, label text otherwise
  DialogRect rect;
  unsigned flags = 0;
  DialogRect labelRect{};  // where the label stands, when it is a separate text
};

struct FormSpec {
  std::string key;            // "annuity", ...
  std::string title;          // window title
  int resource = 0;           // form number
  int width = 0, height = 0;  // dialog units
  std::vector<ControlSpec> controls;
  // Set where like controls stand in columns, one column per offer ("Angebot"):
  // controls that share a label along a row are then told apart by their
  // column ("Monatsrate, Angebot 2 (Bank B)", the bracket the text of the
  // column's topmost field), and a reader goes through them column by column.
  std::string columnName = {};

  const ControlSpec* Find(int id) const {
    for (const auto& c : controls)
      if (c.id == id) return &c;
    return nullptr;
  }
};

}  // namespace fa3
