// The main window's handling of child windows: several windows on one document,
// quitting, arranging and the window list.
#include "app/document_classes.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// The tests share path_ and frame_, which are set only by TwoWindowsOnAFile; Started just returns
// the frame. The frame comes from the program held in app_, so frame_ must not be used after app_
// is reset until the helper has run again.
class Windows : public Desktop {
 protected:
  // Starts with the first-start dialog closed, before a test's own watcher answers.
  CMainFrame* Started() {
    // The return value is computed while this watcher still lives, so it answers the first-start
    // dialog and is gone before the caller makes its own. Two live watchers would both act on the
    // same modal window.
    ModalWatcher startUp;
    return Start().MainFrame();
  }
  // A saved annuity file open in two windows; the second one is active.
  std::pair<CChildFrame*, CChildFrame*> TwoWindowsOnAFile() {
    // The file is written anew on each call, with a volume but no notes, so a test that calls this
    // repeatedly starts from empty notes each time.
    CalcDocument doc(*FindDocumentClass("CFa3Doc"));
    doc.SetText("m_strVolume", "123456");
    path_ = home_.filePath(QStringLiteral("kredit1.anu"));
    EXPECT_FALSE(SaveDocumentFile(path_.toStdString(), doc));
    frame_ = Started();
    CChildFrame* first = frame_->OpenFile(path_);
    // This command opens another window on the active document and makes it the active one, which
    // is why ActiveChild then yields the second window.
    frame_->Command(57648)->trigger();
    CChildFrame* second = frame_->ActiveChild();
    EXPECT_NE(first, second);
    return {first, second};
  }
  // The text goes in as key strokes, so the edit takes the same path as a user's typing. The
  // return type has to be void for ASSERT_NE, which ends only this helper and not the calling
  // test.
  static void TypeNotes(CChildFrame* child, const QString& text) {
    auto* notes = qobject_cast<QPlainTextEdit*>(child->View().Control(1015));
    ASSERT_NE(notes, nullptr);
    QTest::keyClicks(notes, text);
  }
  // Loads the file into a new document, so the result is what was really saved and not what an
  // open window shows.
  std::string StoredNotes() const {
    CalcDocument stored(*FindDocumentClass("CFa3Doc"));
    EXPECT_FALSE(LoadDocumentFile(path_.toStdString(), stored));
    return stored.Text("m_strNotes");
  }
  // Answers the save question with the button of `answer`.
  static std::function<void(QWidget*)> Answer(QMessageBox::StandardButton answer) {
    // The answer is captured by value because the returned function outlives this call. The box
    // must offer that button, since button() returns null otherwise. Other modal windows stay
    // open, so the first-start dialog has to be closed beforehand through Started.
    return [answer](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(answer)->click();
    };
  }

