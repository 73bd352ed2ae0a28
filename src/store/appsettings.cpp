// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/appsettings.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <cerrno>
#include <cstring>

#include "store/appfolder.h"
#include "files/nofollow.h"
#include "store/storeerror.h"

namespace ws {

// Reads the settings file in one pass into a table of keys and values, then picks the four
// required settings from it. Every failure leaves as a StoreError, so a caller never sees a partly
// filled result. Unknown keys are ignored.
AppSettings AppSettings::Load(const AppFolder& folder) {
    const QString path = folder.Path(QLatin1String(kFileName));
    const auto fail = [&](const QString& reason) {
        return StoreError(QCoreApplication::translate("store", "Cannot read the settings file \"%1\": %2")
                              .arg(QDir::toNativeSeparators(path), reason));
    };
    // The file itself, never a link's target: a link in its place is a missing file.
    const int fd = nofollow::OpenFile(path);
    // ELOOP is how the open reports a link; it is reworded as ENOENT so that the message speaks of
    // a missing file.
    if (fd < 0 && errno == ELOOP) throw fail(files::Reason(ENOENT));
    if (fd < 0) throw fail(files::Reason(errno));
    QFile file;
    // QFile owns the descriptor only once this open succeeds, so the failure branch closes it by
    // hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw fail(file.errorString());
    }
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark left here would become part of the first key, as trimmed() does not remove
    // it.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    // Values are taken as written after the first '=' (a password may hold spaces);
    // keys are trimmed.
    QHash<QString, QString> values;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Values are not trimmed later, so the '\r' of a Windows line ending would stay in them.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#'))) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        // "Key = a=b" gives the key "Key" and the value " a=b". A repeated key keeps its last
        // value.
        values.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }

    // Keys match by exact letter case. A key with nothing after '=' counts as present and gives an
    // empty value.
    auto take = [&](const char* key) {
        const auto it = values.constFind(QLatin1String(key));
        if (it == values.constEnd())
            throw StoreError(QCoreApplication::translate("store", "The settings file \"%1\" has no setting \"%2\".")
                                 .arg(QDir::toNativeSeparators(path), QLatin1String(key)));
        return *it;
    };
    AppSettings s;
    s.WordDatabaseName = take("WordDatabaseName");
    s.DatabasePassword = take("DatabasePassword");
    s.MakerHomePage = take("MakerHomePage");
    s.MakerWebHost = take("MakerWebHost");
    // The name becomes a file name in the content folder, so it must be one plain component.
    if (!AppFolder::IsSafeName(s.WordDatabaseName))
        throw StoreError(
            QCoreApplication::translate("store", "The settings file \"%1\" names no valid word database (\"%2\").")
                .arg(QDir::toNativeSeparators(path), s.WordDatabaseName));
    return s;
}

}  // namespace ws
