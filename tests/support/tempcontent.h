// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private copy of the sample content pack for one test, removed afterwards.

#include <QString>
#include <QMap>
#include <QTemporaryDir>

namespace ws::test {

class TempContent {
public:
    // Copies the built sample pack (or `source`, when given) into a fresh temporary folder.
    explicit TempContent(const QString& source = QString());
    const QString& path() const { return path_; }
    // Every file below the folder (relative path -> bytes), to compare before and after.
    QMap<QString, QByteArray> Snapshot() const;

private:
    QTemporaryDir dir_;
    QString path_;
};

QString SampleContentDir();  // the pack made by the build; never written by tests
QString SharedFixturesDir();  // ../shared/fixtures beside the checkout (may be absent)

}  // namespace ws::test
