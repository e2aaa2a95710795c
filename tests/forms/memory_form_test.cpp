#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/document_classes.h"
#include "forms/document.h"
#include "forms/memory_form.h"
#include "forms/settings_store.h"

namespace fa3 {
namespace {

// A window with a cancel button that closes it.
class Dialog : public FormLogic {
 public:
  const FormSpec& Table() const override {
    static const FormSpec table{"dialog", "Dialog", 1, 100, 100, {{2, ControlKind::Button, "Abbrechen", {}, kClosesDialog, {}}}};
    return table;
  }
};

struct Session {
  MemorySettingsStore store;
  CalcDocument doc{*FindDocumentClass("CFADoc14")};
  HeadlessSession session{store, doc};
  std::vector<bool> open;
  std::vector<bool> Opened() {
    open.clear();
    for (const auto& w : session.Windows()) open.push_back(w->IsOpen());
    return open;
  }
};

// Between steps a closed window is gone; an open one, and the first window
// even when closed, stay.
TEST(HeadlessSession, ForgetsTheClosedWindowsAboveTheLastOpenOne) {
  Session s;
  MemoryForm& main = s.session.Open(std::make_unique<Dialog>());
  // The modal windows take no steps here: they stay open when RunModal returns.
  main.RunModal(std::make_unique<Dialog>());
  s.session.Top()->RunModal(std::make_unique<Dialog>());
  s.session.ForgetClosedWindows();
  EXPECT_EQ(s.Opened(), (std::vector<bool>{true, true, true}));
  s.session.Top()->Press(2);
  s.session.ForgetClosedWindows();
  EXPECT_EQ(s.Opened(), (std::vector<bool>{true, true}));
  s.session.Top()->Press(2);
  s.session.Top()->Press(2);
  s.session.ForgetClosedWindows();
  EXPECT_EQ(s.Opened(), (std::vector<bool>{false}));
  EXPECT_EQ(s.session.Top(), nullptr);
}

// A face that shows a bar while a step still runs hears of each move at once,
// and the bar keeps its last position as before.
TEST(HeadlessSession, TellsOfEachMoveOfAProgressBar) {
  Session s;
  MemoryForm& main = s.session.Open(std::make_unique<Dialog>());
  std::vector<std::pair<int, int>> heard;
  s.session.progressed = [&](int id, int position) { heard.emplace_back(id, position); };
  for (int position : {0, 40, 100}) main.SetProgress(7, position);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{7, 0}, {7, 40}, {7, 100}}));
  EXPECT_EQ(main.State(7).progress, 100);
}

}  // namespace
}  // namespace fa3
