// The web engine, for the one kind of page a light help pane cannot show: a
// page that runs a script. A module of its own, loaded when such a page first
// opens: linked into the program, the engine's library would set up its OpenGL
// context with every start.
#include <QUrl>
#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget* fa3MakeScriptPane(QWidget* parent, const QUrl& page) {
  auto* web = new QWebEngineView(parent);
  web->load(page);
  return web;
}
