#pragma once
#include <QTextBrowser>
#include <QUrl>

#include <functional>

namespace fa3 {

// A help pane: one of the program's own pages in a light rich-text browser,
// with the pages' stylesheet. Links to pages open in the pane, anchors scroll
// to their place; web and mail links go to the desktop's browser or mail
// program; anything else is not followed.
class HelpBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit HelpBrowser(QWidget* parent = nullptr);

  void ShowPage(const QUrl& page);
  // What a click on a link does, resolved against the page shown.
  void Follow(const QUrl& link);
  // Who opens web and mail links (the desktop, unless a test says otherwise).
  void SetExternalOpener(std::function<void(const QUrl&)> open) { openExternal_ = std::move(open); }

 protected:
  // Every page, also one reached by a link, comes with its stylesheet.
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  std::function<void(const QUrl&)> openExternal_;
};

}  // namespace fa3
