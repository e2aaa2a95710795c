// What a user brings to the windows: a screen reader, a small screen, the
// keys of a multiple-document program, typing without calculating.
#include <QAccessible>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "app/document_classes.h"
#include "forms/page_dialogs.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// Checks how usable the windows are: accessible names, Tab order, fit on a small screen, keys for
// switching windows and the question on closing. Each test starts the program twice through
// StartAgain, so that it runs as a later start with an active main window. Dialogs are modal, so
// their checks run in a ModalWatcher callback that collects problems in a list and then closes the
// dialog. The lists are compared with an empty one at the end, which names all problems at once.
class Usability : public Desktop {
 protected:
  CMainFrame& StartAgain() {
    {
      ModalWatcher firstStart;
      Start();
    }
    // The first program must be gone before the second starts; what it stored makes the next start
    // a later one.
    app_.reset();
    ModalWatcher tips;  // a second start shows the tips
    CMainFrame& frame = *Start().MainFrame();
    frame.activateWindow();
    // Key presses go to the focus widget, which exists only once the window is active.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    return frame;
  }
};

// The controls of a window that a screen reader announces without a name,
// or with an access-key mark in it.
QStringList Unnamed(QWidget* root, const QString& where) {
  QStringList out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    // Only numbered form controls count, not the inner widgets Qt builds into them. isVisibleTo
    // leaves out what the form hides, even if the window itself is not on screen.
    if (!w->property("fa3ControlId").isValid() || !w->isVisibleTo(root)) continue;
    // An empty label has nothing to announce.
    if (qobject_cast<QLabel*>(w) && static_cast<QLabel*>(w)->text().isEmpty()) continue;
    // The class name is compared because labels, lists and tables derive from QFrame too, and the
    // cast alone would skip them.
    if (qobject_cast<QFrame*>(w) && QByteArray(w->metaObject()->className()) == "QFrame") continue;  // a box
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    // A control without an accessible interface gets an empty name here and so is reported.
    const QString name = a ? a->text(QAccessible::Name) : QString();
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('&')))
      out << where + QLatin1Char(' ') + w->objectName() + QStringLiteral(" \"") + name + QLatin1Char('"');
  }
  return out;
}

