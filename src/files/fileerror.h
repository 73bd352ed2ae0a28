// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error every file operation below the shell throws, and the pieces of its texts.

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

namespace ws {

// A failure the program cannot go on from (missing database, wrong password, a file that
// cannot be renamed...). The shell shows `what()` in a message box, scrambles every content
// file this run made plain, and exits non-zero.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

namespace files {

// The system's text for an errno value.
QString Reason(int error);
// A path as the user's system writes it.
QString Native(const QString& path);
// A path as the system calls take it.
QByteArray Encoded(const QString& path);
// "WHAT "PATH": REASON", WHAT translated: give it as QT_TRANSLATE_NOOP("files", "Cannot write").
[[noreturn]] void Fail(const char* what, const QString& path, int error);

// Test seam of the callers that own one: runs before every change on disk ("mkdir",
// "write", "rename", "sync", …) with the path about to change.
using Hook = std::function<void(const char* operation, const QString& path)>;
inline void Before(const Hook& hook, const char* operation, const QString& path) {
    if (hook) hook(operation, path);
}

}  // namespace files
}  // namespace ws
