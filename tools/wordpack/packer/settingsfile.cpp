// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/settingsfile.h"

#include "files/durablewrite.h"

namespace ws {

// Builds the whole text in UTF-8, one Name=value line per setting, and hands it to WriteReplace in
// one call. Values are written without escaping, so none may hold a line break.
void SettingsFile::Write(const QString& folder, const AppSettings& s) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(AppSettings::kFileName);
    QByteArray text = "# Written by wordpack. The program reads these four settings.\n";
    text += "WordDatabaseName=" + s.WordDatabaseName.toUtf8() + '\n';
    text += "DatabasePassword=" + s.DatabasePassword.toUtf8() + '\n';
    text += "MakerHomePage=" + s.MakerHomePage.toUtf8() + '\n';
    text += "MakerWebHost=" + s.MakerWebHost.toUtf8() + '\n';
    files::WriteReplace(path, text);
}

}  // namespace ws
