// The help panes: light text browsers with the pages' look.
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>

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
  // Blocks are visited in document order and the first one of level 1 wins. Its colour is read
  // from the block's character format, where the imported stylesheet has left it.
  for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next())
    if (b.blockFormat().headingLevel() == 1) return {b.text(), b.charFormat().foreground().color()};
  // A page without such a heading gives an empty text and an invalid colour, so callers check that
  // the text is not empty.
  return {};
}

int Links(const HelpBrowser& pane) {
  // The count is of text fragments, not of link tags: a link whose text changes format midway, say
  // half of it bold, counts twice. Named anchors without a target are left out by the test for an
  // empty href.
  int links = 0;
  for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isAnchor() && !it.fragment().charFormat().anchorHref().isEmpty()) ++links;
  return links;
}

TEST_F(Desktop, EveryCalculatorsHelpPaneIsALightBrowserWithItsStyledPage) {
  const struct {
    const char* key;
    const char* page;
  } cases[] = {{"annuity", "a.htm"},  {"credit1", "b.htm"},       {"credit2", "c.htm"}, {"credit-effective", "d.htm"},
               {"stocks", "e.htm"},   {"leasing", "f.htm"},       {"bonds", "g.htm"},   {"savings-bonds", "h.htm"},
               {"savings", "i.htm"},  {"variable", "k.htm"},      {"life", "l.htm"},    {"converter", "euro.htm"}};
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  for (const auto& c : cases) {
    // Adds the key to every failure in this pass, which matters because the ASSERTs below end the
    // whole test at the first bad form.
    SCOPED_TRACE(c.key);
    CChildFrame* child = frame.OpenNew(*FindByKey(c.key));
    ASSERT_NE(child, nullptr);
    // The cast gives null for any other widget class, so the next check proves the type of the
    // pane as well as its presence.
    auto* pane = qobject_cast<HelpBrowser*>(Control(child, 1002));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->source().toString().endsWith(QStringLiteral("htmlframes/") + c.page));
    const Heading h = FirstHeading(*pane);
    EXPECT_FALSE(h.text.isEmpty());
    EXPECT_EQ(h.color, QColor(0x00, 0x33, 0xaa));  // from the pages' stylesheet
    EXPECT_FALSE(child->isWindowModified());
  }
}

TEST_F(Desktop, ThePageDialogsShowTheirPagesWithLinks) {
  for (auto make : {&MakeOnlineDialog, &MakeWelcomeDialog}) {
    QString heading;
    // Starts at -1 so that a dialog without a help pane differs from a page with no links.
    int links = -1;
    ModalWatcher watcher([&](QWidget* modal) {
      if (auto* pane = modal->findChild<HelpBrowser*>()) {
        heading = FirstHeading(*pane).text;
        links = Links(*pane);
      }
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    CFa3App& app = Start();
    // Runs until the watcher rejects the dialog, so heading and links are filled in by the time it
    // returns.
    RunModalForm(make(), nullptr, app.Store(), nullptr);
    EXPECT_FALSE(heading.isEmpty());
    if (make == &MakeOnlineDialog) {
      EXPECT_EQ(links, 3);  // web site, handbook, mail
    }
  }
}

TEST_F(Desktop, HelpLinksStayInThePaneAndWebAndMailGoToTheDesktop) {
  HelpBrowser pane;
  QList<QUrl> external;
  // Collects the links in place of the desktop, so the test starts no browser or mail program.
  pane.SetExternalOpener([&](const QUrl& link) { external << link; });
  const QUrl first(QStringLiteral("qrc:/res/htmlframes/a.htm"));
  pane.ShowPage(first);
  // A link that is only a fragment moves within the page, and the source stays equal to the
  // address without "#oben".
  pane.Follow(QUrl(QStringLiteral("#oben")));
  EXPECT_EQ(pane.source(), first);
  for (const char* link : {"https://example.org/x", "http://example.org", "mailto:a@example.org?subject=Frage"})
    pane.Follow(QUrl(QString::fromLatin1(link)));
  for (const char* ignored : {"javascript:alert(1)", "ftp://example.org/", "data:text/html,x"})
    pane.Follow(QUrl(QString::fromLatin1(ignored)));
  EXPECT_EQ(pane.source(), first);
  // Exactly three means that neither the fragment nor the ignored schemes reached the opener. It
  // is an ASSERT because the next line indexes the third entry.
  ASSERT_EQ(external.size(), 3);
  EXPECT_EQ(external[2].toString(), QStringLiteral("mailto:a@example.org?subject=Frage"));
  // A relative link is resolved against the current page: from htmlframes/a.htm, "b.htm" becomes
  // htmlframes/b.htm.
  pane.Follow(QUrl(QStringLiteral("b.htm")));
  EXPECT_EQ(pane.source(), QUrl(QStringLiteral("qrc:/res/htmlframes/b.htm")));
  EXPECT_FALSE(FirstHeading(pane).text.isEmpty());
}

}  // namespace
}  // namespace fa3
