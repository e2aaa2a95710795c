// The main window: menus, toolbar, status bar and the application's commands.
#include "desktop/main_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/calc_file.h"
#include "app/currency_dialog.h"
#include "app/shell_keys.h"
#include "app/tips_dialog.h"
#include "common/product.h"
#include "desktop/child_window.h"
#include "desktop/command_icons.h"
#include "desktop/desktop_launch.h"
#include "desktop/desktop_programs.h"
#include "desktop/qt_form_view.h"
#include "forms/page_dialogs.h"
#include "forms/settings_store.h"
#include "forms/shared_settings.h"

namespace fa3 {

// The size the secondary windows get too: bounded by the screen, with room for the frame (qt_form_view.cpp).
QSize FittingSize(QSize wanted, const QWidget* near);

namespace {

// The literals in this file hold umlauts and typographic quotes as UTF-8 bytes, so text for Qt
// goes through here to decode them.
QString U(const char* s) { return QString::fromUtf8(s); }

// Calculators whose documents are files carry a menu of their own, with
// saving and the window commands; the pages without files (converter, tools,
// solver) show the main menu.
bool HasOwnMenu(const CatalogueEntry& entry) { return entry.HasFileType(); }

// Keeps the order of DataFolders() and turns each path into the form MakeTipsDialog takes: a
// std::string with the platform's separators.
std::vector<std::string> DataFolderList() {
  std::vector<std::string> out;
  for (const QString& f : DataFolders()) out.push_back(QDir::toNativeSeparators(f).toStdString());
  return out;
}

// Modal: exec() returns only when the user has closed the box, so a caller such as OpenFile
// reports first and returns its null afterwards.
void Inform(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, U(product::kAppName), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

// The order of steps matters. The recent files are read before BuildMenus, which ends by writing
// them into its items; the toolbar and both menu sets exist before ShowMenuFor first fills the
// menu bar.
CMainFrame::CMainFrame(SettingsStore& store, QWidget* parent) : QMainWindow(parent), store_(store) {
  setWindowTitle(U(kMainTitle));
  area_ = new QMdiArea(this);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(area_);
  setAcceptDrops(true);
  // Reads File1 up to File<kRecentCount>. Empty entries are skipped, so the list closes up: with
  // File1 and File3 filled, File3 becomes the second recent file.
  for (int k = 1; k <= kRecentCount; ++k) {
    const std::string file = store_.ReadText(kRecentSection, "File" + std::to_string(k));
    if (!file.empty()) recent_ << QString::fromStdString(file);
  }
  BuildActions();
  BuildMenus();
  // Qt sends a null window when no child is active any more. ShowMenuFor then brings back the main
  // menu and UpdateTitle drops the document's name.
  connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    ShowMenuFor(w);
    UpdateTitle();
    // What was calculated in another window is not this one's.
    if (auto* ready = findChild<QLabel*>(QStringLiteral("readyPane"))) ready->setText(QStringLiteral("Bereit"));
  });
  // The menu bar is still empty here, which gets this call past ShowMenuFor's early return, so the
  // main menus are really put in.
  ShowMenuFor(nullptr);
  // The whole screen from the top-left corner, its title bar and frame inside it too.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    resize(FittingSize(screen->availableGeometry().size(), nullptr));
    move(screen->availableGeometry().topLeft());  // where the frame goes
  }
}

CMainFrame::~CMainFrame() {
  // The children go after the menus: their last signals must not reach this window.
  QObject::disconnect(area_, nullptr, this, nullptr);
  // QWidget deletes the children only after this destructor has run and the members are gone. A
  // `saved` or `titleChanged` arriving then would run AddRecent or UpdateTitle on a half-destroyed
  // window.
  for (CChildFrame* c : Children()) QObject::disconnect(c, nullptr, this, nullptr);
}

