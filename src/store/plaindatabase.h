// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace ws {

class mdu_MyCrypto;

// Keeps a database plain for one operation: whatever happens in between, the file is
// scrambled again before the operation ends or its error propagates.
class PlainDatabase {
public:
    PlainDatabase(mdu_MyCrypto& crypto, const QString& scrambledPath, QString plainPath);
    ~PlainDatabase();
    PlainDatabase(const PlainDatabase&) = delete;
    PlainDatabase& operator=(const PlainDatabase&) = delete;

    const QString& path() const { return plainPath_; }
    // Scrambles now, letting a failure propagate (the destructor only tries).
    void Scramble();

private:
    mdu_MyCrypto& crypto_;
    QString plainPath_;
    bool open_ = true;
};

}  // namespace ws
