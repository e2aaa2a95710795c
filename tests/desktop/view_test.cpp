// The desktop program's real windows on the offscreen platform.
#include <QCheckBox>

#include "app/document_classes.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// Follows one loan through its whole life, and each stage builds on the one before. The modified
// mark is the thread: off after opening, on after typing, off after saving and after reopening, on
// again once notes are typed.
TEST_F(Desktop, AnnuityCalculatorCalculatesSavesAndReopens) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  EXPECT_TRUE(frame.Children().isEmpty());
  CChildFrame* child = frame.OpenNew(*FindByKey("annuity"));
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->windowTitle().startsWith(QStringLiteral("Berechnung Annuitäten- Hypothekendarlehen1")));

  const std::pair<int, const char*> firstRun[] = {{1004, "250000"}, {1005, "90.0"},      {1006, "5.25"}, {1007, "10"},
                                                  {1008, "2.0"},    {1009, "monatlich"}, {1010, "Euro"}};
  for (const auto& [id, text] : firstRun) EXPECT_EQ(Field(child, id), QString::fromUtf8(text)) << id;
  EXPECT_FALSE(child->isWindowModified());

  auto* volume = qobject_cast<QLineEdit*>(Control(child, 1004));
  ASSERT_NE(volume, nullptr);
  // Selecting first makes the keys replace the old text. Both fields end with the text they had at
  // opening, 250000 and 10, and still the window must count as modified: the edit itself sets the
  // mark, not a difference in value. The results below are therefore those of the first-run
  // figures.
  volume->selectAll();
  QTest::keyClicks(volume, QStringLiteral("250000"));
  auto* term = qobject_cast<QLineEdit*>(Control(child, 1007));
  term->selectAll();
  QTest::keyClicks(term, QStringLiteral("1x0"));  // digits only
  EXPECT_EQ(term->text(), QStringLiteral("10"));
  EXPECT_TRUE(child->isWindowModified());  // typed inputs are a change to keep

  QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, 1000)), Qt::LeftButton);
  EXPECT_EQ(Field(child, 1011), QStringLiteral("1510.42"));
  EXPECT_EQ(Field(child, 1012), QStringLiteral("184426.27"));
  EXPECT_EQ(Field(child, 1013), QStringLiteral("7.01"));
  EXPECT_EQ(Field(child, 1014), QStringLiteral("OK"));
  EXPECT_TRUE(child->isWindowModified());

  const QString path = home_.filePath(QStringLiteral("kredit.anu"));
  ASSERT_TRUE(child->SaveAs(path));
  EXPECT_FALSE(child->isWindowModified());
  // The "[*]" is Qt's placeholder for the modified marker. windowTitle() returns it unreplaced, so
  // it belongs to the expected text whether or not the document is modified.
  EXPECT_EQ(child->windowTitle(), QStringLiteral("kredit.anu[*]"));
  // The newest file stands at index 0 with its absolute path. value(0) gives an empty string on an
  // empty list, so a missing entry fails the comparison instead of breaking the access.
  EXPECT_EQ(frame.RecentFiles().value(0), QFileInfo(path).absoluteFilePath());
  child->close();
  // Runs what the close has posted, so that the window is gone from the frame's list before it is
  // checked.
  QApplication::processEvents();
  EXPECT_TRUE(frame.Children().isEmpty());

  // Another volume in the store must not win over the file's.
  app_->Store().WriteText("annudat", "kreditbetrag", "99");
  CChildFrame* reopened = frame.OpenFile(path);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Field(reopened, 1004), QStringLiteral("250000"));
  EXPECT_EQ(Field(reopened, 1010), QStringLiteral("Euro"));
  EXPECT_FALSE(reopened->isWindowModified());

  // Notes alone mark the document modified, and closing then asks.
  auto* notes = qobject_cast<QPlainTextEdit*>(Control(reopened, 1015));
  ASSERT_NE(notes, nullptr);
  QTest::keyClicks(notes, QStringLiteral("Angebot Bank A"));
  EXPECT_TRUE(reopened->isWindowModified());
  EXPECT_EQ(reopened->Doc().Text("m_strNotes"), "Angebot Bank A");
  reopened->close();  // the watcher cancels the question
  QApplication::processEvents();
  // The cancelled question has stopped the close, so the window is still there and reopened stays
  // valid for the Save() below.
  EXPECT_EQ(frame.Children().size(), 1);
  EXPECT_TRUE(watcher.texts.last().contains(QStringLiteral("kredit.anu")));
  ASSERT_TRUE(reopened->Save());
  CalcDocument stored(*FindDocumentClass("CFa3Doc"));
  // The file functions return a value that counts as true on failure, hence ASSERT_FALSE for
  // success. Reading into a fresh document checks the file itself, not what the open window
  // remembers.
  ASSERT_FALSE(LoadDocumentFile(path.toStdString(), stored));
  EXPECT_EQ(stored.Text("m_strNotes"), "Angebot Bank A");
  EXPECT_EQ(stored.Text("m_strVolume"), "250000");
}

