// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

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

// The stored unit has no words: the message box has been shown, the program ends.
class UnitWithoutWords : public std::runtime_error {
public:
    UnitWithoutWords() : std::runtime_error("unit without words") {}
};

}  // namespace ws
