// The credit and leasing forms in the real window: first-run values,
// "Berechnung" and the short report in the print preview.
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressBar>

#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// One row per form: the key FindByKey looks up, then pairs of control id and expected text. Field
// values are compared as strings, so "300.00" would not match "300", and an empty string demands
// an empty field.
struct CreditWindow {
  const char* key;
  std::vector<std::pair<int, const char*>> results;  // after "Berechnung"
};

TEST_F(Desktop, CreditFormsCalculateAndPreviewTheirReport) {
  // The rows hold results of the first-run values, since nothing is typed before the click. In the
  // credit2 row 3510.00 + 300.00 gives the 3810.00 of field 1016, so a change to one figure
  // usually moves others too.
  const CreditWindow windows[] = {
      {"credit1", {{1011, "450.10"}, {1014, "OK!"}}},
      {"credit2", {{1012, "3510.00"}, {1013, "300.00"}, {1016, "3810.00"}, {1017, "18810.00"}, {1011, "522.50"}}},
      {"credit-effective", {{1011, "16.47"}, {1014, "OK!"}, {1012, ""}, {1037, "100"}}},
      {"leasing", {{1012, "56200.00"}, {1011, "8.67"}, {1014, "OK"}, {1037, "0"}}},
  };
  int previewPages = -1;
  // Declared before Start() so that modal windows opening during the start are rejected as well.
  // Rejecting the preview is what lets PrintActive() return.
  ModalWatcher watcher([&](QWidget* modal) {
    if (auto* preview = modal->findChild<QPrintPreviewWidget*>()) previewPages = preview->pageCount();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  CMainFrame& frame = *Start().MainFrame();
  for (const auto& w : windows) {
    CChildFrame* child = frame.OpenNew(*FindByKey(w.key));
    ASSERT_NE(child, nullptr) << w.key;
    EXPECT_EQ(Field(child, 1010), QStringLiteral("Euro")) << w.key;
    QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, 1000)), Qt::LeftButton);
    for (const auto& [id, text] : w.results) EXPECT_EQ(Field(child, id), QString::fromUtf8(text)) << w.key << " " << id;
    // The click must set this flag: the help pane test finds the same forms unmodified right after
    // opening.
    EXPECT_TRUE(child->isWindowModified()) << w.key;

    // Without this reset the page count of the previous form could pass for this one. If no
    // preview opens, the value stays -1 and the check fails.
    previewPages = -1;
    frame.PrintActive(static_cast<int>(PrintMode::Preview));
    EXPECT_EQ(previewPages, 1) << w.key;
  }
}

TEST_F(Desktop, CreditProgressBarStaysInItsRange) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* child = frame.OpenNew(*FindByKey("credit-effective"));
  ASSERT_NE(child, nullptr);
  auto* rate = qobject_cast<QLineEdit*>(Control(child, 1008));
  // Selecting first makes the typed 700 replace the rate already there instead of being inserted
  // into it.
  rate->selectAll();
  QTest::keyClicks(rate, QStringLiteral("700"));
  QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, 1000)), Qt::LeftButton);
  auto* bar = qobject_cast<QProgressBar*>(Control(child, 1037));
  ASSERT_NE(bar, nullptr);
  // The bar ends at 100 here just as in the successful run of the table above, so only the texts
  // of 1012 and 1011 tell that the iteration failed.
  EXPECT_EQ(bar->value(), 100);
  EXPECT_EQ(Field(child, 1012), QStringLiteral("Iterationsproblem!!!"));
  EXPECT_EQ(Field(child, 1011), QStringLiteral("?"));
}

// The offer of the online calculation opens over the form with its "Ja" and "Nein".
TEST_F(Desktop, VariableRateOfferOpensFromTheFirstCreditForm) {
  QStringList buttons;
  ModalWatcher watcher([&](QWidget* modal) {
    for (auto* b : modal->findChildren<QPushButton*>()) buttons << b->text();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* child = frame.OpenNew(*FindByKey("credit1"));
  ASSERT_NE(child, nullptr);
  // Drops the captions gathered from windows that opened during the start, so "Ja" and "Nein"
  // below can only come from the offer.
  buttons.clear();
  QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, 1020)), Qt::LeftButton);
  EXPECT_TRUE(watcher.titles.contains(QStringLiteral("Ratenkredit Typ 1 mit variablem Zins und Tilgung")));
  EXPECT_TRUE(buttons.contains(QStringLiteral("Ja")));
  EXPECT_TRUE(buttons.contains(QStringLiteral("Nein")));
  // 450.10 is also what button 1000 yields for this form, so button 1020 calculates too, and
  // rejecting the offer leaves that result standing.
  EXPECT_EQ(Field(child, 1011), QStringLiteral("450.10"));
}

}  // namespace
}  // namespace fa3