  QString path_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(Windows, TwoWindowsOnOneDocumentShowTheSameNotesAndMark) {
  auto [first, second] = TwoWindowsOnAFile();
  ModalWatcher watcher;
  // Qt keeps the [*] placeholder in windowTitle() whether or not the mark is shown, so the mark
  // itself is checked through isWindowModified().
  EXPECT_EQ(first->windowTitle(), QStringLiteral("kredit1.anu:1[*]"));
  EXPECT_EQ(second->windowTitle(), QStringLiteral("kredit1.anu:2[*]"));
  EXPECT_EQ(Field(second, 1004), QStringLiteral("123456"));

  TypeNotes(second, QStringLiteral("Angebot"));
  EXPECT_EQ(Field(first, 1015), QStringLiteral("Angebot"));
  EXPECT_TRUE(first->isWindowModified());
  EXPECT_TRUE(second->isWindowModified());
  // Moves the cursor behind the text that arrived from the other window, so that " B" is appended
  // and not inserted before it.
  QTest::keyClick(first->View().Control(1015), Qt::Key_End, Qt::ControlModifier);
  TypeNotes(first, QStringLiteral(" B"));
  EXPECT_EQ(Field(second, 1015), QStringLiteral("Angebot B"));

  // Closing one of two windows asks nothing; the other keeps the mark and loses its number.
  second->close();
  QApplication::processEvents();
  EXPECT_TRUE(watcher.titles.isEmpty());
  ASSERT_EQ(frame_->Children().size(), 1);
  EXPECT_EQ(first->windowTitle(), QStringLiteral("kredit1.anu[*]"));
  EXPECT_TRUE(first->isWindowModified());
}

TEST_F(Windows, QuittingWithTwoWindowsOnAModifiedDocumentAsksOnce) {
  struct Case {
    QMessageBox::StandardButton answer;
    bool quits;
    const char* stored;
  };
  // Cancel leaves both windows open and the file without notes, No quits without saving, and Yes
  // quits with the notes stored.
  for (const Case& c : {Case{QMessageBox::Cancel, false, ""}, Case{QMessageBox::No, true, ""},
                        Case{QMessageBox::Yes, true, "Angebot"}}) {
    auto [first, second] = TwoWindowsOnAFile();
    TypeNotes(second, QStringLiteral("Angebot"));
    ModalWatcher watcher(Answer(c.answer));
    EXPECT_EQ(frame_->close(), c.quits) << c.answer;
    QApplication::processEvents();
    EXPECT_EQ(watcher.titles.size(), 1) << c.answer;
    EXPECT_EQ(frame_->Children().size(), c.quits ? 0 : 2) << c.answer;
    EXPECT_EQ(StoredNotes(), c.stored) << c.answer;
    // Start builds the new program before it lets go of the old one, so without this reset two
    // would exist at once on the next pass.
    app_.reset();
  }
}

TEST_F(Windows, ClosingTheLastWindowOfADocumentAsksAndCancelKeepsIt) {
  auto [first, second] = TwoWindowsOnAFile();
  TypeNotes(first, QStringLiteral("Angebot"));
  ModalWatcher watcher(Answer(QMessageBox::Cancel));
  first->close();
  QApplication::processEvents();
  EXPECT_TRUE(watcher.titles.isEmpty());
  // The first close asked nothing because this window still showed the document. Now the question
  // comes, and Cancel makes close() return false.
  EXPECT_FALSE(second->close());
  EXPECT_EQ(watcher.titles.size(), 1);
  EXPECT_EQ(frame_->Children().size(), 1);
}

TEST_F(Windows, OverlappingKeepsEveryWindowAtItsFormsSize) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  frame.resize(1400, 900);
  QList<CChildFrame*> children;
  for (const char* key : {"annuity", "solver", "annuity"}) children << frame.OpenNew(*FindByKey(key));
  frame.Command(57650)->trigger();
  // Starting at -1 lets the first window stand at 0, while each later one must lie further right
  // and further down than the one before.
  QPoint last(-1, -1);
  for (CChildFrame* c : children) {
    EXPECT_EQ(c->size(), c->sizeHint()) << c->windowTitle().toStdString();
    EXPECT_GE(c->widget()->width(), c->View().BaseSize().width());
    EXPECT_GE(c->widget()->height(), c->View().BaseSize().height());
    EXPECT_GT(c->x(), last.x());
    EXPECT_GT(c->y(), last.y());
    last = c->pos();
  }
}

TEST_F(Windows, AWindowOpensInsideTheAreaAndItsFormScrollsWhereItIsLarger) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  frame.resize(500, 400);
  CChildFrame* child = frame.OpenNew(*FindByKey("annuity"));
  const QRect room = frame.Area()->viewport()->rect();
  EXPECT_TRUE(room.contains(child->geometry())) << child->x() << "," << child->y();
  // boundedTo takes the smaller width and the smaller height separately: a hint of 700 by 300 in a
  // room of 480 by 350 would give 480 by 300.
  EXPECT_EQ(child->size(), child->sizeHint().boundedTo(room.size()));
  EXPECT_EQ(child->View().size(), child->View().BaseSize());  // scrolled, not squeezed
}