// Each button of the loan opens its window modally over the real form, with the stored figures.
TEST_F(Desktop, EveryLoanWindowOpensFromTheRealForm) {
  struct Window {
    int button;
    const char* title;
    int field;  // a control of the window and its text, or a grid and its row count
    const char* text;
  };
  // For a grid the expected text is the row count with the header included: "122" means 121 table
  // rows plus the fixed header row.
  const Window windows[] = {
      {1020, "Zahlungsverlauf Annuitäten- Hypothekendarlehen", 1003, "122"},
      {1022, "Statistik", 1004, "181250.00"},
      {1023, "Sondertilgungen berücksichtigen", 1021, "184426.27"},
      {1030, "Vorgegebene Annuität", 1010, "184425.74"},
  };
  CMainFrame* frame = nullptr;
  {
    // This watcher lives only for the start, so the start-up dialogs don't end up in the lists of
    // the watchers made in the loop. The frame is kept as a pointer outside the block because it
    // is needed after the block ends.
    ModalWatcher startUp;  // the first-start dialog
    frame = Start().MainFrame();
  }
  CChildFrame* child = frame->OpenNew(*FindByKey("annuity"));
  ASSERT_NE(child, nullptr);
  for (const auto& w : windows) {
    QString seen;
    // The handler runs while the click below is still waiting for the modal window. It has to read
    // the control before it rejects the dialog, and it leaves the text in seen for the checks
    // after the click. A window without a FormView leaves seen empty, which fails the comparison.
    ModalWatcher watcher([&](QWidget* modal) {
      if (auto* view = modal->findChild<FormView*>()) {
        const ControlSpec* c = view->Table().Find(w.field);
        auto* grid = qobject_cast<QTableWidget*>(view->Control(w.field));
        // The header row stands fixed above the table's rows.
        seen = c && c->kind == ControlKind::Grid && grid ? QString::number(grid->rowCount() + 1)
                                                         : QString::fromStdString(view->Text(w.field));
      }
      // Rejecting ends the modal window and lets the click return; without it the test would hang
      // in the dialog.
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, w.button)), Qt::LeftButton);
    // value(0) gives an empty title if no window opened, so the loop reports the button's number
    // and goes on to the next one.
    EXPECT_EQ(watcher.titles.value(0).toStdString(), w.title) << w.button;
    EXPECT_EQ(seen.toStdString(), w.text) << w.button;
    EXPECT_EQ(Field(child, 1011).toStdString(), "1510.42");  // the button calculated first
  }
}

// The solver's analysis in its window: log list, progress bar and log file.
TEST_F(Desktop, TheSolverAnalysesAWorkbookInItsWindow) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* child = frame.OpenNew(*FindByKey("solver"));
  ASSERT_NE(child, nullptr);
  // FA3_SOURCE_DIR must be a string literal, since it is joined with the rest of the path at
  // compile time. It makes the workbook's path independent of the working folder.
  child->View().SetText(1004, FA3_SOURCE_DIR "/tests/fixtures/workbooks/example.xlsx");
  QTest::mouseClick(qobject_cast<QPushButton*>(Control(child, 1000)), Qt::LeftButton);
  const auto log = child->View().Entries(1109);
  // Stops here on an empty log, because back() on an empty container is undefined.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Effektivzins:\t\t\t\t\t\t\t10.00 % (p.a.)");
  auto* list = qobject_cast<QAbstractItemView*>(Control(child, 1109));
  ASSERT_NE(list, nullptr);
  // Entries() is the log as the form holds it, the model is what the list control shows. Comparing
  // the counts catches lines that reach only one of them.
  EXPECT_EQ(list->model()->rowCount(), static_cast<int>(log.size()));
  // Every row is high enough for the dots of "PLAUSIBILITÄT" and "LÖSUNG".
  const QFontMetrics metrics(list->font());
  // The tight rectangle covers just the ink of the capitals with their dots, measured in the
  // list's own font. The descent is added for the part of a row below the baseline, so the limit
  // follows whatever font the platform supplies.
  const QRect glyphs = metrics.tightBoundingRect(QStringLiteral("ÄÖÜ"));
  EXPECT_GE(list->visualRect(list->model()->index(0, 0)).height(), glyphs.height() + metrics.descent());
  // The log lies in the program's own data folder, which the window names.
  const QString logFile = home_.filePath(QStringLiteral("data/Finaro/Finaro 3.1/analyse.txt"));
  EXPECT_TRUE(QFileInfo::exists(logFile));
  // The relative name is looked up in the working folder, so this check fails if the log is
  // written there instead of in the data folder.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("analyse.txt")));
  EXPECT_EQ(Field(child, 1112), logFile);
  // Setting the path through SetText() and running the analysis leave the window unmodified,
  // unlike keys typed into a field.
  EXPECT_FALSE(child->isWindowModified());
  EXPECT_EQ(watcher.texts.size(), 0);  // no message box on the way
}

