// What the windows hand a screen reader beyond names: the calculation read
// out from the status bar, menu items without their key, grids Tab leaves,
// help panes as documents, offers named by their column.
#include <QAccessible>
#include <QLabel>
#include <QStatusBar>

#include "app/document_classes.h"
#include "calc/compare/compare_form.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

class ScreenReader : public Desktop {
 protected:
  CMainFrame& StartOnce() {
    ModalWatcher startUp;
    return *Start().MainFrame();
  }
};

TEST_F(ScreenReader, BerechnungIsReadOutFromTheStatusBar) {
  CMainFrame& frame = StartOnce();
  CChildFrame* loan = frame.OpenNew(*FindByKey("annuity"));
  auto* ready = frame.findChild<QLabel*>(QStringLiteral("readyPane"));
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(frame.statusBar()->accessibleName(), QStringLiteral("Statusleiste"));
  QTest::mouseClick(qobject_cast<QPushButton*>(Control(loan, 1000)), Qt::LeftButton);
  EXPECT_EQ(ready->text(), QStringLiteral("Berechnet: Rate 1510.42, Plausibilität OK"));
  // Another window was not calculated.
  frame.OpenNew(*FindByKey("savings"));
  EXPECT_EQ(ready->text(), QStringLiteral("Bereit"));
}

TEST_F(ScreenReader, WindowsGiveAReaderNamesRolesAndAWayOutOfGrids) {
  CMainFrame& frame = StartOnce();
  CChildFrame* loan = frame.OpenNew(*FindByKey("annuity"));
  // "S&peichern" with Ctrl+S as its key, not in its name.
  QAction* save = frame.Command(57603);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->text(), QStringLiteral("S&peichern"));
  EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(Control(loan, 1024)->accessibleName(), QStringLiteral("Hilfe zu Kreditvolumen"));
  QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(Control(loan, 1002));
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->role(), QAccessible::Document);
  ASSERT_NE(pane->textInterface(), nullptr);
  EXPECT_GT(pane->textInterface()->characterCount(), 0);

  CChildFrame* stocks = frame.OpenNew(*FindByKey("stocks"));
  QTableWidget* grid = stocks->findChild<QTableWidget*>();
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->tabKeyNavigation());
  EXPECT_EQ(grid->accessibleName(), QStringLiteral("Rendite von Aktien"));

  CChildFrame* offers = frame.OpenNew(*FindByKey("compare"));
  using namespace compare_ids;
  EXPECT_EQ(Control(offers, OfferControl(1, kMonthlyRate))->accessibleName(),
            QStringLiteral("Monatsrate, Angebot 2 (Bank B)"));
  // The name follows what the user types as the offer's name.
  auto* name = qobject_cast<QLineEdit*>(Control(offers, OfferControl(1, kName)));
  name->selectAll();
  QTest::keyClicks(name, QStringLiteral("Sparkasse"));
  EXPECT_EQ(Control(offers, OfferControl(1, kTotalCost))->accessibleName(),
            QStringLiteral("Gesamtkosten, Angebot 2 (Sparkasse)"));
}

}  // namespace
}  // namespace fa3
