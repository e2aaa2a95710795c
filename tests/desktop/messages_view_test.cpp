// What a dialog writes into itself stands there in full, in the real widgets.
#include <QScrollBar>

#include "calc/securities/zero_bond_dialog.h"
#include "calc/tools/quick_dialogs.h"
#include "forms/memory_form.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// The whole text is visible: one line fits its field, a block its box.
void ExpectShownInFull(FormView& view, int id) {
  const QString text = QString::fromStdString(view.Text(id));
  // An ASSERT in a helper leaves only the helper, so the caller's loop still goes on to its next
  // case.
  ASSERT_FALSE(text.isEmpty()) << id;
  if (auto* line = qobject_cast<QLineEdit*>(view.Control(id))) {
    EXPECT_EQ(line->text(), text);
    // Six pixels are held back from the width: in a field with 200 pixels of contents the text may
    // take up to 194.
    EXPECT_LE(line->fontMetrics().horizontalAdvance(text), line->contentsRect().width() - 6) << text.toStdString();
  } else if (auto* box = qobject_cast<QPlainTextEdit*>(view.Control(id))) {
    // Lets pending layout work finish, so that the scroll bar's range belongs to the text now in
    // the box.
    QApplication::processEvents();
    EXPECT_EQ(box->toPlainText(), text);
    // A maximum of 0 means there is nothing to scroll to, so no line lies outside the box.
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << text.toStdString();
  } else {
    ADD_FAILURE() << "no text control " << id;
  }
}

TEST_F(Desktop, DialogMessagesAreReadableInFull) {
  MemorySettingsStore store;
  struct Case {
    // A plain function pointer. The lambdas below fit it only as long as they capture nothing.
    std::unique_ptr<FormLogic> (*make)();
    int field;
    const char* typed;
    int shown;
  };
  auto perpetual = [] { return MakeQuickDialog(198); };
  auto overdraft = [] { return MakeQuickDialog(200); };
  auto present = [] { return MakeQuickDialog(203); };
  auto monthly = [] { return MakeQuickDialog(195); };
  const Case cases[] = {
      {MakeZeroBondDlg, zero_bond_ids::kPurchasePrice, "0", zero_bond_ids::kYield},
      {perpetual, quick_ids::kField2, "0", quick_ids::kProblem},
      {overdraft, quick_ids::kField1, "1e308", quick_ids::kProblem},
      {monthly, quick_ids::kField1, "-100", quick_ids::kProblem},
      {present, quick_ids::kFrequency, "wöchentlich", quick_ids::kProblem},
  };
  for (const Case& c : cases) {
    QDialog dialog;
    auto* view = new FormView(c.make(), nullptr, store, &dialog, &dialog);
    // Dialog and view both take the form's base size before anything is measured, because the
    // checks compare text with real pixel widths.
    dialog.resize(view->BaseSize());
    view->resize(view->BaseSize());
    view->Open();
    dialog.show();
    // The frequency is a combo box, and the text goes into its edit line as if typed, without
    // choosing a list entry.
    if (c.field == quick_ids::kFrequency)
      qobject_cast<QComboBox*>(view->Control(c.field))->setEditText(QString::fromUtf8(c.typed));
    else
      view->SetText(c.field, c.typed);
    // Singles out the 1e308 row, since the -100 row shares both ids. It needs a second huge value:
    // a double ends near 1.8e308, so even the sum of the two is out of range.
    if (c.field == quick_ids::kField1 && c.shown == quick_ids::kProblem && QString::fromUtf8(c.typed) == "1e308")
      view->SetText(quick_ids::kField2, "1e308");
    qobject_cast<QPushButton*>(view->Control(1))->click();
    ExpectShownInFull(*view, c.shown);
  }
}

// Two buttons with one long caption: the narrow one cuts it and offers it as
// its tooltip, the wide one shows it whole and needs none.
class TwoButtons : public FormLogic {
 public:
  const FormSpec& Table() const override {
    // Static because Table() hands out a reference, which must stay valid after the call.
    static const FormSpec table{"test",
                                "Test",
                                1,
                                300,
                                60,
                                {{1000, ControlKind::Button, "Sondertilgungen &berücksichtigen", {5, 5, 40, 14}, 0, {}},
                                 {1001, ControlKind::Button, "Sondertilgungen &berücksichtigen", {5, 25, 280, 14}, 0, {}}}};
    return table;
  }
};

TEST_F(Desktop, AButtonCaptionItsButtonCutsIsItsTooltip) {
  MemorySettingsStore store;
  FormView view(std::make_unique<TwoButtons>(), nullptr, store);
  view.resize(view.BaseSize());
  view.Open();
  // The tooltip carries the caption without the "&" that marks the access key.
  EXPECT_EQ(view.Control(1000)->toolTip(), QStringLiteral("Sondertilgungen berücksichtigen"));
  EXPECT_EQ(view.Control(1001)->toolTip(), QString());
  // A new caption is measured again: "Ende" fits the narrow button, so the old tooltip has to go.
  view.SetText(1000, "Ende");
  EXPECT_EQ(view.Control(1000)->toolTip(), QString());
}

}  // namespace
}  // namespace fa3