TEST_F(Desktop, EveryHelpMenuBeginsWithTheTipsItemOnce) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  auto titles = [&] {
    QStringList out;
    for (QAction* a : frame.menuBar()->actions()) out << a->text();
    return out;
  };
  // Reads the last menu in the bar, which stays the help menu when a calculator is open.
  // Separators become "-", so the lists below check the grouping and the order as well as the
  // texts.
  auto helpItems = [&] {
    QStringList out;
    for (QAction* a : frame.menuBar()->actions().last()->menu()->actions()) out << (a->isSeparator() ? "-" : a->text());
    return out;
  };
  EXPECT_EQ(titles(), (QStringList{"&Datei", "&Ansicht", "Einstellungen", "&?"}));
  // Emitting aboutToShow runs what an opening menu would run, without a popup. Two rounds of the
  // signal and the direct call give four chances to insert the tips item, and the list below must
  // still hold it once.
  for (int k = 0; k < 2; ++k) {
    emit frame.menuBar()->actions().last()->menu()->aboutToShow();
    frame.EnsureTipsItem();
  }
  EXPECT_EQ(helpItems(), (QStringList{"Ti&pps und Tricks...", "-", "Kurzanleitung", "Online Ressourcen", "-",
                                      "Inf&o über Finaro", "-", "Mail an Finaro", "Finaro im Internet"}));
  EXPECT_EQ(frame.Command(105)->statusTip(), QStringLiteral("Zeigt einen der Tipps und Tricks an."));

  // With a calculator open, the menus keep what the welcome page promises:
  // the settings, the guide and the online resources, and they still work.
  frame.OpenNew(*FindByKey("annuity"));
  // The window menu comes in before the help menu. The settings therefore keep index 2, which the
  // code below relies on.
  EXPECT_EQ(titles(), (QStringList{"&Datei", "&Ansicht", "Einstellungen", "&Fenster", "&?"}));
  emit frame.menuBar()->actions().last()->menu()->aboutToShow();
  EXPECT_EQ(helpItems(), (QStringList{"Ti&pps und Tricks...", "-", "Kurzanleitung", "Online Ressourcen", "-", "Inf&o"}));
  QStringList settingsItems;
  for (QAction* a : frame.menuBar()->actions()[2]->menu()->actions())
    settingsItems << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(settingsItems, (QStringList{"Aktive Währung festlegen", "Zahlen im deutschen Format anzeigen (1.510,42)",
                                        "-", "Taschenrechner", "Notepad"}));
  // The watcher has been collecting titles since the start. Only those after this position count,
  // so the three commands must add three windows between them.
  const qsizetype before = watcher.titles.size();
  for (const int id : {180, 130, 143}) frame.Command(id)->trigger();
  EXPECT_EQ(watcher.titles.mid(before).size(), 3) << watcher.titles.join('|').toStdString();
}