// Makes a command's menu item and registers it under its id. The caption may carry a key after a
// tab, which is only shown; a key passed in `keys` becomes a working shortcut of the action
// instead. The menu owns the action, or the window when there is no menu.
QAction* CMainFrame::Add(QMenu* menu, int id, const QString& caption, const QString& tip, const QKeySequence& keys) {
  // "S&peichern\tStrg+S": a reader hears "Speichern" and the key as its key
  // binding. The key stays the window's (it works whichever menu is shown);
  // on the item it only acts while its menu is open.
  const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
  const QString text = tab < 0 ? caption : caption.left(tab);
  auto* a = new QAction(text, menu ? static_cast<QObject*>(menu) : this);
  if (tab >= 0 && keys.isEmpty()) {
    QString shown = caption.mid(tab + 1);
    // PortableText knows the modifier only by its English name: "Strg+S" has to become "Ctrl+S"
    // before QKeySequence can parse it.
    shown.replace(QStringLiteral("Strg"), QStringLiteral("Ctrl"));
    a->setShortcut(QKeySequence(shown, QKeySequence::PortableText));
    // With the default window context this key and the QShortcut from BuildActions would both
    // claim, say, Ctrl+S. Qt treats that as ambiguous and triggers neither.
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  a->setObjectName(QStringLiteral("cmd%1").arg(id));
  a->setData(id);
  a->setIcon(CommandIcon(id));
  a->setStatusTip(tip);
  if (!keys.isEmpty()) a->setShortcut(keys);
  if (menu) menu->addAction(a);
  // Ids such as 57601 occur in both menu sets, and the item added last replaces the earlier one
  // here. Command() therefore looks through the shown menus before it falls back on this map.
  actions_[id] = a;
  return a;
}

void CMainFrame::BuildActions() {
  // Accelerators live on the window, so they work whichever menu is shown.
  auto key = [this](const QKeySequence& k, auto slot) {
    // `slot` may be a member function or a lambda; connect takes both, with the window as the
    // receiver.
    auto* s = new QShortcut(k, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, slot);
  };
  key(QKeySequence(Qt::CTRL | Qt::Key_N), &CMainFrame::FileNew);
  key(QKeySequence(Qt::CTRL | Qt::Key_O), &CMainFrame::FileOpen);
  key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
    // The shortcut also fires when no calculation is open; ActiveChild() is null then and nothing
    // happens.
    if (CChildFrame* c = ActiveChild()) c->Save();
  });
  key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintActive(static_cast<int>(PrintMode::Dialog)); });
  key(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_P), &CMainFrame::ShowPicture);
  key(QKeySequence(Qt::Key_F6), [this] { area_->activateNextSubWindow(); });
  key(QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { area_->activatePreviousSubWindow(); });
  // The keys every multiple-document program has.
  key(QKeySequence(Qt::CTRL | Qt::Key_F6), [this] { area_->activateNextSubWindow(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { area_->activateNextSubWindow(); });
  // With Shift held, Qt reports the Tab key as Key_Backtab, so a sequence with Key_Tab would not
  // match here.
  key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { area_->activatePreviousSubWindow(); });
  // A child's own close action takes the platform's close keys; the rest
  // close it from here (a key bound twice would do nothing).
  for (const QKeySequence& closeKey : {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)})
    if (!QKeySequence::keyBindings(QKeySequence::Close).contains(closeKey))
      key(closeKey, [this] {
        // close() sends the child a close event, which the child may refuse, so the window can
        // still be open afterwards.
        if (CChildFrame* c = ActiveChild()) c->close();
      });

  auto* bar = addToolBar(QStringLiteral("Symbolleiste"));
  // The view menu finds the toolbar by this name and uses the result without a null check, so the
  // name has to stay the same in all these places.
  bar->setObjectName(QStringLiteral("toolbar59392"));
  bar->setIconSize(QSize(16, 15));
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  auto tool = [&](int id, const char* tip, auto slot) {
    QAction* a = bar->addAction(CommandIcon(id), U(tip));
    // ShowMenuFor finds the save and print buttons by these names, "tool57603" and "tool57607".
    a->setObjectName(QStringLiteral("tool%1").arg(id));
    a->setStatusTip(U(tip));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  // Returns a slot that calls the named method on whichever widget has the focus at the moment of
  // the click. invokeMethod looks the name up at run time, so a widget without such a slot is left
  // alone. The name is kept as a bare pointer: pass string literals only.
  auto focusCall = [](const char* method) {
    return [method] {
      if (QWidget* w = QApplication::focusWidget()) QMetaObject::invokeMethod(w, method);
    };
  };
  tool(57600, "Neue Berechnung", &CMainFrame::FileNew);
  tool(57601, "Öffnen", &CMainFrame::FileOpen);
  tool(57603, "Speichern", [this] {
    if (CChildFrame* c = ActiveChild()) c->Save();
  });
  bar->addSeparator();
  tool(57635, "Ausschneiden", focusCall("cut"));
  tool(57634, "Kopieren", focusCall("copy"));
  tool(57637, "Einfügen", focusCall("paste"));
  bar->addSeparator();
  tool(57607, "Drucken", [this] { PrintActive(static_cast<int>(PrintMode::Dialog)); });
  tool(57664, "Info über Finaro", &CMainFrame::ShowAbout);

  auto* status = statusBar();
  status->setObjectName(QStringLiteral("statusbar59393"));
  status->setAccessibleName(U("Statusleiste"));
  auto* ready = new QLabel(QStringLiteral("Bereit"));
  ready->setObjectName(QStringLiteral("readyPane"));
  // The stretch of 1 gives this pane the spare width. Announce and the window-activation handler
  // find it by its object name.
  status->addWidget(ready, 1);
  for (const char* indicator : {"UF", "NUM", "RF"}) {
    auto* l = new QLabel(U(indicator));
    l->setObjectName(QStringLiteral("indicator") + U(indicator));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    // All three panes get the width of "NUM" plus 10 pixels, so the shorter captions do not make
    // narrower panes.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("NUM")) + 10);
    status->addPermanentWidget(l);
  }
}

