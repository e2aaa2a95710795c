// The help panes: light text browsers with the pages' look; the web engine only for the page with a script.
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "desktop/help_browser.h"
#include "forms/page_dialogs.h"
#include "view_test_support.h"

namespace fa3 {
namespace {

// The heading of the first level in a pane's page, with the colour the stylesheet gives it.
struct Heading {
  QString text;
  QColor color;
};

Heading FirstHeading(const HelpBrowser& pane) {
  for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next())
    if (b.blockFormat().headingLevel() == 1) return {b.text(), b.charFormat().foreground().color()};
  return {};
}

int Links(const HelpBrowser& pane) {
  int links = 0;
  for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isAnchor() && !it.fragment().charFormat().anchorHref().isEmpty()) ++links;
  return links;
}

bool AnyWebEngineView() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->inherits("QWebEngineView")) return true;
  return false;
}

TEST_F(Desktop, EveryCalculatorsHelpPaneIsALightBrowserWithItsStyledPage) {
  const struct {
    const char* key;
    const char* page;
  } cases[] = {{"annuity", "a.htm"},  {"credit1", "b.htm"},       {"credit2", "c.htm"}, {"credit-effective", "d.htm"},
               {"stocks", "e.htm"},   {"leasing", "f.htm"},       {"bonds", "g.htm"},   {"savings-bonds", "h.htm"},
               {"savings", "i.htm"},  {"variable", "k.htm"},      {"life", "l.htm"}};
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    CChildFrame* child = frame.OpenNew(*FindByKey(c.key));
    ASSERT_NE(child, nullptr);
    auto* pane = qobject_cast<HelpBrowser*>(Control(child, 1002));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->source().toString().endsWith(QStringLiteral("htmlframes/") + c.page));
    const Heading h = FirstHeading(*pane);
    EXPECT_FALSE(h.text.isEmpty());
    EXPECT_EQ(h.color, QColor(0x00, 0x33, 0xaa));  // from the pages' stylesheet
    EXPECT_FALSE(child->isWindowModified());
  }
  EXPECT_FALSE(AnyWebEngineView());
}

TEST_F(Desktop, ThePageDialogsShowTheirPagesWithLinks) {
  for (auto make : {&MakeOnlineDialog, &MakeWelcomeDialog}) {
    QString heading;
    int links = -1;
    ModalWatcher watcher([&](QWidget* modal) {
      if (auto* pane = modal->findChild<HelpBrowser*>()) {
        heading = FirstHeading(*pane).text;
        links = Links(*pane);
      }
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    CFa3App& app = Start();
    RunModalForm(make(), nullptr, app.Store(), nullptr);
    EXPECT_FALSE(heading.isEmpty());
    if (make == &MakeOnlineDialog) {
      EXPECT_EQ(links, 3);  // web site, handbook, mail
    }
  }
  EXPECT_FALSE(AnyWebEngineView());
}

TEST_F(Desktop, HelpLinksStayInThePaneAndWebAndMailGoToTheDesktop) {
  HelpBrowser pane;
  QList<QUrl> external;
  pane.SetExternalOpener([&](const QUrl& link) { external << link; });
  const QUrl first(QStringLiteral("qrc:/res/htmlframes/a.htm"));
  pane.ShowPage(first);
  pane.Follow(QUrl(QStringLiteral("#oben")));
  EXPECT_EQ(pane.source(), first);
  for (const char* link : {"https://example.org/x", "http://example.org", "mailto:a@example.org?subject=Frage"})
    pane.Follow(QUrl(QString::fromLatin1(link)));
  for (const char* ignored : {"javascript:alert(1)", "ftp://example.org/", "data:text/html,x"})
    pane.Follow(QUrl(QString::fromLatin1(ignored)));
  EXPECT_EQ(pane.source(), first);
  ASSERT_EQ(external.size(), 3);
  EXPECT_EQ(external[2].toString(), QStringLiteral("mailto:a@example.org?subject=Frage"));
  pane.Follow(QUrl(QStringLiteral("b.htm")));
  EXPECT_EQ(pane.source(), QUrl(QStringLiteral("qrc:/res/htmlframes/b.htm")));
  EXPECT_FALSE(FirstHeading(pane).text.isEmpty());
}

TEST_F(Desktop, OnlyThePageWithAScriptRunsIt) {
  EXPECT_TRUE(PageRunsScript(QUrl(QStringLiteral("qrc:/res/htmlframes/euro.htm"))));
  for (const char* page : {"qrc:/res/htmlframes/a.htm", "qrc:/res/fasystem/fasystem.htm", "qrc:/res/fehlt.htm",
                           "https://example.org/seite.htm"})
    EXPECT_FALSE(PageRunsScript(QUrl(QString::fromLatin1(page)))) << page;
}

// Runs a script in the page and gives its result as text.
QString RunInPage(QWebEngineView& web, const QString& script) {
  QString result = QStringLiteral("<keine Antwort>");
  bool done = false;
  web.page()->runJavaScript(script, [&](const QVariant& v) {
    result = v.toString();
    done = true;
  });
  for (int k = 0; k < 300 && !done; ++k) QTest::qWait(100);
  return result;
}

TEST_F(Desktop, TheConverterPageFillsItsListsAndConverts) {
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  EXPECT_FALSE(AnyWebEngineView());
  CChildFrame* child = frame.OpenNew(*FindByKey("converter"));
  ASSERT_NE(child, nullptr);
  auto* web = qobject_cast<QWebEngineView*>(Control(child, 1002));
  ASSERT_NE(web, nullptr);
  // The page's own script ends by converting 100 DEM; wait until it has.
  QString result;
  for (int k = 0; k < 300 && !result.endsWith(QStringLiteral("EUR")); ++k) {
    QTest::qWait(100);
    if (web->url().isValid()) result = RunInPage(*web, QStringLiteral("document.getElementById('ergebnis').textContent"));
  }
  EXPECT_EQ(result, QStringLiteral("51,13 EUR"));
  EXPECT_EQ(RunInPage(*web, QStringLiteral("document.getElementById('von').options.length + ' ' + "
                                     "document.getElementById('nach').options.length")),
            QStringLiteral("21 21"));
  EXPECT_EQ(RunInPage(*web, QStringLiteral("document.getElementById('betrag').value = '1000';"
                                     "document.getElementById('von').value = 'FRF';"
                                     "document.getElementById('nach').value = 'DEM'; rechne();"
                                     "document.getElementById('ergebnis').textContent + ' ' + "
                                     "document.getElementById('weg').textContent")),
            QStringLiteral("298,16 DEM über 152,449 EUR"));
}

}  // namespace
}  // namespace fa3