// Three starts share one settings store, and each leaves a state for the next: the recorded
// folder, then an emptied currency name, then "Yen". The order of the blocks matters, and app_ is
// reset before each new start so that the old program is gone first.
TEST_F(Desktop, TheFirstStartRecordsTheFolderOnceAndALaterStartElsewhereLeavesIt) {
  const QString first = QDir::currentPath();
  {
    ModalWatcher watcher;
    CFa3App& app = Start();
    EXPECT_TRUE(app.WasFirstStart());
    EXPECT_TRUE(watcher.titles.contains(QStringLiteral("Information zum ersten Programmstart")));
    EXPECT_EQ(QString::fromStdString(ProgramFolder(app.Store())), QDir::toNativeSeparators(first));
    EXPECT_EQ(app.Store().ReadText("dir", "info"), "fa wurde schon gestartet");
    EXPECT_EQ(ActiveCurrency(app.Store()), "Euro");
    // Leaves an empty currency name behind for the next start, which must turn it back into
    // "Euro".
    app.Store().WriteText("Waehrung", "Name", "");
  }
  app_.reset();
  // From here the working folder is a different one, while the recorded folder must still be the
  // one in first. That separates a stored folder from one worked out afresh at each start.
  QDir::setCurrent(home_.filePath(QStringLiteral("other")));
  {
    ModalWatcher watcher;
    CFa3App& app = Start();
    EXPECT_FALSE(app.WasFirstStart());
    EXPECT_FALSE(watcher.titles.contains(QStringLiteral("Information zum ersten Programmstart")));
    EXPECT_EQ(QString::fromStdString(ProgramFolder(app.Store())), QDir::toNativeSeparators(first));
    EXPECT_EQ(ActiveCurrency(app.Store()), "Euro");  // repaired
    // The counterpart to the empty name: a text that no check here knows as a currency, but that
    // is not empty, must survive the next start unchanged.
    app.Store().WriteText("Waehrung", "Name", "Yen");
  }
  app_.reset();
  ModalWatcher watcher;
  EXPECT_EQ(ActiveCurrency(Start().Store()), "Yen");  // any other text stays
}

