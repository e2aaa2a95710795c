// German numbers in the real window: a digits-only field takes "5.000,00" as
// 5000 and refuses a fraction visibly; the German display shows the figures
// of a result as "1.510,42" while the form and its file keep "1510.42".
#include <QLabel>
#include <QTableWidget>

#include "app/calc_file.h"
#include "common/atomic_file.h"
#include "forms/shared_settings.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

QString StatusText(CMainFrame& frame) {
  auto* ready = frame.findChild<QLabel*>(QStringLiteral("readyPane"));
  return ready ? ready->text() : QString();
}

void TypeInto(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClicks(field, text);
}

TEST_F(Desktop, DigitsOnlyFieldsTakeGermanNumbersAndRefuseFractions) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* annuity = frame.OpenNew(*FindByKey("annuity"));
  ASSERT_NE(annuity, nullptr);
  auto* term = qobject_cast<QLineEdit*>(Control(annuity, 1007));
  ASSERT_NE(term, nullptr);

  // Typed key by key: the separators stay, the value is what was typed.
  TypeInto(term, QStringLiteral("1.0"));
  EXPECT_EQ(term->text(), QStringLiteral("1.0"));
  TypeInto(term, QStringLiteral("20"));
  EXPECT_EQ(term->text(), QStringLiteral("20"));
  // A fraction is refused: the field keeps "20," and the status bar says why.
  QTest::keyClicks(term, QStringLiteral(",5"));
  EXPECT_EQ(term->text(), QStringLiteral("20,"));
  EXPECT_TRUE(StatusText(frame).contains(QStringLiteral("nur ganze Zahlen"))) << StatusText(frame).toStdString();
  QTest::mouseClick(qobject_cast<QPushButton*>(Control(annuity, 1000)), Qt::LeftButton);
  EXPECT_EQ(Field(annuity, 1014), QStringLiteral("OK"));

  // An amount given in whole units: "5.000,00" is 5000, pasted or typed.
  for (const auto& entry : Catalogue()) {
    if (!entry.IsBuilt()) continue;
    CChildFrame* window = frame.OpenNew(entry);
    if (!window) continue;
    for (const ControlSpec& c : window->View().Table().controls) {
      if (!(c.flags & kDigitsOnly) || !(c.flags & kAmountInput)) continue;
      auto* field = qobject_cast<QLineEdit*>(Control(window, c.id));
      ASSERT_NE(field, nullptr);
      TypeInto(field, QStringLiteral("5.000,00"));
      EXPECT_EQ(field->text(), QStringLiteral("5.000,00")) << entry.key << " " << c.id;
      field->selectAll();
      field->insert(QStringLiteral("1.500,50"));  // as a paste: one edit
      EXPECT_EQ(field->text(), QStringLiteral("5.000,00")) << entry.key << " " << c.id;
    }
  }
}

TEST_F(Desktop, GermanDisplayShowsFiguresTheGermanWayAndSavesAsBefore) {
  ModalWatcher watcher;
  CFa3App& app = Start();
  CMainFrame& frame = *app.MainFrame();
  const auto saved = [&](bool german) {
    app.Store().WriteWhole(kDisplaySection, kGermanFiguresKey, german ? 1 : 0);
    CChildFrame* child = frame.OpenNew(*FindByKey("annuity"));
    EXPECT_NE(child, nullptr);
    QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, 1000)), Qt::LeftButton);
    const QString shown = qobject_cast<QLineEdit*>(Control(child, 1011))->text() + " " +
                          qobject_cast<QLineEdit*>(Control(child, 1012))->text() + " " +
                          qobject_cast<QLineEdit*>(Control(child, 1013))->text();
    // The form reads what it wrote, whatever is shown.
    EXPECT_EQ(Field(child, 1011), QStringLiteral("1510.42"));
    const QString path = QDir::current().filePath(german ? QStringLiteral("de.anu") : QStringLiteral("plain.anu"));
    child->View().BeforeSave();
    EXPECT_FALSE(SaveDocumentFile(path.toStdString(), *child->View().Document(), &child->View().Table()));
    return std::pair{shown.simplified(), *ReadWholeFile(path.toStdString())};
  };
  const auto [plainShown, plainFile] = saved(false);
  const auto [germanShown, germanFile] = saved(true);
  EXPECT_EQ(plainShown, QStringLiteral("1510.42 184426.27 7.01"));
  EXPECT_EQ(germanShown, QStringLiteral("1.510,42 184.426,27 7,01"));
  EXPECT_EQ(germanFile, plainFile);
}

}  // namespace
}  // namespace fa3
