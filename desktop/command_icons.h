#pragma once
#include <QIcon>

namespace fa3 {

// The icon a user knows for a command (new, open, save, cut, ...): from the
// desktop's icon theme, else the program's own; a null icon for other commands.
QIcon CommandIcon(int id);

}  // namespace fa3