TEST_F(Desktop, FilesFromTheCommandLineOrDroppedOpenInTheirCalculator) {
  ModalWatcher watcher;
  CalcDocument doc(*FindDocumentClass("CFa3Doc"));
  doc.SetText("m_strVolume", "123456");
  doc.SetText("m_strCurrency", "Deutsche Mark");
  // The upper-case extension is deliberate: the file must still open in the annuity calculator, so
  // the match can't depend on case.
  const QString path = home_.filePath(QStringLiteral("Haus.ANU"));
  ASSERT_FALSE(SaveDocumentFile(path.toStdString(), doc));

  // Starts as false so that a true below can only have been set by Start().
  bool ok = false;
  CMainFrame& frame = *Start({path}, &ok).MainFrame();
  ASSERT_TRUE(ok);
  ASSERT_EQ(frame.Children().size(), 1);
  EXPECT_EQ(frame.Children()[0]->Entry().key, "annuity");
  EXPECT_EQ(Field(frame.Children()[0], 1004), QStringLiteral("123456"));
  // The file's own currency has to win over the active one, which is "Euro" after a first start.
  EXPECT_EQ(Field(frame.Children()[0], 1010), QStringLiteral("Deutsche Mark"));

  const QString other = home_.filePath(QStringLiteral("Zweitwohnung.anu"));
  ASSERT_FALSE(SaveDocumentFile(other.toStdString(), doc));
  // The drop is handed to the frame directly, without a real drag. That is why acceptDrops() is
  // checked separately: it decides whether Qt would deliver a drop at all.
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(other)});
  EXPECT_TRUE(frame.acceptDrops());
  frame.OpenDropped(mime);
  ASSERT_EQ(frame.Children().size(), 2);
  EXPECT_EQ(frame.ActiveChild()->windowTitle(), QStringLiteral("Zweitwohnung.anu[*]"));

  // A file of no calculator, or a broken one, ends the start with a message.
  QFile broken(home_.filePath(QStringLiteral("kaputt.anu")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The literal is in two parts because a hex escape takes in all hex digits that follow. Written
  // as one, the digits 1 and 2 would join the escape; split, the file gets three bytes: 5, '1' and
  // '2'.
  broken.write(
      "\x05"
      "12");
  // Closing writes out the buffered bytes, so the program reads the whole broken file.
  broken.close();
  for (const QString& bad : {home_.filePath(QStringLiteral("brief.txt")), broken.fileName()}) {
    // The watcher's texts add up over the loop, so each round compares with its own starting count
    // and expects exactly one message more.
    const qsizetype before = watcher.texts.size();
    Start({bad}, &ok);
    EXPECT_FALSE(ok) << bad.toStdString();
    EXPECT_EQ(watcher.texts.size(), before + 1) << bad.toStdString();
  }
}

// Two runs: both named files exist in the first, one is missing in the second. The windows must
// follow the order of the command line, since the checks go by index.
TEST_F(Desktop, EveryFileNamedOnTheCommandLineOpensAndOneMissingIsNamed) {
  CalcDocument loan(*FindDocumentClass("CFa3Doc"));
  loan.SetText("m_strVolume", "123456");
  const QString a = home_.filePath(QStringLiteral("a.anu"));
  ASSERT_FALSE(SaveDocumentFile(a.toStdString(), loan));
  CalcDocument credit(*FindDocumentClass("CFADoc2"));
  const QString r1 = home_.filePath(QStringLiteral("r1.ra1"));
  ASSERT_FALSE(SaveDocumentFile(r1.toStdString(), credit));
  {
    ModalWatcher watcher;
    bool ok = false;
    CMainFrame& frame = *Start({a, r1}, &ok).MainFrame();
    ASSERT_TRUE(ok);
    ASSERT_EQ(frame.Children().size(), 2);
    EXPECT_EQ(frame.Children()[0]->Entry().key, "annuity");
    EXPECT_EQ(Field(frame.Children()[0], 1004), QStringLiteral("123456"));
    EXPECT_EQ(frame.Children()[1]->windowTitle(), QStringLiteral("r1.ra1[*]"));
    EXPECT_TRUE(watcher.texts.isEmpty()) << watcher.texts.join('|').toStdString();
  }
  app_.reset();
  // A new watcher begins with empty lists, so the single text expected below belongs to this
  // second start alone.
  ModalWatcher watcher;
  const QString missing = home_.filePath(QStringLiteral("fehlt.anu"));
  bool ok = false;
  CMainFrame& frame = *Start({a, missing}, &ok).MainFrame();
  // One file that opens is enough for the start to succeed, even with another one missing.
  ASSERT_TRUE(ok);
  ASSERT_EQ(frame.Children().size(), 1);
  EXPECT_EQ(frame.Children()[0]->windowTitle(), QStringLiteral("a.anu[*]"));
  ASSERT_EQ(watcher.texts.size(), 1);
  // Only the beginning of the message is compared: the quoted file name in the platform's own path
  // style. The rest of the wording may change without breaking this test.
  EXPECT_TRUE(watcher.texts[0].startsWith(QStringLiteral("Die Datei „") + QDir::toNativeSeparators(missing) + "“"))
      << watcher.texts[0].toStdString();
  EXPECT_TRUE(frame.isVisible());
}

// Five starts in a row on the same settings: first start, plain start, start with a file, a start
// that unticks the box, and a plain start again. Each result depends on what the earlier starts
// stored, so the blocks can't be reordered.
TEST_F(Desktop, TheTipsOpenAtAPlainStartWhileTheirBoxIsTicked) {
  const QString tips = QStringLiteral("Tipps und Tricks");
  {
    ModalWatcher watcher;
    Start();  // the first start shows the welcome page only
    EXPECT_FALSE(watcher.titles.contains(tips)) << watcher.titles.join('|').toStdString();
  }
  app_.reset();
  {
    ModalWatcher watcher;
    Start();
    EXPECT_EQ(watcher.titles.count(tips), 1) << watcher.titles.join('|').toStdString();
  }
  app_.reset();
  CalcDocument loan(*FindDocumentClass("CFa3Doc"));
  const QString a = home_.filePath(QStringLiteral("a.anu"));
  ASSERT_FALSE(SaveDocumentFile(a.toStdString(), loan));
  {
    ModalWatcher watcher;
    Start({a});  // a file to open
    EXPECT_FALSE(watcher.titles.contains(tips));
  }
  app_.reset();
  {
    // Unticked and closed with "Schließen": no tips at the next start.
    ModalWatcher untick([](QWidget* modal) {
      auto* box = modal->findChild<QCheckBox*>(QStringLiteral("control1001"));
      auto* close = modal->findChild<QPushButton*>(QStringLiteral("control1"));
      // Only a window with both controls is treated as the tips dialog. Other dialogs are
      // rejected, so that they don't block the start.
      if (box && close) {
        // The box has to be unticked before the click, because the click closes the dialog and its
        // state is to be kept.
        box->setChecked(false);
        close->click();
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      }
    });
    Start();
    EXPECT_EQ(untick.titles.count(tips), 1);
  }
  app_.reset();
  ModalWatcher watcher;
  Start();
  EXPECT_FALSE(watcher.titles.contains(tips));
  // A stored 1 means the tips are switched off. The fallback is 0, so a missing entry can't pass
  // for the stored value.
  EXPECT_EQ(app_->Store().ReadWhole("Tip", "StartUp", 0), 1);
}

TEST_F(Desktop, TheCurrencyDialogChangesNewFormsOnly) {
  // One handler serves the whole test, including the dialogs at the start. A window lacking the
  // currency list or the confirming button is rejected and changes nothing.
  ModalWatcher chooser([](QWidget* modal) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    auto* list = modal->findChild<QComboBox*>(QStringLiteral("control1019"));
    auto* confirm = modal->findChild<QPushButton*>(QStringLiteral("control1"));
    if (!list || !confirm) {
      if (dialog) dialog->reject();
      return;
    }
    // The choice must be made before the click confirms it. If the text were not in the list,
    // findText() would give -1 and the list would be left with no selection, which the checks on
    // the active currency would show.
    list->setCurrentIndex(list->findText(QStringLiteral("US Dollar")));
    confirm->click();
  });
  CMainFrame& frame = *Start().MainFrame();
  // Opened before the currency changes, so it can show that an open form keeps "Euro" while the
  // next new one starts with "US Dollar".
  CChildFrame* before = frame.OpenNew(*FindByKey("annuity"));
  frame.ShowCurrency();
  EXPECT_TRUE(chooser.titles.contains(QStringLiteral("Währung")));
  EXPECT_EQ(ActiveCurrency(app_->Store()), "US Dollar");
  EXPECT_EQ(Field(before, 1010), QStringLiteral("Euro"));
  EXPECT_EQ(Field(frame.OpenNew(*FindByKey("annuity")), 1010), QStringLiteral("US Dollar"));
}

