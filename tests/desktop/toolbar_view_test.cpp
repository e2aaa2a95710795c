// The toolbar and menu icons: the theme's where it has them, else the program's own.
#include <QIcon>
#include <QToolBar>

#include "desktop/command_icons.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// Starts the program under an icon theme that does not exist and checks that toolbar and menu
// commands still carry icons. The toolbar's are compared pixel by pixel with the PNG files in the
// program's resources, the menus' only for being there. The theme name is global to the process,
// so it is put back at the end.
TEST_F(Desktop, ToolbarAndMenuShowTheKnownIconsAlsoWithoutAnIconTheme) {
  const QString theme = QIcon::themeName();
  QIcon::setThemeName(QStringLiteral("fa3-no-such-theme"));
  ModalWatcher watcher;
  CMainFrame& frame = *Start().MainFrame();
  const std::pair<int, const char*> commands[] = {
      {57600, "document-new"}, {57601, "document-open"}, {57603, "document-save"},  {57635, "edit-cut"},
      {57634, "edit-copy"},    {57637, "edit-paste"},    {57607, "document-print"}, {57664, "help-about"},
  };
  for (const auto& [id, name] : commands) {
    auto* tool = frame.findChild<QAction*>(QStringLiteral("tool%1").arg(id));
    ASSERT_NE(tool, nullptr) << id;
    // Both images are brought into one format, because QImage also compares formats when it checks
    // for equality.
    const QImage own = QImage(QStringLiteral(":/res/icons/16x16/%1.png").arg(QLatin1String(name)))
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(own.isNull()) << name;
    EXPECT_TRUE(tool->icon().pixmap(16, 16).toImage().convertToFormat(own.format()) == own) << name;
  }
  // The menu items of the same commands carry them too.
  for (const int id : {57600, 57601, 57664}) EXPECT_FALSE(frame.Command(id)->icon().isNull()) << id;
  frame.OpenNew(*FindByKey("annuity"));
  for (const int id : {57603, 57604, 57607, 57609}) EXPECT_FALSE(frame.Command(id)->icon().isNull()) << id;
  // A command without a picture gives a null icon.
  EXPECT_TRUE(CommandIcon(57665).isNull());
  QIcon::setThemeName(theme);
}

}  // namespace
}  // namespace fa3
