// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/shippedpack.h"

#include "store/appfolder.h"
#include "store/appsettings.h"

#include <QDir>
#include <QFileInfo>

namespace ws {

// A settings file beside the executable decides for that folder; otherwise the path is computed
// without checking that it exists, so /opt/x/bin gives /opt/x/share/wordstudy/pack.
QString ShippedSamplePack(const QString& executableFolder) {
    const QString beside =
        AppFolder::MatchEntry(executableFolder, QLatin1String(AppSettings::kFileName));
    if (QFileInfo(beside).isFile()) return executableFolder;
    return QDir::cleanPath(executableFolder + QStringLiteral("/../share/wordstudy/pack"));
}

}  // namespace ws