TEST_F(Windows, TheWindowMenuListsTheOpenWindowsWithTheActiveOneChecked) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* first = frame.OpenNew(*FindByKey("annuity"));
  frame.Command(57648)->trigger();
  CChildFrame* third = frame.OpenNew(*FindByKey("annuity"));
  QMenu* menu = qobject_cast<QMenu*>(frame.Command(57648)->parent());
  ASSERT_NE(menu, nullptr);
  // The menu is never really shown here, so the signal that brings its list up to date is emitted
  // by hand. Checked entries get "x " in front, others two blanks.
  auto entries = [&] {
    QStringList out;
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
      if (a->objectName().startsWith(QStringLiteral("window"))) out << (a->isChecked() ? "x " : "  ") + a->text();
    return out;
  };
  const QString loan = QStringLiteral("Berechnung Annuitäten- Hypothekendarlehen");
  // The digit after the name numbers the document and the one after the colon its window. The
  // third window is alone on the second document, so it ends in a plain 2.
  EXPECT_EQ(entries(), (QStringList{"  &1 " + loan + "1:1", "  &2 " + loan + "1:2", "x &3 " + loan + "2"}));
  menu->findChild<QAction*>(QStringLiteral("window1"))->trigger();
  EXPECT_EQ(frame.ActiveChild(), first);
  EXPECT_EQ(entries().value(0), "x &1 " + loan + "1:1");
  EXPECT_EQ(entries().size(), 3);  // listed once, however often the menu opens
  third->close();
  QApplication::processEvents();
  EXPECT_EQ(entries().size(), 2);
}

TEST_F(Windows, ADropDownListIsOneLineHighWhenClosed) {
  CMainFrame* frame = Started();
  QRect list, table;
  QList<QRect> buttons;
  QString shown;
  int visibleItems = 0;
  // The geometry is copied while the dialog is open, because the checks run after it has closed.
  // If no dialog with this list appears, the rectangle stays null and the ASSERT below stops the
  // test.
  ModalWatcher watcher([&](QWidget* modal) {
    auto* view = modal->findChild<FormView*>();
    auto* box = modal->findChild<QComboBox*>(QStringLiteral("control1019"));
    if (view && box) {
      list = box->geometry();
      table = view->ToPixels(view->Table().Find(1019)->rect);
      shown = box->currentText();
      visibleItems = box->maxVisibleItems();
      for (auto* b : modal->findChildren<QPushButton*>()) buttons << b->geometry();
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  frame->ShowCurrency();
  ASSERT_FALSE(list.isNull());
  EXPECT_EQ(shown, QStringLiteral("Euro"));
  EXPECT_LT(list.height(), table.height() / 2);
  EXPECT_GE(list.height(), QFontMetrics(QApplication::font()).height());
  EXPECT_GT(visibleItems, 1);
  for (const QRect& b : buttons) EXPECT_FALSE(b.intersects(list));
}

TEST_F(Windows, TheMainTitleNamesTheActiveDocumentOnce) {
  CMainFrame& frame = *Started();
  ModalWatcher watcher(Answer(QMessageBox::No));
  CChildFrame* child = frame.OpenNew(*FindByKey("annuity"));
  const QString expected = QString::fromUtf8(kMainTitle) + QStringLiteral(" - ") + child->DocTitle();
  EXPECT_EQ(frame.windowTitle(), expected);
  // Qt itself adds a maximized child's title to that of its main window, which would name the
  // document twice.
  child->showMaximized();
  QApplication::processEvents();
  EXPECT_EQ(frame.windowTitle(), expected);
  // This modifies the document, so the close below raises the save question, which the watcher
  // answers with No.
  TypeNotes(child, QStringLiteral("x"));
  EXPECT_EQ(frame.windowTitle(), expected);
  child->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(frame.windowTitle(), expected);
  child->close();
  QApplication::processEvents();
  EXPECT_EQ(frame.windowTitle(), QString::fromUtf8(kMainTitle));
}

}  // namespace
}  // namespace fa3
