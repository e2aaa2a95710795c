// What the desktop tells when a file, the settings or a helper program fails.
#include <QDateTime>

#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

bool AnyContains(const QStringList& texts, const QString& part) {
  for (const QString& t : texts)
    if (t.contains(part)) return true;
  return false;
}

TEST_F(Desktop, AFolderNamedOnTheCommandLineEndsTheStartWithAMessage) {
  ModalWatcher watcher;
  QDir(home_.path()).mkpath(QStringLiteral("Ordner.anu"));
  bool ok = true;
  Start({home_.filePath(QStringLiteral("Ordner.anu"))}, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(AnyContains(watcher.texts, QStringLiteral("Ordner, keine Datei")))
      << watcher.texts.join('|').toStdString();
}

// Files no calculation file can be, opened from the menu, the recent list or
// by dropping: a message, and the windows already open stay as they are.
TEST_F(Desktop, FilesNoCalculationFileCanBeAreRefusedWithAMessage) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  CChildFrame* open = frame.OpenNew(*FindByKey("annuity"));
  ASSERT_NE(open, nullptr);
  const QString big = home_.filePath(QStringLiteral("gross.anu"));
  QFile file(big);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(qint64{1} << 40));  // sparse: takes no room
  file.close();
  const QString zero = home_.filePath(QStringLiteral("null.anu"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  EXPECT_EQ(frame.OpenFile(big), nullptr);
  EXPECT_EQ(frame.OpenFile(zero), nullptr);
  EXPECT_TRUE(AnyContains(watcher.texts, QStringLiteral("Die Datei ist größer als 16 MB.")))
      << watcher.texts.join('|').toStdString();
  EXPECT_TRUE(AnyContains(watcher.texts, QStringLiteral("Das ist keine gewöhnliche Datei.")));
  EXPECT_EQ(frame.Children().size(), 1);
}

TEST_F(Desktop, SettingsThatCannotBeKeptAreToldOnce) {
  // A file where the store's folder should be.
  QFile blocker(home_.filePath(QStringLiteral("config/Finaro")));
  QDir(home_.path()).mkpath(QStringLiteral("config"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ModalWatcher watcher;
  Start();
  QTest::qWait(300);
  const qsizetype told = std::count_if(watcher.texts.begin(), watcher.texts.end(), [](const QString& t) {
    return t.contains(QStringLiteral("Die Einstellungen können nicht in"));
  });
  EXPECT_EQ(told, 1) << watcher.texts.join('|').toStdString();
  EXPECT_TRUE(AnyContains(watcher.texts, QStringLiteral("kein Ordner")));
}

// A damaged settings file, or one far larger than a store grows: named as
// damaged, kept beside before anything is written, and the program goes on
// with fresh settings (a first start); no message tells of a loss.
TEST_F(Desktop, ADamagedSettingsFileIsKeptBesideAndTheProgramStartsAfresh) {
  QByteArray noise(4096, '\0');
  quint32 state = 31;
  for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 23);
  QByteArray huge("[Waehrung]\nName=Yen\n\n[annudat]\n");
  while (huge.size() <= (1 << 20)) huge += "k" + QByteArray::number(huge.size()) + "=1\n";
  QDir(home_.path()).mkpath(QStringLiteral("config/Finaro"));
  const QString conf = home_.filePath(QStringLiteral("config/Finaro/Finaro 3.1.conf"));
  const QString aside = conf + QStringLiteral(".beschädigt");
  for (const QByteArray& bytes : {noise, huge}) {
    QFile::remove(aside);
    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    {
      ModalWatcher watcher;
      CFa3App& app = Start();
      QTest::qWait(100);
      EXPECT_TRUE(AnyContains(watcher.texts, QStringLiteral("können nicht gelesen werden: Die Datei ist beschädigt.")))
          << watcher.texts.join('|').toStdString();
      EXPECT_TRUE(AnyContains(watcher.texts, QStringLiteral("Sie ist als „") + aside + QStringLiteral("“ aufbewahrt")));
      EXPECT_FALSE(AnyContains(watcher.texts, QStringLiteral("gespeichert werden")));
      EXPECT_FALSE(AnyContains(watcher.texts, QStringLiteral("verloren")));
      EXPECT_TRUE(app.WasFirstStart());
      EXPECT_EQ(ActiveCurrency(app.Store()), "Euro");
    }
    app_.reset();
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    QSettings fresh(conf, QSettings::IniFormat);
    EXPECT_EQ(fresh.value(QStringLiteral("dir/info")).toString(), QStringLiteral("fa wurde schon gestartet"));
    EXPECT_LT(QFileInfo(conf).size(), 2000);
  }
}

// What a command stores reaches the file once, when the command is done, not
// once per value.
TEST_F(Desktop, ACalculationWritesTheSettingsFileOnceWhenItIsDone) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  QTest::qWait(50);
  const QString conf = home_.filePath(QStringLiteral("config/Finaro/Finaro 3.1.conf"));
  auto bytes = [&] {
    QFile file(conf);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  CChildFrame* loan = frame.OpenNew(*FindByKey("annuity"));
  ASSERT_NE(loan, nullptr);
  QTest::qWait(50);
  qobject_cast<QLineEdit*>(Control(loan, 1004))->setText(QStringLiteral("123456"));
  const QByteArray before = bytes();
  ASSERT_FALSE(before.isEmpty());
  qobject_cast<QPushButton*>(Control(loan, 1000))->click();
  EXPECT_EQ(bytes(), before);  // nothing written while the command runs
  QTest::qWait(50);
  const QByteArray after = bytes();
  EXPECT_TRUE(after.contains("kreditbetrag=123456")) << after.toStdString();
  EXPECT_TRUE(after.contains("fschreibung=10")) << after.toStdString();
}

TEST_F(Desktop, ProgramsAndFilesThatCannotBeOpenedAreNamed) {
  // Nothing on the search path: no calculator, no editor, no opener.
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", home_.filePath(QStringLiteral("other")).toLocal8Bit());
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  frame.StartCalculator();
  EXPECT_TRUE(AnyContains(watcher.texts, QStringLiteral("Es konnte kein Taschenrechner gestartet werden")));
  EXPECT_TRUE(AnyContains(watcher.texts, QStringLiteral("gnome-calculator")));

  const QString csv = QDir::current().filePath(QStringLiteral("Zahlungsverlauf.csv"));
  CChildFrame* child = frame.OpenNew(*FindByKey("annuity"));
  ASSERT_NE(child, nullptr);
  child->View().OpenWithDesktop(csv.toStdString());
  qputenv("PATH", oldPath);
  EXPECT_TRUE(AnyContains(watcher.texts, QStringLiteral("Sie finden die Datei hier:\n") + csv))
      << watcher.texts.join('|').toStdString();
}

TEST_F(Desktop, NotepadWithoutAnEditorSaysSoAndLeavesTheTemporaryFolderAlone) {
  // No editor on the search path; a link planted where a fixed note name would lie.
  const QByteArray oldPath = qgetenv("PATH"), oldTemp = qgetenv("TMPDIR");
  QDir(home_.path()).mkpath(QStringLiteral("tmp"));
  const QString temp = home_.filePath(QStringLiteral("tmp"));
  const QString victim = home_.filePath(QStringLiteral("fremd.txt"));
  QFile planted(victim);
  ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
  planted.write("nicht anfassen\n");
  planted.close();
  ASSERT_TRUE(QFile::link(victim, temp + QStringLiteral("/finaro-notiz.txt")));
  const QStringList before = QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
  const QDateTime touched = QFileInfo(victim).lastModified();
  qputenv("PATH", home_.filePath(QStringLiteral("other")).toLocal8Bit());
  qputenv("TMPDIR", temp.toLocal8Bit());

  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  frame.StartTextEditor();
  QTest::qWait(100);
  qputenv("PATH", oldPath);
  qputenv("TMPDIR", oldTemp);

  EXPECT_TRUE(AnyContains(watcher.texts, QStringLiteral("Es konnte kein Texteditor gestartet werden")))
      << watcher.texts.join('|').toStdString();
  EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
  QFile after(victim);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), QByteArray("nicht anfassen\n"));
  EXPECT_EQ(QFileInfo(victim).lastModified(), touched);
  EXPECT_EQ(QFileInfo(temp + QStringLiteral("/finaro-notiz.txt")).symLinkTarget(), victim);
}

}  // namespace
}  // namespace fa3
