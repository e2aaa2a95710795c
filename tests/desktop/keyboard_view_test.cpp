// The keyboard in the real windows: focus on opening, Enter, access keys.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "app/document_classes.h"
#include "forms/page_dialogs.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// Labels that would show a literal "&": a caption with "&" that is neither
// an access key (it has a buddy) nor drawn as rich text.
QStringList LiteralAmpersands(QWidget* root) {
  QStringList out;
  for (QLabel* label : root->findChildren<QLabel*>())
    if (label->isVisible() && label->textFormat() != Qt::RichText && !label->buddy() &&
        label->text().contains(QLatin1Char('&')))
      out << label->text();
  for (QGroupBox* box : root->findChildren<QGroupBox*>())
    if (box->isVisible() && box->title().endsWith(QLatin1Char('&'))) out << box->title();
  return out;
}

class Keyboard : public Desktop {
 protected:
  // A second start: no first-start dialog in the way.
  CMainFrame& StartAgain() {
    {
      ModalWatcher firstStart;
      Start();
    }
    app_.reset();
    CMainFrame* started = nullptr;
    {
      ModalWatcher tips;  // the tips that open at a plain start
      started = Start().MainFrame();
    }
    CMainFrame& frame = *started;
    frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    return frame;
  }
  static QWidget* Focused() { return QApplication::focusWidget(); }
};

// Enter on whatever has the focus in the modal window on top.
void PressEnter(QWidget* modal) {
  QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
  QTest::keyClick(target, Qt::Key_Return);
}