TEST_F(Usability, EveryControlOfEveryFormAndDialogHasAnAccessibleName) {
  CMainFrame& frame = StartAgain();
  QStringList unnamed;
  // Each call below waits in its modal window until this callback has looked through it and
  // rejected it.
  ModalWatcher watcher([&](QWidget* modal) {
    unnamed << Unnamed(modal, modal->windowTitle());
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  frame.ShowTips();
  frame.ShowCurrency();
  frame.ShowAbout();
  frame.ShowOnline();
  frame.ShowWelcome();
  frame.ShowPicture();
  int forms = 0;
  for (const CatalogueEntry& entry : Catalogue()) {
    if (!entry.IsBuilt()) continue;
    CChildFrame* child = frame.OpenNew(entry);
    unnamed << Unnamed(child, QString::fromStdString(std::string(entry.key)));
    ++forms;
  }
  // The loan's secondary windows.
  CChildFrame* loan = frame.OpenNew(*FindByKey("annuity"));
  // These windows are modal as well, so their names are collected by the watcher above.
  for (const int button : {1020, 1022, 1023, 1030})
    QTest::mouseClick(qobject_cast<QPushButton*>(Control(loan, button)), Qt::LeftButton);
  // Guards against an empty pass: with no forms opened, the list of unnamed controls would be
  // empty too.
  EXPECT_GE(forms, 14);
  EXPECT_EQ(unnamed, QStringList());
  // A field is named by its label, without the colon or access key.
  QAccessibleInterface* volume = QAccessible::queryAccessibleInterface(Control(loan, 1004));
  ASSERT_NE(volume, nullptr);
  EXPECT_FALSE(volume->text(QAccessible::Name).isEmpty());
  EXPECT_FALSE(Control(loan, 1002)->accessibleDescription().isEmpty());
}

// Tab walks a form as it is read: each "?" right after its field, a column
// of commands from top to bottom.
TEST_F(Usability, TabWalksAFormInReadingOrder) {
  CMainFrame& frame = StartAgain();
  // Lists the control numbers met along the focus chain, the start included, and skips widgets
  // that Tab does not stop at or that have no number. The chain is a ring, so the inner loop ends
  // as long as one control qualifies.
  auto walk = [&](CChildFrame* child, int from, int steps) {
    std::vector<int> ids;
    QWidget* w = Control(child, from);
    for (int i = 0; i < steps; ++i, w = w->nextInFocusChain()) {
      while (!(w->focusPolicy() & Qt::TabFocus) || !w->property("fa3ControlId").isValid()) w = w->nextInFocusChain();
      ids.push_back(w->property("fa3ControlId").toInt());
    }
    return ids;
  };
  // 1024 is the help button of field 1004, so it comes before the next field, 1005.
  EXPECT_EQ(walk(frame.OpenNew(*FindByKey("annuity")), 1004, 5), (std::vector<int>{1004, 1024, 1005, 1025, 1006}));
  EXPECT_EQ(walk(frame.OpenNew(*FindByKey("solver")), 1020, 6),
            (std::vector<int>{1020, 1000, 1022, 1110, 1111, 1021}));
}

// Where a window cannot show its whole form, it scrolls to the rest.
QString Unreachable(QWidget* window) {
  // Lets pending layout work finish, as the sizes below are otherwise not yet final.
  QApplication::processEvents();
  auto* scroll = window->findChild<QScrollArea*>();
  if (!scroll || !scroll->widget()) return QStringLiteral("no scroll area");
  const QSize form = scroll->widget()->minimumSize(), room = scroll->viewport()->size();
  // The scroll range must cover the part that does not fit: a form 900 wide in a view of 700 needs
  // a maximum of at least 200.
  if (form.width() > room.width() && scroll->horizontalScrollBar()->maximum() < form.width() - room.width())
    return QStringLiteral("cut at the right");
  if (form.height() > room.height() && scroll->verticalScrollBar()->maximum() < form.height() - room.height())
    return QStringLiteral("cut at the bottom");
  // An empty text means that the whole form can be reached.
  return {};
}

// The screen the tests run on is smaller than 1024 x 768: every window opens
// inside it, the calculators inside the main window, and each scrolls where
// its form is larger.
TEST_F(Usability, EveryWindowOpensInsideTheScreenAndScrollsWhereItsFormIsLarger) {
  CMainFrame& frame = StartAgain();
  const QRect screen = frame.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(frame.frameGeometry()))
      << frame.frameGeometry().width() << "x" << frame.frameGeometry().height() << "+" << frame.frameGeometry().x() << "+"
      << frame.frameGeometry().y() << " on " << screen.width() << "x" << screen.height();
  QStringList outside;
  // Modal windows of each kind must lie on the screen; only dialogs that hold a form are also
  // checked for scrolling.
  ModalWatcher watcher([&](QWidget* modal) {
    const QString name = modal->windowTitle() + QStringLiteral(" %1x%2").arg(modal->width()).arg(modal->height());
    if (!screen.contains(modal->frameGeometry())) outside << name;
    if (qobject_cast<QDialog*>(modal) && modal->findChild<FormView*>())
      if (const QString cut = Unreachable(modal); !cut.isEmpty()) outside << name + QLatin1Char(' ') + cut;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  auto* area = frame.findChild<QMdiArea*>();
  ASSERT_NE(area, nullptr);
  for (const CatalogueEntry& entry : Catalogue()) {
    if (!entry.IsBuilt()) continue;
    CChildFrame* child = frame.OpenNew(entry);
    ASSERT_NE(child, nullptr) << entry.key;
    const QString name = QString::fromUtf8(entry.key.data(), static_cast<qsizetype>(entry.key.size()));
    // A child's geometry is relative to the viewport of the MDI area, so it is compared with that
    // rectangle and not with the screen.
    if (!area->viewport()->rect().contains(child->geometry()))
      outside << name + QStringLiteral(" %1x%2").arg(child->width()).arg(child->height());
    if (const QString cut = Unreachable(child); !cut.isEmpty()) outside << name + QLatin1Char(' ') + cut;
    // Closed before the next entry, so each calculator is measured without the earlier ones open.
    child->close();
    QApplication::processEvents();
  }
  // The secondary windows.
  const std::pair<const char*, std::vector<int>> opening[] = {
      {"annuity", {1000, 1020, 1022, 1023, 1030}}, {"credit1", {1020}}, {"bonds", {1001}},
      {"savings", {1030}}, {"solver", {1022}}};
  for (const auto& [key, buttons] : opening) {
    CChildFrame* child = frame.OpenNew(*FindByKey(key));
    for (const int button : buttons) QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, button)), Qt::LeftButton);
    child->close();
    QApplication::processEvents();
  }
  EXPECT_EQ(outside, QStringList());
  // Shows that the secondary windows really opened; otherwise an empty list would prove nothing
  // about them.
  EXPECT_TRUE(watcher.titles.contains(QStringLiteral("Zahlungsverlauf Annuitäten- Hypothekendarlehen")))
      << watcher.titles.join('|').toStdString();
}

