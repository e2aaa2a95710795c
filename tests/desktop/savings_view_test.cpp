// The savings, insurance and quick tools windows on the offscreen platform.
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include "desktop/help_browser.h"

#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// Drives the savings plan, life insurance, quick tools and converter windows through their real
// controls and compares the text they show with worked figures. Controls are addressed by number:
// Click, Retype and Choose send the input, and Field reads a control's text back. A test that
// opens windows sets up a ModalWatcher before the start, because the start itself can open a modal
// window; the watcher also records titles and texts for later checks. An ASSERT in a helper leaves
// only that helper, so the test goes on after a failed lookup.
void Click(CChildFrame* child, int id) {
  auto* button = qobject_cast<QPushButton*>(child->View().Control(id));
  ASSERT_NE(button, nullptr) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

// Selects the old text first, so the typed keys replace it. The keys arrive one at a time, so a
// window that reacts to typing passes through each shorter text: 200 comes as 2, 20 and 200.
void Retype(CChildFrame* child, int id, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(child->View().Control(id));
  ASSERT_NE(edit, nullptr) << id;
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// As the user's choice: the list shows the entry and reports it.
void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
  // is sent by hand.
  emit box->activated(index);
}

TEST_F(Desktop, SavingsPlanChoicesRecalculateAndTheFileReopens) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* child = frame.OpenNew(*FindByKey("savings"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Field(child, 1005), QStringLiteral("200"));
  Retype(child, 1004, QStringLiteral("1000"));
  Retype(child, 1005, QStringLiteral("0"));
  Retype(child, 1006, QStringLiteral("12"));
  Retype(child, 1007, QStringLiteral("12"));
  auto* crediting = qobject_cast<QComboBox*>(Control(child, 1020));
  ASSERT_NE(crediting, nullptr);
  Choose(crediting, 1);  // the choice calculates
  // 12 % a year credited monthly is 1 % a month: 1000 * 1.01^12 = 1126.83, of which 126.83 is the
  // gain.
  EXPECT_EQ(Field(child, 1065), QStringLiteral("1126.83"));
  EXPECT_EQ(Field(child, 1066), QStringLiteral("126.83"));
  Choose(crediting, 2);
  EXPECT_FALSE(Control(child, 1019)->isEnabled());
  EXPECT_EQ(Field(child, 1065), QStringLiteral("1120.00"));  // 1000 for a year at 12 %
  EXPECT_TRUE(child->isWindowModified());

  const QString path = home_.filePath(QStringLiteral("sparen.fgd"));
  ASSERT_TRUE(child->SaveAs(path));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The bytes are taken now because the second save below goes to the same path and replaces the
  // file.
  const QByteArray bytes = saved.readAll();
  child->close();
  QApplication::processEvents();
  CChildFrame* reopened = frame.OpenFile(path);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->View().Selection(1020), 2);
  ASSERT_TRUE(reopened->SaveAs(path));
  QFile again(path);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  // Equal bytes show that a load followed by a save keeps the whole content, not just the one
  // selection checked above.
  EXPECT_EQ(again.readAll(), bytes);
}

TEST_F(Desktop, LifeInsuranceWarnsWithAStopBoxAndCalculates) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* child = frame.OpenNew(*FindByKey("life"));
  ASSERT_NE(child, nullptr);
  Click(child, 1000);
  EXPECT_EQ(Field(child, 1011), QStringLiteral("10.51"));
  EXPECT_EQ(Field(child, 1012), QStringLiteral("19100.55"));
  EXPECT_EQ(Field(child, 1013), QStringLiteral("171.03"));
  // Counted here so that boxes from the start or the first calculation do not disturb the check.
  const qsizetype before = watcher.texts.size();
  Retype(child, 1006, QStringLiteral("11"));
  Click(child, 1000);
  EXPECT_EQ(watcher.texts.size(), before + 1);
  // value() gives an empty text when no box came, so the comparison fails instead of reading past
  // the end of the list.
  EXPECT_EQ(watcher.texts.value(before).toStdString(),
            "Versicherungslaufzeiten kleiner 12 Jahren sind nicht einkommensteuerfrei!");
  Click(child, 1022);
  EXPECT_EQ(Field(child, 1006), QStringLiteral("12"));
}

