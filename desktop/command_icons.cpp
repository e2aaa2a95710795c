// Icons of the toolbar and menus by command id.
#include "desktop/command_icons.h"

#include <QString>

namespace fa3 {

QIcon CommandIcon(int id) {
  static const std::pair<int, const char*> names[] = {
      {57600, "document-new"},     {57601, "document-open"},  {57603, "document-save"},
      {57604, "document-save-as"}, {57635, "edit-cut"},       {57634, "edit-copy"},
      {57637, "edit-paste"},       {57607, "document-print"}, {57609, "document-print-preview"},
      {57664, "help-about"},
  };
  // Found by linear search; the first entry whose id matches ends the loop.
  for (const auto& [command, name] : names) {
    if (command != id) continue;
    const QString n = QString::fromLatin1(name);
    QIcon own;
    for (const char* size : {"16x16", "32x32"})
      own.addFile(QStringLiteral(":/res/icons/%1/%2.png").arg(QLatin1String(size), n));
    // The bundled pictures are only the fallback: id 57600 asks the theme for "document-new" and,
    // where it has none, shows the 16x16 or 32x32 file of that name.
    return QIcon::fromTheme(n, own);
  }
  return {};
}

}  // namespace fa3