TEST_F(Desktop, APrintJobIsDrawnOnThePrintableAreaOfAPdfPage) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = home_.filePath(QStringLiteral("bericht.pdf"));
  printer.setOutputFileName(pdf);
  int pages = 0, width = 0, height = 0;
  PrintJob job;
  // The callback copies the size it is given into the local variables, which must outlive
  // RenderJob() because they are captured by reference. Font size and position are taken from the
  // page height, so they fit any resolution: with h = 6000 the font size is 98 and the text stands
  // at 600.
  job.drawPage = [&](Canvas& canvas, int, int w, int h) {
    ++pages;
    width = w;
    height = h;
    canvas.SetFont({"Courier New", h / 60 - 2, false});
    canvas.Text(200, h / 10, "Konditionen");
  };
  ASSERT_TRUE(RenderJob(printer, job));
  // The expected size comes from the printer itself, as its printable area in device pixels. It
  // therefore holds for whatever paper and resolution the machine has as default.
  const QRect area = printer.pageRect(QPrinter::DevicePixel).toRect();
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(width, area.width());
  EXPECT_EQ(height, area.height());
  // A rough lower limit in bytes that tells a written page from an empty or barely started file.
  EXPECT_GT(QFileInfo(pdf).size(), 500);
}

TEST_F(Desktop, AHelpPageMissingBelowTheProgramFolderComesFromTheProgram) {
  const QUrl url = ResolvePage("/nirgends/htmlframes/a.htm");
  EXPECT_TRUE(url.isValid());
  // Only the end of the address is fixed, since where the program keeps its own pages is not part
  // of the check. The next line makes sure the absent folder has dropped out.
  EXPECT_TRUE(url.toString().endsWith(QStringLiteral("htmlframes/a.htm")));
  EXPECT_FALSE(url.toString().contains(QStringLiteral("nirgends")));
  // The second half creates the same relative page below a real folder. An empty file is enough,
  // because its existence alone must make ResolvePage() prefer it to the program's page.
  QDir(home_.path()).mkpath(QStringLiteral("prog/htmlframes"));
  QFile own(home_.filePath(QStringLiteral("prog/htmlframes/a.htm")));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.close();
  EXPECT_EQ(ResolvePage(own.fileName().toStdString()), QUrl::fromLocalFile(own.fileName()));
}

}  // namespace
}  // namespace fa3