TEST_F(Usability, CtrlF4ClosesAndCtrlTabOrCtrlF6MovesToTheNextWindow) {
  CMainFrame& frame = StartAgain();
  ModalWatcher watcher;
  CChildFrame* first = frame.OpenNew(*FindByKey("savings"));
  CChildFrame* second = frame.OpenNew(*FindByKey("life"));
  ASSERT_EQ(frame.ActiveChild(), second);
  // As a user types it: Control held, Tab, Control let go.
  QWidget* focus = QApplication::focusWidget();
  QTest::keyPress(focus, Qt::Key_Control);
  QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
  QTest::keyRelease(focus, Qt::Key_Control);
  QApplication::processEvents();
  // With two windows open, the next after the second is the first again.
  EXPECT_EQ(frame.ActiveChild(), first);
  // The focus widget is asked for anew, because the switch has moved the focus to the other
  // window.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
  EXPECT_EQ(frame.ActiveChild(), second);
  // Becomes null when the window is deleted, so the check below holds for a closed window whether
  // it is deleted or only hidden.
  QPointer<CChildFrame> closing = second;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_TRUE(closing.isNull() || !closing->isVisible());
  EXPECT_EQ(frame.ActiveChild(), first);
}

TEST_F(Usability, TypingWithoutCalculatingAsksOnCloseAndYesSavesWhatTheFormShows) {
  const QString path = home_.filePath(QStringLiteral("getippt.anu"));
  // The file is written before the program starts, so the form opens with a known volume of 100000
  // and no change.
  CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  doc.SetText("m_strVolume", "100000");
  // The call gives a true value on failure, hence ASSERT_FALSE; loading below works the same way.
  ASSERT_FALSE(SaveDocumentFile(path.toStdString(), doc));
  CMainFrame& frame = StartAgain();
  // Set up after the start, so the only window counted below is the question on closing. It is
  // answered with yes; other dialogs are dismissed.
  ModalWatcher watcher([](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal))
      box->button(QMessageBox::Yes)->click();
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
  });
  CChildFrame* loan = frame.OpenFile(path);
  ASSERT_NE(loan, nullptr);
  EXPECT_FALSE(loan->isWindowModified());
  auto* volume = qobject_cast<QLineEdit*>(Control(loan, 1004));
  ASSERT_NE(volume, nullptr);
  volume->selectAll();
  QTest::keyClicks(volume, QStringLiteral("250000"));
  EXPECT_TRUE(loan->isWindowModified());
  loan->close();
  EXPECT_EQ(watcher.titles.size(), 1);
  // Read back from disk: the typed 250000 is stored although the calculate button was never
  // pressed.
  CalcDocument stored(*FindDocumentClass("CFa3Doc"));
  ASSERT_FALSE(LoadDocumentFile(path.toStdString(), stored));
  EXPECT_EQ(stored.Text("m_strVolume"), "250000");
}

}  // namespace
}  // namespace fa3