TEST_F(Keyboard, CtrlNEnterEnterCalculatesTheFirstRunLoan) {
  CMainFrame& frame = StartAgain();
  ModalWatcher watcher(PressEnter);
  QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(watcher.titles, QStringList{QStringLiteral("Neu")});
  ASSERT_EQ(frame.Children().size(), 1);
  CChildFrame* child = frame.ActiveChild();
  // The dialog took the window focus with it; the window gets it back (with no
  // window manager, xdotool's windowfocus does this).
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  ASSERT_EQ(Focused(), Control(child, 1004));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(Field(child, 1011), QStringLiteral("1510.42"));
  EXPECT_EQ(Field(child, 1012), QStringLiteral("184426.27"));
  EXPECT_EQ(Field(child, 1013), QStringLiteral("7.01"));
  EXPECT_EQ(watcher.titles.size(), 1);  // no message on the way

  // The keypad's Enter too, from any single-line field.
  child->View().SetText(1007, "20");
  QTest::keyClick(Control(child, 1007), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_NE(Field(child, 1012), QStringLiteral("184426.27"));
}

TEST_F(Keyboard, EnterInTheNotesMakesANewLineAndOnAButtonPressesThatButton) {
  CMainFrame& frame = StartAgain();
  ModalWatcher watcher;
  CChildFrame* child = frame.OpenNew(*FindByKey("annuity"));
  QWidget* notes = Control(child, 1015);
  notes->setFocus();
  QTest::keyClicks(notes, QStringLiteral("Bank A"));
  QTest::keyClick(notes, Qt::Key_Return);
  QTest::keyClicks(notes, QStringLiteral("Bank B"));
  EXPECT_EQ(Field(child, 1015), QStringLiteral("Bank A\nBank B"));
  EXPECT_EQ(Field(child, 1011), QString());  // not calculated

  QWidget* help = Control(child, 1024);  // the "?" of the volume
  help->setFocus();
  QTest::keyClick(help, Qt::Key_Return);
  ASSERT_EQ(watcher.texts.size(), 1);
  EXPECT_TRUE(watcher.texts[0].startsWith(QStringLiteral("Annuitätendarlehen müssen nicht")));
  EXPECT_EQ(Field(child, 1011), QString());
}

TEST_F(Keyboard, EnterInADialogPressesItsDefaultButton) {
  CMainFrame& frame = StartAgain();
  // The currency list has the focus; Enter confirms the choice.
  ModalWatcher chooser([](QWidget* modal) {
    auto* list = modal->findChild<QComboBox*>(QStringLiteral("control1019"));
    if (list && modal->focusWidget() == list) list->setCurrentIndex(list->findText(QStringLiteral("US Dollar")));
    PressEnter(modal);
  });
  frame.ShowCurrency();
  EXPECT_EQ(chooser.titles, QStringList{QStringLiteral("Währung")});
  EXPECT_EQ(ActiveCurrency(app_->Store()), "US Dollar");

  // The loan's statistics window closes with OK.
  CChildFrame* child = frame.OpenNew(*FindByKey("annuity"));
  QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, 1022)), Qt::LeftButton);
  EXPECT_EQ(chooser.titles.value(1), QStringLiteral("Statistik"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Keyboard, EveryWayOfOpeningFocusesTheFirstInput) {
  CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  doc.SetText("m_strVolume", "123456");
  const QString path = home_.filePath(QStringLiteral("Haus.anu"));
  const QString dropped = home_.filePath(QStringLiteral("Garage.anu"));
  ASSERT_FALSE(SaveDocumentFile(path.toStdString(), doc));
  ASSERT_FALSE(SaveDocumentFile(dropped.toStdString(), doc));

  {
    ModalWatcher firstStart;
    Start({path});  // the command line
  }
  CMainFrame& frame = *app_->MainFrame();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  ASSERT_EQ(frame.Children().size(), 1);
  EXPECT_EQ(Focused(), Control(frame.ActiveChild(), 1004));
  EXPECT_EQ(qobject_cast<QLineEdit*>(Focused())->selectedText(), QStringLiteral("123456"));

  ModalWatcher watcher;
  frame.ActiveChild()->close();
  const std::pair<const char*, std::function<CChildFrame*()>> ways[] = {
      {"new", [&] { return frame.OpenNew(*FindByKey("annuity")); }},
      {"file", [&] { return frame.OpenFile(path); }},
      {"recent list",
       [&] {
         QAction* recent = frame.findChild<QAction*>(QStringLiteral("recent1"));
         recent->trigger();
         return frame.ActiveChild();
       }},
      {"drop",
       [&] {
         QMimeData mime;
         mime.setUrls({QUrl::fromLocalFile(dropped)});
         frame.OpenDropped(mime);
         return frame.ActiveChild();
       }},
  };
  for (const auto& [way, open] : ways) {
    CChildFrame* child = open();
    ASSERT_NE(child, nullptr) << way;
    EXPECT_EQ(Focused(), Control(child, 1004)) << way;
    // Typing replaces the figure rather than going in front of it.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(Focused())->hasSelectedText()) << way;
    child->close();
    QApplication::processEvents();
  }
}

TEST_F(Keyboard, ActivatingAChildAgainGivesTheFocusBackToItsControl) {
  CMainFrame& frame = StartAgain();
  ModalWatcher watcher;
  CChildFrame* first = frame.OpenNew(*FindByKey("annuity"));
  Control(first, 1007)->setFocus();
  CChildFrame* second = frame.OpenNew(*FindByKey("annuity"));
  EXPECT_EQ(Focused(), Control(second, 1004));
  frame.Area()->setActiveSubWindow(first);
  EXPECT_EQ(Focused(), Control(first, 1007));
  frame.Area()->activateNextSubWindow();
  EXPECT_EQ(Focused(), Control(second, 1004));
}

// A form of our own with every kind of caption.
class CaptionsForm : public FormLogic {
 public:
  const FormSpec& Table() const override {
    using K = ControlKind;
    static const FormSpec table{"captions",
                                "Beschriftungen",
                                0,
                                200,
                                120,
                                {
                                    {0, K::Label, "&Betrag", {5, 5, 40, 10}, 0, {}},
                                    {10, K::Edit, "", {50, 5, 60, 12}, 0, {}},
                                    {11, K::Edit, "Z&ins", {50, 20, 60, 12}, 0, {5, 20, 40, 10}},
                                    {12, K::Progress, "&Fortschritt", {50, 35, 60, 12}, 0, {5, 35, 40, 10}},
                                    {13, K::Result, "Ra&te", {50, 50, 60, 12}, 0, {5, 50, 40, 10}},
                                    {0, K::Label, "Zins && Tilgung", {5, 65, 60, 10}, 0, {}},
                                    {14, K::CheckBox, "&Sondertilgung", {70, 65, 80, 10}, 0, {}},
                                    {15, K::Button, "&Rechnen", {140, 5, 50, 14}, kDefaultButton, {}},
                                    {16, K::Button, "A && B", {140, 25, 50, 14}, 0, {}},
                                    {0, K::Label, "&Ende", {5, 100, 40, 10}, 0, {}},
                                }};
    return table;
  }
  void OnCommand(Form&, int id) override { pressed.push_back(id); }
  std::vector<int> pressed;
};

TEST_F(Keyboard, AltWithTheUnderlinedLetterMovesToTheLabelsControlOrPressesTheButton) {
  MemorySettingsStore store;
  auto logic = std::make_unique<CaptionsForm>();
  CaptionsForm& form = *logic;
  FormView view(std::move(logic), nullptr, store);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  view.Open();
  EXPECT_EQ(Focused(), view.Control(10));  // the first input

  const std::pair<Qt::Key, int> moves[] = {
      {Qt::Key_I, 11},  // a field's own label
      {Qt::Key_B, 10},  // a caption control: the next control in tab order
      {Qt::Key_F, 13},  // past a control that takes no focus, to the next one
      {Qt::Key_T, 13},
  };
  for (const auto& [key, id] : moves) {
    QTest::keyClick(&view, key, Qt::AltModifier);
    EXPECT_EQ(Focused(), view.Control(id)) << id;
  }
  QTest::keyClick(&view, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.IsChecked(14); }));
  QTest::keyClick(&view, Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.pressed.empty(); }));
  EXPECT_EQ(form.pressed, std::vector<int>{15});

  // "&&" is one "&"; a caption with nothing after it still shows no "&" of its own.
  EXPECT_EQ(LiteralAmpersands(&view), QStringList());
  QLabel* end = nullptr;
  for (QLabel* l : view.findChildren<QLabel*>())
    if (l->text().contains(QStringLiteral("nde"))) end = l;
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->textFormat(), Qt::RichText);
  EXPECT_EQ(end->text(), QStringLiteral("<u>E</u>nde"));
  EXPECT_EQ(view.Text(16), "A && B");  // the logic reads captions as written
}

