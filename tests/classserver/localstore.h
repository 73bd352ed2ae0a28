// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A computer's own progress store in a temporary folder, joined to a class.

#include "progress/answerlog.h"
#include "progress/progressstore.h"

#include <QString>
#include <QVariant>
#include <QTemporaryDir>

namespace ws::test {

class LocalStore {
public:
    LocalStore();
    bool ok() const { return store.IsOpen(); }
    QString path() const { return dir.filePath(QStringLiteral("progress.sqlite")); }
    // `count` dictation answers of book 1 unit 1, words w0, w1, …; `english` overrides all.
    void Record(int count, const QString& english = {});

    QTemporaryDir dir;
    ProgressStore store;
    ProgressRound round;
    int recorded = 0;
};

}  // namespace ws::test

namespace ws::test {
// One statement on the file through a connection of its own.
void QueryLocal(const QString& path, const QString& sql);
// The first value of `sql`'s first row.
QVariant QueryLocalValue(const QString& path, const QString& sql);
}  // namespace ws::test
