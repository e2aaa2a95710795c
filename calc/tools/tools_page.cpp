// The page of quick calculations: eight buttons, each opening a small dialog.
#include "calc/tools/tools_page.h"

#include <array>
#include <utility>

#include "calc/tools/quick_dialogs.h"

namespace fa3 {
namespace {

using namespace tools_ids;
using K = ControlKind;

// Lays out a page of buttons and opens the matching modal dialog when one is pressed. This table
// ties button ids to dialog numbers and serves twice: MakeSpec creates the buttons from it, and
// OnCommand looks up the pressed id through QuickDialogOfButton. Each number here must be one
// MakeQuickDialog knows, since its result goes to RunModal without a null check.
constexpr std::array<std::pair<int, int>, 8> kButtonDialogs = {{
    {kPerpetualAnnuity, 198},
    {kLimitedAnnuity, 199},
    {kOverdraft, 200},
    {kRentIncrease, 201},
    {kFundYield, 202},
    {kPresentValue, 203},
    {kMonthlyRate, 195},
    {kDailyRate, 197},
}};

FormSpec MakeSpec() {
  FormSpec s{"tools", "Diverse Tools", 156, 400, 200, {}};
  s.controls = {
      {0, K::Label, "Wichtige Hinweise:", {10, 10, 160, 10}, 0, {}},
      {0,
       K::Label,
       "Die hier angebotenen Berechnungen verfügen\nnicht über eine Plausibilitätsprüfung.",
       {10, 25, 170, 20},
       kMultiLine,
       {}},
      {0,
       K::Label,
       "Das Eingabeformat für alle Zahlen ist double. Der Input wird nicht geprüft und formatiert. Gültig: 1000.50 "
       "Ungültig: 1000,50",
       {10, 50, 170, 40},
       kMultiLine,
       {}},
      {0, K::Label, "Kurzberechnungen", {200, 10, 180, 10}, 0, {}},
  };
  // Matched to kButtonDialogs by position alone, so both lists need the same order and length.
  const char* captions[] = {"Rente aus Kapital ewig",      "Rente aus Kapital mit Verzehr", "Kosten Dispositionskredit",
                            "Mietkosten nach Investition", "Rendite Fonds (Aktien)",        "Barwert von Forderungen",
                            "Jahreszins in Monatszins",    "Jahreszins in Tageszins"};
  int y = 25;
  // Buttons stand 20 apart from y = 25; the eighth starts at 165 and ends at 181, within the page
  // height of 200.
  for (size_t k = 0; k < kButtonDialogs.size(); ++k, y += 20)
    s.controls.push_back({kButtonDialogs[k].first, K::Button, captions[k], {200, y, 180, 16}, 0, {}});
  return s;
}

class ToolsPage : public FormLogic {
 public:
  const FormSpec& Table() const override { return ToolsPageSpec(); }
  void OnCommand(Form& form, int id) override {
    // Ids of other controls give 0 and open nothing. A new dialog is made for each press, so it
    // starts with its example values again.
    if (const int dialog = QuickDialogOfButton(id)) form.RunModal(MakeQuickDialog(dialog));
  }
};

}  // namespace

int QuickDialogOfButton(int button) {
  for (const auto& [id, dialog] : kButtonDialogs)
    if (id == button) return dialog;
  return 0;
}

const FormSpec& ToolsPageSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeToolsPage() { return std::make_unique<ToolsPage>(); }

}  // namespace fa3
