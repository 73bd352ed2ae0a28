// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the system keeps a user's own data and settings and the data every account shares;
// the program's folders are "wordstudy" below them.

#include <QString>
#include <QStringList>

namespace ws::places {

// $XDG_DATA_HOME; on Windows %APPDATA%, the roaming profile.
QString UserDataRoot();
// $XDG_CONFIG_HOME; on Windows %APPDATA% too.
QString UserConfigRoot();
// $XDG_DATA_DIRS (/usr/local/share:/usr/share when unset), absolute ones only; on Windows
// %PROGRAMDATA%.
QStringList SystemDataRoots();

}  // namespace ws::places
