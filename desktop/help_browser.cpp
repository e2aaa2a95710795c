// The help panes: the program's pages need no browser engine, a light text browser shows them.
#include "desktop/help_browser.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

#include <tuple>
#include <vector>

#include "desktop/desktop_launch.h"

namespace fa3 {
namespace {

// The file behind a page the program has on disk or built in; empty for anything else.
QString LocalFile(const QUrl& page) {
  if (page.isLocalFile()) return page.toLocalFile();
  if (page.scheme() == QStringLiteral("qrc")) return QLatin1Char(':') + page.path();
  return {};
}

bool IsWebOrMail(const QUrl& link) {
  const QString scheme = link.scheme();
  return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("mailto");
}

QByteArray ReadLocal(const QUrl& page, qint64 limit) {
  const QString path = LocalFile(page);
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(limit);
}

// The stylesheet a page links to: the text document leaves a linked sheet
// aside, but applies it as the document's own.
QString LinkedStyleSheet(const QUrl& page) {
  static const QRegularExpression link(
      QStringLiteral(R"re(<link\s[^>]*rel\s*=\s*"stylesheet"[^>]*href\s*=\s*"([^"]+)")re"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = link.match(QString::fromUtf8(ReadLocal(page, 64 * 1024)));
  if (!m.hasMatch()) return {};
  return QString::fromUtf8(ReadLocal(page.resolved(QUrl(m.captured(1))), 1 << 20));
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setFrameShape(QFrame::NoFrame);
  document()->setDocumentMargin(8);
  openExternal_ = [this](const QUrl& link) { OpenWithDesktop(this, link.toString()); };
  connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::Follow);
}

void HelpBrowser::ShowPage(const QUrl& page) {
  clearHistory();
  setSource(page);
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  document()->setDefaultStyleSheet(LinkedStyleSheet(source().resolved(name)));
  QTextBrowser::doSetSource(name, type);
  // The text document sizes a heading by steps of a fifth over the body text
  // and leaves the stylesheet's size for it aside; one step less comes
  // closest to the sheet (a first heading a good third larger than the text).
  std::vector<std::tuple<int, int, int>> stepped;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      const int step = f.intProperty(QTextFormat::FontSizeAdjustment);
      if (b.blockFormat().headingLevel() > 0 && step > 0)
        stepped.emplace_back(it.fragment().position(), it.fragment().length(), step - 1);
    }
  QTextCursor cursor(document());
  for (const auto& [start, length, step] : stepped) {
    QTextCharFormat smaller;
    smaller.setProperty(QTextFormat::FontSizeAdjustment, step);
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(smaller);
  }
  document()->setModified(false);
}

void HelpBrowser::Follow(const QUrl& link) {
  const QUrl target = source().resolved(link);
  if (IsWebOrMail(target)) {
    if (openExternal_) openExternal_(target);
    return;
  }
  if (LocalFile(target).isEmpty()) return;  // no scripts, no other schemes
  if (target.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment)) {
    scrollToAnchor(target.fragment());
    return;
  }
  setSource(target);
}

}  // namespace fa3
