// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/storeproblem.h"

#include <QSqlError>
#include <QStorageInfo>

namespace ws {

namespace {
// SQLite's primary result codes (sqlite3.h), as the QSQLITE driver gives them.
constexpr int kBusy = 5, kLocked = 6, kReadOnly = 8, kIoErr = 10, kCorrupt = 11, kFull = 13,
              kCantOpen = 14, kNotADb = 26;
// 1 << 20 is 1,048,576 bytes; with less than this free, ProblemOf reads a failed write as a full
// disk.
constexpr qint64 kNearlyFull = 1 << 20;
}  // namespace

// None gives a null string. The switch has no default, so a new enumerator without its own case
// ends at the general text below.
QString ProblemText(StoreProblem problem) {
    switch (problem) {
    case StoreProblem::None:
        return {};
    case StoreProblem::Busy:
        return QStringLiteral("被另一个程序占用");
    case StoreProblem::DiskFull:
        return QStringLiteral("磁盘已满");
    case StoreProblem::ReadOnly:
        return QStringLiteral("只读");
    case StoreProblem::Damaged:
        return QStringLiteral("文件已损坏");
    case StoreProblem::Foreign:
        return QStringLiteral("不是成绩记录文件");
    case StoreProblem::Newer:
        return QStringLiteral("由更新版本的程序写成");
    case StoreProblem::Other:
        break;
    }
    return QStringLiteral("无法读写");
}

StoreProblem ProblemOf(const QSqlError& error, const QString& folder) {
    bool number = false;
    // The driver hands over the code as text. The low byte is the primary code: 778 & 0xFF is 10,
    // which is kIoErr.
    const int code = error.nativeErrorCode().toInt(&number) & 0xFF;  // extended codes too
    if (!number) return StoreProblem::Other;
    switch (code) {
    case kBusy:
    case kLocked:
        return StoreProblem::Busy;
    case kReadOnly:
    case kCantOpen:
        return StoreProblem::ReadOnly;
    case kCorrupt:
    case kNotADb:
        return StoreProblem::Damaged;
    case kFull:
        return StoreProblem::DiskFull;
    case kIoErr: {
        // A full disk often reaches SQLite as a failed write of its journal or shared memory.
        const QStorageInfo disk(folder);
        // An invalid QStorageInfo reports -1 bytes available, which would pass as nearly full, so
        // isValid() has to be tested first. Exactly 1 << 20 bytes free still gives Other.
        return disk.isValid() && disk.bytesAvailable() < kNearlyFull ? StoreProblem::DiskFull
                                                                     : StoreProblem::Other;
    }
    default:
        return StoreProblem::Other;
    }
}

}  // namespace ws