TEST_F(Desktop, QuickCalculationDialogsComputeAndStayOpen) {
  CMainFrame* frame = nullptr;
  {
    // This watcher ends with its block. The start's dialogs are thus kept out of the second
    // watcher, whose first title must be that of the quick calculation.
    ModalWatcher startUp;
    frame = Start().MainFrame();
  }
  CChildFrame* child = frame->OpenNew(*FindByKey("tools"));
  ASSERT_NE(child, nullptr);
  QString result, afterSecond;
  // Runs while the click on 1006 further down is still waiting in the modal dialog, so the results
  // are handed out through the captured strings.
  ModalWatcher watcher([&](QWidget* modal) {
    auto* view = modal->findChild<FormView*>();
    if (view) {
      QTest::mouseClick(qobject_cast<QPushButton*>(view->Control(1)), Qt::LeftButton);
      result = QString::fromStdString(view->Text(1012));
      QTest::mouseClick(qobject_cast<QPushButton*>(view->Control(1)), Qt::LeftButton);
      // An empty string stands for a dialog that closed on the second press; it cannot equal the
      // expected figure, so the last check would fail.
      afterSecond = modal->isVisible() ? QString::fromStdString(view->Text(1012)) : QString();
    }
    // Ends the modal dialog; until then the click that opened it does not return.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  Click(child, 1006);
  EXPECT_EQ(watcher.titles.value(0).toStdString(), "Barwert von regelmäßigen Forderungen");
  EXPECT_EQ(result, QStringLiteral("443756.88"));
  EXPECT_EQ(afterSecond, QStringLiteral("443756.88"));
}

TEST_F(Desktop, ConverterPageShowsItsPaneAndEachWindowHasItsOwn) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* first = frame.OpenNew(*FindByKey("converter"));
  CChildFrame* second = frame.OpenNew(*FindByKey("converter"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto* pane = qobject_cast<HelpBrowser*>(Control(first, 1002));
  ASSERT_NE(pane, nullptr);
  EXPECT_NE(pane, Control(second, 1002));
  EXPECT_TRUE(pane->property("fa3Text").toString().endsWith(QStringLiteral("htmlframes/euro.htm")));
  // A conversion in one window leaves the other as it was.
  Retype(first, 1003, QStringLiteral("200"));
  // 200 / 1.95583 = 102.26, while the untouched window keeps 51,13 EUR, the value of 100 DEM.
  EXPECT_EQ(Field(first, 1006), QStringLiteral("102,26 EUR"));
  EXPECT_EQ(Field(second, 1006), QStringLiteral("51,13 EUR"));
  EXPECT_FALSE(first->isWindowModified());
}

// The converter is drawn with the program's own controls: typing and choosing converts at once.
TEST_F(Desktop, TheConverterConvertsAsTheUserTypesAndChooses) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* child = frame.OpenNew(*FindByKey("converter"));
  ASSERT_NE(child, nullptr);
  auto* from = qobject_cast<QComboBox*>(Control(child, 1004));
  auto* to = qobject_cast<QComboBox*>(Control(child, 1005));
  auto* result = qobject_cast<QLineEdit*>(Control(child, 1006));
  ASSERT_TRUE(from && to && result);
  // The 20 currencies of the rate table below plus the euro itself.
  EXPECT_EQ(from->count(), 21);
  EXPECT_EQ(from->currentText(), QStringLiteral("Deutsche Mark (DEM)"));
  EXPECT_EQ(to->currentText(), QStringLiteral("Euro (EUR)"));
  EXPECT_EQ(result->text(), QStringLiteral("51,13 EUR"));
  EXPECT_TRUE(result->isReadOnly());

  Retype(child, 1003, QStringLiteral("1000"));
  Choose(from, 6);  // Französische Franken
  Choose(to, 1);    // Deutsche Mark
  // The way leads through the euro, rounded to three decimals: 1000 / 6.55957 = 152.449 EUR, and
  // 152.449 * 1.95583 = 298.16 DEM.
  EXPECT_EQ(result->text(), QStringLiteral("298,16 DEM"));
  EXPECT_EQ(Field(child, 1007), QStringLiteral("über 152,449 EUR"));
  // The dot groups thousands and the comma is the decimal mark: 1250.50 francs are 190.637 EUR,
  // which gives 372.85 DEM.
  Retype(child, 1003, QStringLiteral("1.250,50"));
  EXPECT_EQ(result->text(), QStringLiteral("372,85 DEM"));
  // Text that is no amount must clear the old result, so that no stale figure stands beside it,
  // and bring up the hint.
  Retype(child, 1003, QStringLiteral("x"));
  EXPECT_EQ(result->text(), QString());
  EXPECT_EQ(Field(child, 1008), QStringLiteral("Bitte einen Betrag eingeben, z. B. 1250,50"));

  auto* rates = qobject_cast<QTableWidget*>(Control(child, 1009));
  ASSERT_NE(rates, nullptr);
  EXPECT_EQ(rates->accessibleName(), QStringLiteral("Feste Umrechnungskurse (1 Euro =)"));
  EXPECT_EQ(rates->horizontalHeaderItem(0)->text(), QStringLiteral("Währung"));
  EXPECT_EQ(rates->item(0, 0)->text(), QStringLiteral("Deutsche Mark"));
  EXPECT_EQ(rates->item(0, 1)->text(), QStringLiteral("1.95583"));
  EXPECT_EQ(rates->rowCount(), 20);
  // The fields and lists are named, and their labels stand by them (a reader's labelled-by).
  for (auto [id, name] : {std::pair{1003, "Betrag"}, {1004, "von"}, {1005, "nach"}, {1006, "Ergebnis"}}) {
    QWidget* control = Control(child, id);
    EXPECT_EQ(control->accessibleName(), QString::fromUtf8(name)) << id;
    bool labelled = false;
    // A label's buddy is what Qt reports to a screen reader as the labelled-by relation; one
    // matching label is enough.
    for (auto* label : child->findChildren<QLabel*>()) labelled = labelled || label->buddy() == control;
    // The result field 1006 is let off: it needs the name but no label of its own.
    EXPECT_TRUE(labelled || id == 1006) << id;
  }
}

TEST_F(Desktop, NewOffersTheSavingsAndToolsCalculators) {
  const QStringList offered = NewChoices();
  // Looks only for these four names, so further entries or another order do not break the test.
  for (const char* name : {"Festgeld", "Lebensversicherung", "Währungsrechner", "Diverse Tools"})
    EXPECT_TRUE(offered.contains(QString::fromUtf8(name))) << name;
}

}  // namespace
}  // namespace fa3
