// The financing plan in the real window: "Neu" offers it after the offer
// comparison, it calculates, and a saved plan reopens and saves byte for byte.
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include "app/document_classes.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// A file that can't be opened gives the same empty array as an empty file. Two failed reads would
// therefore compare equal, so a caller has to check one result for emptiness before comparing.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(Desktop, NewOffersThePlanAfterTheComparison) {
  const QStringList offered = NewChoices();
  // The size is asserted rather than expected because last() must not be called on an empty list.
  ASSERT_EQ(offered.size(), 16);
  EXPECT_EQ(offered.last(), QStringLiteral("Finanzierungsplan"));
}

TEST_F(Desktop, ThePlanCalculatesAndASavedPlanReopensByteForByte) {
  ModalWatcher watcher;  // the first start's note is closed
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* child = frame.OpenNew(*FindByKey("plan"));
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->windowTitle().startsWith(QStringLiteral("Finanzierungsplan")));
  auto* kind = qobject_cast<QComboBox*>(Control(child, 1131));
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->currentText(), QStringLiteral("Volltilgerdarlehen"));

  QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, 1000)), Qt::LeftButton);
  const std::pair<int, const char*> results[] = {{1008, "360000.00"}, {1009, "360000.00"}, {1011, "238829.68"},
                                                 {1012, "3.81"},      {1115, "1213.33"},   {1145, "492.84"},
                                                 {1148, "750.00"},    {1014, "OK"}};
  for (const auto& [id, text] : results) EXPECT_EQ(Field(child, id), QString::fromUtf8(text)) << id;

  const QString path = home_.filePath(QStringLiteral("haus.fpl"));
  ASSERT_TRUE(child->SaveAs(path));
  // After the close, child is not used again. The pending events run first, so the file is opened
  // with the old window's closing dealt with.
  child->close();
  QApplication::processEvents();
  const QByteArray saved = Bytes(path);
  ASSERT_FALSE(saved.isEmpty());
  CChildFrame* reopened = frame.OpenFile(path);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Field(reopened, 1130), QStringLiteral("Förderkredit"));
  EXPECT_EQ(qobject_cast<QComboBox*>(Control(reopened, 1131))->currentText(), QStringLiteral("Volltilgerdarlehen"));
  // The second save goes to another name, and the first file's bytes were read before the
  // reopening. Equal bytes then show that loading and saving neither drops nor adds anything,
  // without the test having to know the file's layout.
  const QString again = home_.filePath(QStringLiteral("wieder.fpl"));
  ASSERT_TRUE(reopened->SaveAs(again));
  EXPECT_EQ(Bytes(again), saved);
}

}  // namespace
}  // namespace fa3