// Builds both menu sets once, owned by the window. ShowMenuFor later only swaps which set hangs in
// the menu bar, so an item's state and connections survive the change.
void CMainFrame::BuildMenus() {
  auto dispatch = [this](QAction* a, auto slot) { connect(a, &QAction::triggered, this, slot); };
  auto viewMenu = [&](QMenu* m) {
    QAction* bar = Add(m, 59392, U("&Symbolleiste"), U("Blendet die Symbolleiste ein oder aus"));
    QAction* status = Add(m, 59393, U("S&tatusleiste"), U("Blendet die Statusleiste ein oder aus"));
    bar->setCheckable(true);
    status->setCheckable(true);
    // Two view menus switch the same two bars, so a check mark may be out of date when its menu
    // opens; it is read afresh from what is visible. The `toggled` this may send sets the
    // visibility the bar already has.
    connect(m, &QMenu::aboutToShow, this, [this, bar, status] {
      bar->setChecked(findChild<QToolBar*>(QStringLiteral("toolbar59392"))->isVisible());
      status->setChecked(statusBar()->isVisible());
    });
    connect(bar, &QAction::toggled, this,
            [this](bool on) { findChild<QToolBar*>(QStringLiteral("toolbar59392"))->setVisible(on); });
    connect(status, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
  };
  // Runs once per file menu. All the items land in recentActions_, which lets UpdateRecentActions
  // bring both menus up to date in one pass.
  auto recentBlock = [&](QMenu* m) {
    QAction* placeholder = m->addAction(U("Letzte Datei"));
    placeholder->setEnabled(false);
    placeholder->setObjectName(QStringLiteral("recentPlaceholder"));
    for (int k = 0; k < kRecentCount; ++k) {
      QAction* a = m->addAction(QString());
      a->setObjectName(QStringLiteral("recent%1").arg(k + 1));
      a->setStatusTip(U("Öffnet dieses Dokument"));
      // The item stores its place, not a path: recent_[k] is read at the click and so follows
      // every reordering. The bounds check covers places that have no file.
      connect(a, &QAction::triggered, this, [this, k] {
        if (k < recent_.size()) OpenFile(recent_[k]);
      });
      recentActions_ << a;
    }
    recentActions_ << placeholder;
  };
  // What the welcome page promises in every menu: the settings, the guide and the online resources.
  auto settingsMenu = [&] {
    auto* settings = new QMenu(U("Einstellungen"), this);
    dispatch(
        Add(settings, 143, U("Aktive Währung festlegen"), U("Legt die Währung fest, die neue Berechnungen anzeigen")),
        &CMainFrame::ShowCurrency);
    {
      QAction* german = settings->addAction(U("Zahlen im deutschen Format anzeigen (1.510,42)"));
      german->setCheckable(true);
      // Set before `toggled` is connected, so showing the stored choice does not write it back or
      // announce it.
      german->setChecked(ShowsGermanFigures(store_));
      // Each menu bar has this menu; each shows the stored choice.
      connect(settings, &QMenu::aboutToShow, german, [this, german] {
        // Without the blocker, setChecked would send `toggled` when the other menu had changed the
        // setting, and merely opening this menu would write the store and announce a change.
        const QSignalBlocker quiet(german);
        german->setChecked(ShowsGermanFigures(store_));
      });
      german->setStatusTip(U("Zeigt Ergebnisse, Tabellen und Diagramme mit Tausenderpunkten und Dezimalkomma"));
      connect(german, &QAction::toggled, this, [this](bool on) {
        store_.WriteWhole(kDisplaySection, kGermanFiguresKey, on ? 1 : 0);
        // Flushed at once after the write, so the choice does not wait for a later save of the
        // settings.
        store_.Flush();
        Announce(on ? U("Zahlen werden ab der nächsten Berechnung im deutschen Format angezeigt.")
                    : U("Zahlen werden ab der nächsten Berechnung im Format 1510.42 angezeigt."));
      });
    }
    settings->addSeparator();
    dispatch(Add(settings, 32773, U("Taschenrechner"), U("Startet den Taschenrechner des Desktops")),
             &CMainFrame::StartCalculator);
    dispatch(Add(settings, 32774, U("Notepad"), U("Startet einen Texteditor")), &CMainFrame::StartTextEditor);
    return settings;
  };
  auto guideItems = [&](QMenu* help) {
    dispatch(Add(help, 180, U("Kurzanleitung"), U("Zeigt die Kurzanleitung zum ersten Programmstart")),
             &CMainFrame::ShowWelcome);
    dispatch(Add(help, 130, U("Online Ressourcen"), U("Zeigt die Finaro-Angebote im Internet")),
             &CMainFrame::ShowOnline);
  };
  const QString newTip = U("Erstellt eine neue Berechnung");
  const QString openTip = U("Öffnet eine gespeicherte Berechnung");
  const QString setupTip = U("Ändert die Druckeroptionen");
  const QString exitTip = U("Beendet das Programm; fragt, ob geänderte Berechnungen gespeichert werden sollen");

  // Main menu.
  {
    auto* file = new QMenu(U("&Datei"), this);
    dispatch(Add(file, 57600, U("&Neue Berechnung\tStrg+N"), newTip), &CMainFrame::FileNew);
    dispatch(Add(file, 57601, U("Ö&ffnen...\tStrg+O"), openTip), &CMainFrame::FileOpen);
    file->addSeparator();
    // The dialog works on SharedPrinter(), and so does the same item in the calculators' menu: a
    // setting accepted in one is there in the other.
    dispatch(Add(file, 57606, U("Drucker&einrichtung..."), setupTip), [this] {
      QPageSetupDialog dialog(&SharedPrinter(), this);
      dialog.exec();
    });
    file->addSeparator();
    recentBlock(file);
    file->addSeparator();
    // Goes through closeEvent, so leaving by the menu asks about modified documents just as the
    // window's close button does.
    dispatch(Add(file, 57665, U("&Beenden"), exitTip), &QWidget::close);
    auto* view = new QMenu(U("&Ansicht"), this);
    viewMenu(view);
    auto* settings = settingsMenu();
    auto* help = new QMenu(U(kHelpMenuTitle), this);
    guideItems(help);
    help->addSeparator();
    dispatch(
        Add(help, 57664, U("Inf&o über Finaro"), U("Zeigt Programminformationen, Versionsnummer und Copyright an")),
        &CMainFrame::ShowAbout);
    help->addSeparator();
    dispatch(Add(help, 32775, U("Mail an Finaro"), U("Schreibt eine E-Mail an den Finaro-Support")),
             &CMainFrame::MailToSupport);
    dispatch(Add(help, 32777, U("Finaro im Internet"), U("Öffnet die Finaro-Seiten im Internet")),
             &CMainFrame::OpenWebSite);
    // The order here is the order in the menu bar. EnsureTipsItem recognises the help menu by its
    // title, kHelpMenuTitle, not by its place.
    mainMenus_ = {file, view, settings, help};
  }
  // The calculators' menu.
  {
    auto* file = new QMenu(U("&Datei"), this);
    dispatch(Add(file, 57600, U("&Neu\tStrg+N"), newTip), &CMainFrame::FileNew);
    dispatch(Add(file, 57601, U("Ö&ffnen...\tStrg+O"), openTip), &CMainFrame::FileOpen);
    dispatch(Add(file, 57602, U("&Schließen"), U("Schließt die aktive Berechnung")), [this] {
      if (CChildFrame* c = ActiveChild()) c->close();
    });
    dispatch(Add(file, 57603, U("S&peichern\tStrg+S"), U("Speichert die aktive Berechnung")), [this] {
      if (CChildFrame* c = ActiveChild()) c->Save();
    });
    dispatch(Add(file, 57604, U("Speichern &unter..."), U("Speichert die aktive Berechnung unter einem neuen Namen")),
             [this] {
               if (CChildFrame* c = ActiveChild()) c->SaveAs();
             });
    file->addSeparator();
    dispatch(Add(file, 57607, U("&Drucken...\tStrg+P"), U("Druckt den Kurzbericht der aktiven Berechnung")),
             [this] { PrintActive(static_cast<int>(PrintMode::Dialog)); });
    dispatch(Add(file, 57609, U("Sei&tenansicht"), U("Zeigt den Kurzbericht so, wie er gedruckt wird")),
             [this] { PrintActive(static_cast<int>(PrintMode::Preview)); });
    dispatch(Add(file, 57606, U("Drucker&einrichtung..."), setupTip), [this] {
      QPageSetupDialog dialog(&SharedPrinter(), this);
      dialog.exec();
    });
    file->addSeparator();
    recentBlock(file);
    file->addSeparator();
    dispatch(Add(file, 57665, U("&Beenden"), exitTip), &QWidget::close);
    auto* view = new QMenu(U("&Ansicht"), this);
    viewMenu(view);
    auto* window = new QMenu(U("&Fenster"), this);
    dispatch(Add(window, 57648, U("Neues &Fenster"), U("Öffnet ein weiteres Fenster für die aktive Berechnung")),
             [this] {
               CChildFrame* c = ActiveChild();
               if (!c) return;
               // The new window shares the document itself, not a copy, so both edit the same
               // data. Attach comes before Open so that messages the view announces while opening
               // reach the status bar, and the titles are numbered last, when the area holds the
               // new window.
               auto* twin = Attach(new CChildFrame(c->Entry(), c->SharedDoc(), store_, c->DocTitle(), c->Path()));
               twin->View().Open();
               twin->NumberWindowsOfDocument();
             });
    dispatch(Add(window, 57650, U("Über&lappend"), U("Ordnet die Fenster überlappend an")), &CMainFrame::Cascade);
    dispatch(Add(window, 57651, U("&Nebeneinander"), U("Ordnet die Fenster nebeneinander an")),
             [this] { area_->tileSubWindows(); });
    dispatch(Add(window, 57649, U("&Symbole anordnen"), U("Ordnet die Symbole am unteren Fensterrand an")), [this] {
      // Lines the minimised windows up along the bottom edge, from the left in order of creation.
      // Two of them 160 pixels wide go to x = 0 and x = 160; windows that are not minimised stay
      // where they are.
      int x = 0;
      for (QMdiSubWindow* w : area_->subWindowList())
        if (w->isMinimized()) {
          w->move(x, area_->viewport()->height() - w->height());
          x += w->width();
        }
    });
    // The window entries are rebuilt at each opening, so titles, order and the check mark need no
    // upkeep while the menu is closed.
    connect(window, &QMenu::aboutToShow, this, [this, window] { ListWindows(window); });
    auto* help = new QMenu(U(kHelpMenuTitle), this);
    guideItems(help);
    help->addSeparator();
    dispatch(Add(help, 57664, U("Inf&o"), U("Zeigt Programminformationen, Versionsnummer und Copyright an")),
             &CMainFrame::ShowAbout);
    calcMenus_ = {file, view, settingsMenu(), window, help};
  }
  // Checked again whenever one of these menus opens, in addition to ShowMenuFor's own calls.
  for (QMenu* m : mainMenus_ + calcMenus_) connect(m, &QMenu::aboutToShow, this, &CMainFrame::EnsureTipsItem);
  UpdateRecentActions();
}

// Swaps the menu bar between the two sets. A null window, or one whose calculator has no file
// type, gets the main menus.
void CMainFrame::ShowMenuFor(QMdiSubWindow* window) {
  auto* child = qobject_cast<CChildFrame*>(window);
  const bool calc = child && HasOwnMenu(child->Entry());
  // Moving between two windows of the same kind leaves the bar as it is. The test for an empty bar
  // lets the very first call through, when there is nothing yet to keep.
  if (calc == calcMenuShown_ && !menuBar()->actions().isEmpty()) {
    EnsureTipsItem();
    return;
  }
  calcMenuShown_ = calc;
  // clear() only takes the menus out of the bar. They belong to the window and can be put back
  // later.
  menuBar()->clear();
  for (QMenu* m : calc ? calcMenus_ : mainMenus_) menuBar()->addMenu(m);
  EnsureTipsItem();
  for (const int id : {57603, 57607})
    if (QAction* a = findChild<QAction*>(QStringLiteral("tool%1").arg(id))) a->setEnabled(child != nullptr);
}

// Puts the tips item and a separator at the top of the shown help menu. It may be called any
// number of times: once the item is in front, nothing more is inserted.
void CMainFrame::EnsureTipsItem() {
  QMenu* help = nullptr;
  for (QAction* a : menuBar()->actions())
    if (a->menu() && a->text() == U(kHelpMenuTitle)) help = a->menu();
  auto tipsAction = [this](QMenu* owner) {
    auto* a = new QAction(U(kTipsItem), owner);
    a->setObjectName(QStringLiteral("cmd105"));
    a->setData(105);
    a->setStatusTip(U("Zeigt einen der Tipps und Tricks an."));
    connect(a, &QAction::triggered, this, &CMainFrame::ShowTips);
    return a;
  };
  if (help) {
    const QList<QAction*> items = help->actions();
    if (items.isEmpty() || items.front()->text() != U(kTipsItem)) {
      QAction* first = items.isEmpty() ? nullptr : items.front();
      QAction* tips = tipsAction(help);
      // Both insertions go before the old first item, so the result is tips, separator, old first
      // item. With an empty menu `first` is null, and Qt then appends instead.
      help->insertAction(first, tips);
      help->insertSeparator(first);
    }
    return;
  }
  // For a bar without a help menu. The spare one is made once and kept; while it hangs in the bar,
  // the search above finds it by its title and it is not added twice.
  if (!spareHelpMenu_) {
    spareHelpMenu_ = new QMenu(U(kHelpMenuTitle), this);
    spareHelpMenu_->addAction(tipsAction(spareHelpMenu_));
  }
  menuBar()->addMenu(spareHelpMenu_);
}

// The shown menu wins, so for an id in both sets the caller gets the item the user can see. With
// the main menu shown, 57603 is not in the bar and comes from actions_. The tips item, 105, is not
// made by Add and is found only through the bar.
QAction* CMainFrame::Command(int id) const {
  const QString name = QStringLiteral("cmd%1").arg(id);
  for (QAction* top : menuBar()->actions())
    if (top->menu())
      for (QAction* a : top->menu()->actions())
        if (a->objectName() == name) return a;
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

// Null when no window is active or the active one is not a CChildFrame; callers must check.
CChildFrame* CMainFrame::ActiveChild() const { return qobject_cast<CChildFrame*>(area_->activeSubWindow()); }

QList<CChildFrame*> CMainFrame::Children() const {
  QList<CChildFrame*> out;
  for (QMdiSubWindow* w : area_->subWindowList())
    if (auto* c = qobject_cast<CChildFrame*>(w)) out << c;
  return out;
}

// The one way a window enters the area, used for new, loaded and twin windows alike. The area
// takes ownership of it, and the signals are connected before it shows and becomes active. The
// caller opens the view afterwards.
CChildFrame* CMainFrame::Attach(CChildFrame* child) {
  area_->addSubWindow(child);
  connect(child, &CChildFrame::saved, this, &CMainFrame::AddRecent);
  connect(child, &CChildFrame::titleChanged, this, &CMainFrame::UpdateTitle);
  connect(&child->View(), &FormView::announced, this, &CMainFrame::Announce);
  child->show();
  // Before the main window shows, the area has no size yet: its show event fits the window then.
  if (area_->isVisible()) child->FitInside(area_->viewport()->rect());
  area_->setActiveSubWindow(child);
  return child;
}

void CMainFrame::Cascade() {
  area_->cascadeSubWindows();
  const QRect room = area_->viewport()->rect();
  // Each window may reach from its own corner to the bottom right of the area. One placed at (60,
  // 60) in an area of 800 by 600 has 740 by 540 left.
  for (CChildFrame* c : Children()) c->FitInside(QRect(c->pos(), room.bottomRight()));
}

void CMainFrame::ListWindows(QMenu* menu) {
  // actions() returns a list of its own, so removing from the menu does not disturb the loop. The
  // property marks the separator too, otherwise one more would stay behind at each opening.
  for (QAction* a : menu->actions())
    if (a->property("fa3WindowEntry").toBool()) {
      menu->removeAction(a);
      a->deleteLater();
    }
  const QList<QMdiSubWindow*> windows = area_->subWindowList();
  if (windows.isEmpty()) return;
  menu->addSeparator()->setProperty("fa3WindowEntry", true);
  for (qsizetype k = 0; k < windows.size(); ++k) {
    // The entry can outlive its window until the menu is next opened; the QPointer turns null when
    // the window is deleted, and the click then does nothing.
    QPointer<QMdiSubWindow> window = windows[k];
    // "[*]" is Qt's place for the unsaved-changes mark and would show as plain text in a menu. A
    // single & would turn into an access key, so "A&B" becomes "A&&B". The window's own title is
    // not touched.
    const QString title =
        window->windowTitle().remove(QStringLiteral("[*]")).replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(title));
    a->setProperty("fa3WindowEntry", true);
    a->setObjectName(QStringLiteral("window%1").arg(k + 1));
    a->setStatusTip(U("Aktiviert dieses Fenster"));
    a->setCheckable(true);
    a->setChecked(window == area_->activeSubWindow());
    connect(a, &QAction::triggered, this, [this, window] {
      if (window) area_->setActiveSubWindow(window);
    });
  }
}

// Returns null when the entry is not built. The counter is keyed by the entry's address and the
// window keeps a reference to it, so pass an entry of the catalogue, never a temporary copy.
CChildFrame* CMainFrame::OpenNew(const CatalogueEntry& entry) {
  if (!entry.IsBuilt()) return nullptr;
  // Counted separately for each calculator and raised before use: the first document gets 1, the
  // next 2, even if the first has been closed meanwhile. The empty path below marks a document
  // that has no file yet.
  const QString title = QString::fromStdString(entry.DocumentName()) + QString::number(++newCounters_[&entry]);
  auto* child = Attach(new CChildFrame(entry, std::shared_ptr<CalcDocument>(NewDocument(entry)), store_, title, {}));
  child->View().Open();
  return child;
}

// Finds the calculator by the file's name, then looks for a window that already shows the file,
// and only then loads. The window is made after a successful load, so a failure leaves nothing
// open: the user gets a message and the caller null.
CChildFrame* CMainFrame::OpenFile(const QString& path) {
  const QFileInfo info(path);
  const CatalogueEntry* entry = FindByFileName(info.fileName().toStdString());
  if (!entry) {
    Inform(this, U("Die Datei „%1“ kann nicht geöffnet werden:\nFür die Endung „.%2“ gibt es keinen Rechner in Finaro.")
                     .arg(QDir::toNativeSeparators(path), info.suffix()));
    return nullptr;
  }
  // A file already open is brought to the front and not read again, which keeps its unsaved
  // changes. New documents have an empty path and are passed over.
  for (CChildFrame* c : Children())
    if (!c->Path().isEmpty() && c->Path() == info.absoluteFilePath()) {
      area_->setActiveSubWindow(c);
      return c;
    }
  auto doc = std::shared_ptr<CalcDocument>(NewDocument(*entry));
  // This form only lends its table to the loader and goes when the function returns; the window is
  // given the catalogue entry, not this form.
  const auto form = entry->makeForm();
  if (auto err = LoadDocumentFile(QDir::toNativeSeparators(path).toStdString(), *doc, &form->Table())) {
    Inform(this, QString::fromStdString(*err));
    return nullptr;
  }
  auto* child = Attach(new CChildFrame(*entry, doc, store_, info.fileName(), info.absoluteFilePath()));
  child->View().Open();
  AddRecent(info.absoluteFilePath());
  return child;
}

void CMainFrame::FileNew() {
  std::vector<const CatalogueEntry*> built;
  for (const auto& e : Catalogue())
    if (e.IsBuilt()) built.push_back(&e);
  if (built.empty()) return;
  // With a single calculator there is nothing to choose, so the dialog is skipped.
  if (built.size() == 1) {
    OpenNew(*built.front());
    return;
  }
  QDialog dialog(this);
  dialog.setWindowTitle(U("Neu"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* caption = new QLabel(U("&Neue Berechnung:"));
  layout->addWidget(caption);
  auto* list = new QListWidget;
  list->setAccessibleName(U("Neue Berechnung"));
  // The & in the caption makes Alt+N an access key; as a label cannot take the focus, its buddy,
  // the list, gets it.
  caption->setBuddy(list);
  for (const auto* e : built) list->addItem(QString::fromStdString(e->NewChoiceName()));
  list->setCurrentRow(0);
  // Every entry in sight, without scrolling.
  list->setMinimumHeight(list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth() + 4);
  list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 8);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Cancel)->setText(U("Abbrechen"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  BindAccessKeys(&dialog);
  // The list was filled in the order of `built`, so the row is the index into it. currentRow() is
  // -1 when nothing is selected, which must not reach the conversion to size_t.
  if (dialog.exec() == QDialog::Accepted && list->currentRow() >= 0)
    OpenNew(*built[static_cast<size_t>(list->currentRow())]);
}

// Shows a message in the status bar's first pane. It stays until the next message, or until
// another window is activated and "Bereit" returns.
void CMainFrame::Announce(const QString& text) {
  auto* ready = findChild<QLabel*>(QStringLiteral("readyPane"));
  if (!ready) return;
  ready->setText(text);
  // The pane's name is its text: a screen reader reads out the change.
  QAccessibleEvent event(ready, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void CMainFrame::FileOpen() {
  // Every calculation file first, so that no type is hidden; then each type alone.
  QStringList filters, patterns;
  for (const auto& e : Catalogue())
    if (e.IsBuilt() && e.HasFileType()) {
      // An extension ".anu" gives the pattern "*.anu", used twice: in the type's own filter and in
      // the combined one.
      const QString pattern = QStringLiteral("*") + QString::fromStdString(e.Extension());
      filters << QString::fromStdString(e.FilterText()) + QStringLiteral(" (") + pattern + QLatin1Char(')');
      patterns << pattern;
    }
  // Prepended after the loop because it needs all the patterns; as the first filter it is the one
  // the dialog starts with.
  filters.prepend(U(kAllCalculationFiles) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
  filters << U("Alle Dateien (*)");
  QFileDialog dialog(this, U("Öffnen"), QDir::currentPath(), filters.join(QStringLiteral(";;")));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) OpenFile(dialog.selectedFiles().first());
}

// Takes the mode as an int and turns it back into a PrintMode, so pass only values of that enum.
// Refresh follows because OnPrint works on the live view and may leave the title or the unsaved
// mark out of date.
void CMainFrame::PrintActive(int mode) {
  CChildFrame* c = ActiveChild();
  if (!c) return;
  c->View().Logic().OnPrint(c->View(), static_cast<PrintMode>(mode));
  c->Refresh();
}

void CMainFrame::ShowTips() { RunModalForm(MakeTipsDialog(DataFolderList()), nullptr, store_, this); }
void CMainFrame::ShowCurrency() { RunModalForm(MakeCurrencyDialog(), nullptr, store_, this); }
void CMainFrame::ShowOnline() { RunModalForm(MakeOnlineDialog(), nullptr, store_, this); }
void CMainFrame::ShowWelcome() { RunModalForm(MakeWelcomeDialog(), nullptr, store_, this); }
void CMainFrame::ShowAbout() { RunModalForm(MakeAboutDialog(), nullptr, store_, this); }
void CMainFrame::ShowPicture() { RunModalForm(MakePictureDialog(), nullptr, store_, this); }

void CMainFrame::StartCalculator() { StartDesktopProgramOrTell(this, DesktopProgram::Calculator); }

void CMainFrame::StartTextEditor() { StartDesktopProgramOrTell(this, DesktopProgram::TextEditor); }

void CMainFrame::MailToSupport() { OpenWithDesktop(this, QString::fromStdString(SupportMailLink())); }

void CMainFrame::OpenWebSite() { OpenWithDesktop(this, U(product::kWebAddress)); }

// Moves a file to the front instead of listing it twice: opening B with A, B, C listed gives B, A,
// C. `path` must not refer to an entry of recent_ itself, since removeAll takes that entry out
// before prepend reads it.
void CMainFrame::AddRecent(const QString& path) {
  recent_.removeAll(path);
  recent_.prepend(path);
  while (recent_.size() > kRecentCount) recent_.removeLast();
  // All places are written, the unused ones as empty text, so no old entry lingers in the store;
  // the constructor skips the empty ones.
  for (int k = 0; k < kRecentCount; ++k)
    store_.WriteText(kRecentSection, "File" + std::to_string(k + 1),
                     k < recent_.size() ? recent_[k].toStdString() : std::string());
  UpdateRecentActions();
}

void CMainFrame::UpdateRecentActions() {
  for (QAction* a : recentActions_) {
    // Must come before the number is read: the placeholder's name also begins with "recent" but
    // has no number after it.
    if (a->objectName() == QStringLiteral("recentPlaceholder")) {
      a->setVisible(recent_.isEmpty());
      continue;
    }
    // Drops the six letters of "recent": "recent3" gives 3 and so index 2, the third file.
    const int k = a->objectName().mid(6).toInt() - 1;
    a->setVisible(k < recent_.size());
    if (k < recent_.size()) a->setText(QStringLiteral("&%1 %2").arg(k + 1).arg(QDir::toNativeSeparators(recent_[k])));
  }
}

// title_ is set in full before setWindowTitle, because changeEvent compares the window's title
// with it and restores it. A closed window can still be the active one until it is deleted, hence
// the IsClosed test.
void CMainFrame::UpdateTitle() {
  CChildFrame* c = ActiveChild();
  title_ = U(kMainTitle);
  if (c && !c->IsClosed()) title_ += QStringLiteral(" - ") + c->windowTitle().remove(QStringLiteral("[*]"));
  setWindowTitle(title_);
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  for (CChildFrame* c : Children()) c->FitInside(area_->viewport()->rect());
}

// Restoring the title causes another title change, but by then windowTitle() equals title_ and the
// exchange ends. Until UpdateTitle has first run, title_ is empty and titles are left alone.
void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A maximised child window puts its own title in brackets behind ours.
  if (event->type() == QEvent::WindowTitleChange && !title_.isEmpty() && windowTitle() != title_)
    setWindowTitle(title_);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Every modified document asks once, before any window closes: cancelling keeps them all.
  QList<CalcDocument*> asked;
  // A document with several windows is asked about only through the first of them. That window is
  // activated beforehand so the user sees which calculation the question is about.
  for (CChildFrame* c : Children()) {
    if (asked.contains(&c->Doc())) continue;
    asked << &c->Doc();
    area_->setActiveSubWindow(c);
    if (!c->MaySave()) {
      event->ignore();
      return;
    }
  }
  // Reached only when all the questions were answered without cancelling and any save succeeded.
  // The windows close without asking, or the same questions would come a second time.
  for (CChildFrame* c : Children()) c->CloseWithoutAsking();
  QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  // After a drag from another program that program is still active; bringing this window forward
  // puts any message from OpenFile in view.
  activateWindow();
  OpenDropped(*event->mimeData());
}

// Opens the dropped files one after another and ignores web addresses. A file OpenFile refuses
// brings its message, and the rest are still opened.
void CMainFrame::OpenDropped(const QMimeData& dropped) {
  for (const QUrl& url : dropped.urls())
    if (url.isLocalFile()) OpenFile(url.toLocalFile());
}

}  // namespace fa3
