// The main window's handling of child windows: several windows on one document,
// quitting, arranging and the window list.
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

class Windows : public Desktop {
 protected:
  // A saved annuity file open in two windows; the second one is active.
  std::pair<CChildFrame*, CChildFrame*> TwoWindowsOnAFile() {
    CalcDocument doc(*FindDocumentClass("CFa3Doc"));
    doc.SetText("m_strVolume", "123456");
    path_ = home_.filePath(QStringLiteral("kredit1.anu"));
    EXPECT_FALSE(SaveDocumentFile(path_.toStdString(), doc));
    {
      ModalWatcher startUp;  // the first-start dialog
      frame_ = Start().MainFrame();
    }
    CChildFrame* first = frame_->OpenFile(path_);
    frame_->Command(57648)->trigger();
    CChildFrame* second = frame_->ActiveChild();
    EXPECT_NE(first, second);
    return {first, second};
  }
  static void TypeNotes(CChildFrame* child, const QString& text) {
    auto* notes = qobject_cast<QPlainTextEdit*>(child->View().Control(1015));
    ASSERT_NE(notes, nullptr);
    QTest::keyClicks(notes, text);
  }
  std::string StoredNotes() const {
    CalcDocument stored(*FindDocumentClass("CFa3Doc"));
    EXPECT_FALSE(LoadDocumentFile(path_.toStdString(), stored));
    return stored.Text("m_strNotes");
  }
  // Answers the save question with the button of `answer`.
  static std::function<void(QWidget*)> Answer(QMessageBox::StandardButton answer) {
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
  EXPECT_EQ(first->windowTitle(), QStringLiteral("kredit1.anu:1[*]"));
  EXPECT_EQ(second->windowTitle(), QStringLiteral("kredit1.anu:2[*]"));
  EXPECT_EQ(Field(second, 1004), QStringLiteral("123456"));

  TypeNotes(second, QStringLiteral("Angebot"));
  EXPECT_EQ(Field(first, 1015), QStringLiteral("Angebot"));
  EXPECT_TRUE(first->isWindowModified());
  EXPECT_TRUE(second->isWindowModified());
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
  EXPECT_FALSE(second->close());
  EXPECT_EQ(watcher.titles.size(), 1);
  EXPECT_EQ(frame_->Children().size(), 1);
}

}  // namespace
}  // namespace fa3
