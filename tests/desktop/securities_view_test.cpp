// The four securities forms in the real window: calculate and print.
#include <QPrintDialog>

#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// Presses "Kurzbericht drucken"; the print dialog is accepted and the page
// goes to the PDF file the dialog offers.
bool PrintsItsReport(CChildFrame* child, int button) {
  // Stays empty when no print dialog appears, which makes the function return false.
  QString written;
  ModalWatcher watcher([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
      // Format and file name are set before the dialog is accepted, because the report is drawn on
      // this printer once the dialog has returned.
      dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
      written = QDir::current().filePath(QStringLiteral("kurzbericht.pdf"));
      dialog->printer()->setOutputFileName(written);
      dialog->done(QDialog::Accepted);
    } else if (auto* other = qobject_cast<QDialog*>(modal)) {
      // Other dialogs are dismissed, since an open one would keep the click below from returning.
      other->reject();
    }
  });
  // Returns only after the modal dialogs are closed, so the file can be measured right afterwards.
  QTest::mouseClick(qobject_cast<QPushButton*>(child->View().Control(button)), Qt::LeftButton);
  return !written.isEmpty() && QFileInfo(written).size() > 0;
}

// Shares the quiet start among the four tests, one for each kind of security; each then works with
// the main window it gets.
class SecuritiesDesktop : public Desktop {
 protected:
  // Starts the program; the first-start dialog is closed.
  CMainFrame& StartQuietly() {
    // Lives only until the function returns, so the tests set up their own watcher for any dialog
    // they open later.
    ModalWatcher startUp;
    return *Start().MainFrame();
  }
};

// The id must belong to a push button of the form; the cast result is used without a check.
void Click(CChildFrame* child, int id) {
  QTest::mouseClick(qobject_cast<QPushButton*>(child->View().Control(id)), Qt::LeftButton);
}

TEST_F(SecuritiesDesktop, StockYieldFillsItsGridAndPrints) {
  CMainFrame& frame = StartQuietly();
  CChildFrame* child = frame.OpenNew(*FindByKey("stocks"));
  ASSERT_NE(child, nullptr);
  auto* grid = qobject_cast<QTableWidget*>(Control(child, 1003));
  ASSERT_NE(grid, nullptr);
  // Eight rows with the header mean seven in the table widget; after the click below it is five
  // and four.
  EXPECT_EQ(grid->rowCount() + 1, 8);  // the header row stands fixed above the table's rows
  Click(child, 1022);  // "Setze Ausgangswerte"
  EXPECT_EQ(Field(child, 1019), QStringLiteral("20.13"));
  EXPECT_EQ(Field(child, 1013), QStringLiteral("Gewinn"));
  EXPECT_EQ(grid->rowCount() + 1, 5);
  // Cell counts the header as row 0, unlike the table widget: row 1 here is the first row of
  // figures, and row 0 holds the column title.
  EXPECT_EQ(child->View().Cell(1003, 1, 1), "42.00");
  EXPECT_EQ(child->View().Cell(1003, 0, 0), "Jahr");
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Jahr"));
  EXPECT_TRUE(child->isWindowModified());
  EXPECT_TRUE(PrintsItsReport(child, 1021));
}

TEST_F(SecuritiesDesktop, BondYieldAndTheZeroBondDialog) {
  CMainFrame& frame = StartQuietly();
  CChildFrame* child = frame.OpenNew(*FindByKey("bonds"));
  ASSERT_NE(child, nullptr);
  Click(child, 1000);
  EXPECT_EQ(Field(child, 1013), QStringLiteral("8.49"));

  QString zeroYield, title;
  // Works inside the modal dialog: button 1 calculates, the result is read, then button 2 closes
  // the dialog so that the click on 1001 can return.
  ModalWatcher watcher([&](QWidget* modal) {
    title = modal->windowTitle();
    if (auto* view = modal->findChild<FormView*>()) {
      QTest::mouseClick(qobject_cast<QPushButton*>(view->Control(1)), Qt::LeftButton);
      zeroYield = QString::fromStdString(view->Text(1007));
      QTest::mouseClick(qobject_cast<QPushButton*>(view->Control(2)), Qt::LeftButton);
    }
  });
  Click(child, 1001);
  EXPECT_EQ(title, QStringLiteral("Null-Kupon Anleihe (Zero Bonds)"));
  EXPECT_EQ(zeroYield, QStringLiteral("7.18"));
  EXPECT_TRUE(PrintsItsReport(child, 1021));
}

TEST_F(SecuritiesDesktop, SavingsBondsChooseTheTypeAndPrint) {
  CMainFrame& frame = StartQuietly();
  CChildFrame* child = frame.OpenNew(*FindByKey("savings-bonds"));
  ASSERT_NE(child, nullptr);
  auto* type = qobject_cast<QComboBox*>(Control(child, 1020));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->currentText(), QStringLiteral("Typ A"));
  Click(child, 1000);
  EXPECT_EQ(Field(child, 1013), QStringLiteral("3.83"));
  EXPECT_EQ(Field(child, 1016), QStringLiteral("232.50"));
  EXPECT_EQ(Field(child, 1011), QStringLiteral("nach 6 Jahren"));
  // Sets the list only; the figures for the second type are read after another click on 1000.
  child->View().SetSelection(1020, 1);
  Click(child, 1000);
  EXPECT_EQ(Field(child, 1013), QStringLiteral("3.31"));
  EXPECT_EQ(Field(child, 1011), QStringLiteral("nach 7 Jahren"));
  EXPECT_TRUE(PrintsItsReport(child, 1021));
}

TEST_F(SecuritiesDesktop, VariableRatesCalculateSaveReopenAndPrint) {
  CMainFrame& frame = StartQuietly();
  CChildFrame* child = frame.OpenNew(*FindByKey("variable"));
  ASSERT_NE(child, nullptr);
  Click(child, 1000);
  EXPECT_EQ(Field(child, 1060), QStringLiteral("2.49"));
  // The second choice changes the result from 2.49 to 2.47, and this is the state that goes into
  // the file.
  child->View().SetSelection(1019, 1);
  Click(child, 1000);
  EXPECT_EQ(Field(child, 1060), QStringLiteral("2.47"));
  const QString path = home_.filePath(QStringLiteral("papier.wbv"));
  ASSERT_TRUE(child->SaveAs(path));
  child->close();
  QApplication::processEvents();
  CChildFrame* reopened = frame.OpenFile(path);
  ASSERT_NE(reopened, nullptr);
  // The text of the second entry shows that the choice came back from the file, and the report is
  // then printed from the reopened window.
  EXPECT_EQ(qobject_cast<QComboBox*>(Control(reopened, 1019))->currentText(), QStringLiteral("Zinsauszahlung"));
  EXPECT_TRUE(PrintsItsReport(reopened, 1021));
}

}  // namespace
}  // namespace fa3
