// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/packlocations.h"

#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/storeerror.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace ws {

namespace {
// Finds packs as subfolders of one folder in the user's data home and keeps small settings in an
// INI file beside that folder. A pack counts when its name is valid and its folder holds the
// application's settings file; PackNames lists by the same test. Each read or write of the INI
// file opens it anew, so the home path is the only member state these methods use.
const char* const kChosenKey = "Pack";
}

PackLocations::PackLocations(QString userDataHome) : home_(std::move(userDataHome)) {}

QString PackLocations::DefaultUserDataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/wordstudy");
}

QString PackLocations::PacksRoot() const { return home_ + '/' + QLatin1String(kPacksFolder); }

QString PackLocations::PackPath(const QString& name) const { return PacksRoot() + '/' + name; }

// The dot rule also shuts out hidden folders, which the directory listing may otherwise be asked
// about by name.
bool PackLocations::IsValidName(const QString& name) {
    return AppFolder::IsSafeName(name) && !name.startsWith('.');
}

bool PackLocations::HasPack(const QString& name) const {
    // The name is checked before it becomes part of a path.
    if (!IsValidName(name)) return false;
    const QFileInfo dir(PackPath(name));
    return dir.isDir() &&
           QFileInfo(AppFolder::MatchEntry(dir.filePath(), QLatin1String(AppSettings::kFileName)))
               .isFile();
}

QStringList PackLocations::PackNames() const {
    QStringList names;
    // A packs folder that does not exist lists nothing, so the result is empty and no error is
    // raised.
    for (const QString& name : QDir(PacksRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (HasPack(name)) names << name;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare by value, so "Unit 2" sorts before "Unit 10".
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

// Gives an empty string when nothing valid is stored. The pack itself may be gone by now; HasPack
// answers that.
QString PackLocations::LastChosen() const {
    const QSettings settings(home_ + '/' + QLatin1String(kSettingsFile), QSettings::IniFormat);
    const QString name = settings.value(QLatin1String(kChosenKey)).toString();
    return IsValidName(name) ? name : QString();
}

int PackLocations::ReviewSessionWords(int fallback) const {
    const QSettings settings(home_ + '/' + QLatin1String(kSettingsFile), QSettings::IniFormat);
    bool ok = false;
    const int n = settings.value(QStringLiteral("review_words")).toInt(&ok);
    // An absent entry, text that is no number, 0 or 201 all give the fallback; 1 and 200 are
    // accepted.
    return ok && n >= 1 && n <= 200 ? n : fallback;
}

void PackLocations::SetLastChosen(const QString& name) const {
    QDir().mkpath(home_);
    QSettings settings(home_ + '/' + QLatin1String(kSettingsFile), QSettings::IniFormat);
    if (name.isEmpty())
        settings.remove(QLatin1String(kChosenKey));
    else
        settings.setValue(QLatin1String(kChosenKey), name);
    // Writes now, so that status() below reports a failed write while the caller can still be
    // told.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw StoreError(QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(settings.fileName())));
}

}  // namespace ws
