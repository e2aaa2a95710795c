// The offer comparison in the real window: "Neu" offers it after the
// fourteen, it calculates, prints its report and offers its file type.
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>

#include "app/document_classes.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

TEST_F(Desktop, NewOffersTheComparisonAfterTheFourteen) {
  const QStringList offered = NewChoices();
  ASSERT_EQ(offered.size(), 16);
  EXPECT_EQ(offered.first(), QStringLiteral("Annuitäten- hypothekendarlehen"));
  EXPECT_EQ(offered[13], QStringLiteral("Effektivzinssolver"));
  EXPECT_EQ(offered[14], QStringLiteral("Angebotsvergleich"));
}

TEST_F(Desktop, TheComparisonCalculatesPrintsAndOffersItsFileType) {
  QStringList filters;
  QString openFilter;
  int previewPages = -1;
  const QString pdf = home_.filePath(QStringLiteral("vergleich.pdf"));
  ModalWatcher watcher([&](QWidget* modal) {
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      filters << files->nameFilters();
      openFilter = files->selectedNameFilter();
    }
    if (auto* preview = modal->findChild<QPrintPreviewWidget*>()) previewPages = preview->pageCount();
    if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
      // The user prints into a PDF file.
      print->printer()->setOutputFormat(QPrinter::PdfFormat);
      print->printer()->setOutputFileName(pdf);
      print->done(QDialog::Accepted);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    }
  });
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* child = frame.OpenNew(*FindByKey("compare"));
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->windowTitle().startsWith(QStringLiteral("Angebotsvergleich")));
  const std::pair<int, const char*> firstRun[] = {{1004, "250000"}, {1005, "6.0"},  {1010, "Euro"},
                                                  {1100, "Bank A"}, {1121, "98"},   {1142, "3.9"},
                                                  {1144, "15"},     {1160, ""},     {1162, ""}};
  for (const auto& [id, text] : firstRun) EXPECT_EQ(Field(child, id), QString::fromUtf8(text)) << id;
  // The row labels stand once, beside the first offer.
  EXPECT_TRUE(child->findChildren<QLabel*>().size() > 0);
  int monthlyRateLabels = 0;
  for (QLabel* l : child->findChildren<QLabel*>()) monthlyRateLabels += l->text() == QStringLiteral("Monatsrate");
  EXPECT_EQ(monthlyRateLabels, 1);

  QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, 1000)), Qt::LeftButton);
  const std::pair<int, const char*> results[] = {
      {1105, "1145.83"},   {1125, "1104.17"},           {1145, "1229.17"},   {1146, "148296.27"},
      {1147, "3.97"},      {1149, "30 Jahre 6 Monate"}, {1151, "199071.93"}, {1131, "329612.63"},
      {1152, "günstigstes Angebot"}, {1112, ""},        {1014, "OK"}};
  for (const auto& [id, text] : results) EXPECT_EQ(Field(child, id), QString::fromUtf8(text)) << id;
  EXPECT_TRUE(child->isWindowModified());
  // The mark fits its field (a cut text would be offered as the tooltip).
  EXPECT_TRUE(Control(child, 1152)->toolTip().isEmpty());
  // The follow-up rates at which each offer is the cheapest, and their chart beside the first.
  EXPECT_EQ(Field(child, 1116), QStringLiteral("0.01 – 3.82 %"));
  EXPECT_EQ(Field(child, 1136), QStringLiteral("bei keinem Anschlusszins bis 15 %"));
  EXPECT_EQ(Field(child, 1155), QStringLiteral("1229.17"));
  ASSERT_NE(Control(child, 1031), nullptr);
  EXPECT_TRUE(Control(child, 1031)->isVisible());
  EXPECT_GE(Control(child, 1031)->geometry().top(), Control(child, 1030)->geometry().bottom());
  // The longest text of the runs is read whole in its field.
  auto* runs = qobject_cast<QPlainTextEdit*>(Control(child, 1136));
  ASSERT_NE(runs, nullptr);
  const QRect room = runs->viewport()->rect().adjusted(4, 4, -4, -4);
  EXPECT_LE(runs->fontMetrics().boundingRect(room, Qt::TextWordWrap, runs->toPlainText()).height(), room.height());
  // Every row label is read whole, the longest new ones too.
  for (QLabel* l : child->findChildren<QLabel*>())
    EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
  if (qEnvironmentVariableIsSet("FA3_GRAB")) child->grab().save(qEnvironmentVariable("FA3_GRAB"));
  // A calculator with files carries the calculator menu, saving and the window commands.
  QStringList menus;
  for (QAction* a : frame.menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&Datei", "&Ansicht", "Einstellungen", "&Fenster", "&?"}));

  frame.PrintActive(static_cast<int>(PrintMode::Preview));
  EXPECT_EQ(previewPages, 1);

  // "Kurzbericht drucken": one page into the PDF file.
  QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, 1021)), Qt::LeftButton);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>"), 1)
      << "pages";

  // Open and save dialogs offer the type (the pattern follows the shown text, hidden).
  const QString type = QStringLiteral("Angebotsvergleich Files (*.vgl) (*.vgl)");
  frame.FileOpen();
  EXPECT_TRUE(filters.contains(type)) << filters.join(QLatin1Char('|')).toStdString();
  // The first filter, the one the dialog opens with, shows every calculation file.
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_TRUE(filters.first().startsWith(QStringLiteral("Alle Berechnungen ("))) << filters.first().toStdString();
  EXPECT_EQ(openFilter, QStringLiteral("Alle Berechnungen"));  // as shown, without its patterns
  for (const auto& e : Catalogue())
    if (e.IsBuilt() && e.HasFileType()) {
      const QString pattern = QStringLiteral("*") + QString::fromStdString(e.Extension());
      EXPECT_TRUE(filters.first().contains(pattern + QLatin1Char(' ')) || filters.first().contains(pattern + QLatin1Char(')')))
          << e.key;
    }
  EXPECT_EQ(filters.last(), QStringLiteral("Alle Dateien (*)"));
  filters.clear();
  EXPECT_FALSE(child->SaveAs());
  EXPECT_EQ(filters, QStringList{type});

  // Saved and opened again, the offers come back from the file.
  const QString path = home_.filePath(QStringLiteral("angebote.vgl"));
  ASSERT_TRUE(child->SaveAs(path));
  child->close();
  QApplication::processEvents();
  app_->Store().WriteText("vergleich", "bezeichnung1", "Andere Bank");
  CChildFrame* reopened = frame.OpenFile(path);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Field(reopened, 1100), QStringLiteral("Bank A"));
  EXPECT_EQ(Field(reopened, 1144), QStringLiteral("15"));
  EXPECT_FALSE(reopened->isWindowModified());
}

}  // namespace
}  // namespace fa3
