// SPDX-License-Identifier: GPL-3.0-or-later
#include "packs/packlocations.h"

#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/storeerror.h"
#include "platform/dataplaces.h"

#include <QCoreApplication>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace ws {

namespace {
// Maps pack names to folders below the per-user data home and keeps the pack chosen last in an INI
// file below the config home. HasPack and LastChosen check a name with IsValidName before they use
// it or hand it out, whereas PackPath only joins strings. Reading and writing the settings both go
// through SettingsToRead, which may move the old file, so even these const methods can change the
// disk.
const char* const kChosenKey = "Pack";
}

PackLocations::PackLocations(QString userDataHome, QString userConfigHome)
    : home_(std::move(userDataHome)), configHome_(std::move(userConfigHome)) {
    if (configHome_.isEmpty()) configHome_ = home_;
}

QString PackLocations::DefaultUserDataHome() {
    return places::UserDataRoot() + QStringLiteral("/wordstudy");
}

QString PackLocations::DefaultUserConfigHome() {
    return places::UserConfigRoot() + QStringLiteral("/wordstudy");
}

QString PackLocations::SettingsPath() const {
    return configHome_ + '/' + QLatin1String(kSettingsFile);
}

QString PackLocations::SettingsToRead() const {
    const QString path = SettingsPath();
    const QString old = home_ + '/' + QLatin1String(kSettingsFile);
    // When both homes are the same folder, as the defaults are on Windows, the two paths are equal
    // and there is nothing to move. A file already in the config folder wins, and the old one is
    // left as it is.
    if (old == path || QFileInfo::exists(path) || !QFileInfo::exists(old)) return path;
    // A rename, so the choice is in one place or the other, never in both or neither.
    if (QDir().mkpath(configHome_) && QFile::rename(old, path)) return path;
    return old;
}

QString PackLocations::PacksRoot() const { return home_ + '/' + QLatin1String(kPacksFolder); }

QString PackLocations::PackPath(const QString& name) const { return PacksRoot() + '/' + name; }

QString PackLocations::NameProblem(const QString& name) {
    const QString rule = QCoreApplication::translate("store", 
        "a pack name is one folder name of at most %1 bytes in UTF-8, not starting with a dot, "
        "without line breaks or control characters")
                             .arg(kMaxNameBytes);
    // Tabs and newlines are in the control category, but the line and paragraph separators have
    // Unicode categories of their own and must be compared separately.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return rule;
    if (!AppFolder::IsSafeName(name) || name.startsWith('.')) return rule;
    // Bytes count here, not characters: 85 Chinese characters of three bytes each make 255 and
    // pass, 86 make 258 and are refused.
    const qsizetype bytes = name.toUtf8().size();
    if (bytes > kMaxNameBytes) return rule + QCoreApplication::translate("store", " (this one has %1)").arg(bytes);
    return {};
}

bool PackLocations::IsValidName(const QString& name) { return NameProblem(name).isEmpty(); }

bool PackLocations::HasPack(const QString& name) const {
    if (!IsValidName(name)) return false;
    const QFileInfo dir(PackPath(name));
    return dir.isDir() &&
           QFileInfo(AppFolder::MatchEntry(dir.filePath(), QLatin1String(AppSettings::kFileName)))
               .isFile();
}

QStringList PackLocations::PackNames() const {
    QStringList names;
    for (const QString& name : QDir(PacksRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (HasPack(name)) names << name;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Runs of digits compare by value, so "Unit 2" sorts before "Unit 10".
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

QString PackLocations::LastChosen() const {
    const QSettings settings(SettingsToRead(), QSettings::IniFormat);
    const QString name = settings.value(QLatin1String(kChosenKey)).toString();
    // The file can be edited by hand, so a stored name such as ".x" is read as no choice, which
    // means the sample pack.
    return IsValidName(name) ? name : QString();
}

int PackLocations::ReviewSessionWords(int fallback) const {
    const QSettings settings(SettingsToRead(), QSettings::IniFormat);
    bool ok = false;
    // A missing or non-numeric value leaves ok false, so "abc", 0 and 201 all give the fallback.
    const int n = settings.value(QStringLiteral("review_words")).toInt(&ok);
    return ok && n >= 1 && n <= 200 ? n : fallback;
}

void PackLocations::SetLastChosen(const QString& name) const {
    // Moved first, so the file keeps whatever else a later release stores in it.
    SettingsToRead();
    QDir().mkpath(configHome_);
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    // The sample pack is stored as an absent key, which LastChosen reads back as an empty name.
    if (name.isEmpty())
        settings.remove(QLatin1String(kChosenKey));
    else
        settings.setValue(QLatin1String(kChosenKey), name);
    // QSettings delays its writes and throws nothing, so the write is forced here to make status()
    // tell whether it worked.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw StoreError(QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(settings.fileName())));
}

}  // namespace ws