TEST_F(Keyboard, NoVisibleCaptionShowsASingleAmpersand) {
  CMainFrame& frame = StartAgain();
  QStringList seen, literal;
  QWidget* newBuddy = nullptr;
  QListWidget* newList = nullptr;
  ModalWatcher watcher([&](QWidget* modal) {
    seen << modal->windowTitle();
    literal << LiteralAmpersands(modal);
    for (QLabel* l : modal->findChildren<QLabel*>())
      if (l->text() == QStringLiteral("&Neue Berechnung:")) {
        newBuddy = l->buddy();
        newList = modal->findChild<QListWidget*>();
      }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  frame.FileNew();
  frame.ShowTips();
  frame.ShowCurrency();
  frame.ShowAbout();
  frame.ShowOnline();
  frame.ShowWelcome();
  frame.ShowPicture();
  for (const CatalogueEntry& entry : Catalogue()) {
    if (!entry.IsBuilt()) continue;
    CChildFrame* child = frame.OpenNew(entry);
    literal << LiteralAmpersands(child);
  }
  // The loan's own windows.
  CChildFrame* loan = frame.OpenNew(*FindByKey("annuity"));
  for (const int button : {1020, 1022, 1023, 1030})
    QTest::mouseClick(qobject_cast<QPushButton*>(Control(loan, button)), Qt::LeftButton);
  literal << LiteralAmpersands(&frame);
  EXPECT_GE(seen.size(), 11);
  EXPECT_EQ(literal, QStringList());
  // The "Neu" dialog's caption moves to its list.
  ASSERT_NE(newList, nullptr);
  EXPECT_EQ(newBuddy, newList);
}

}  // namespace
}  // namespace fa3
