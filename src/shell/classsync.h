// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A joined computer's sending while the window is up: started after the first paint, so
// start-up costs nothing; a server.conf that cannot be used is said once and the program
// goes on without the server.

#include "progress/session.h"

#include <QString>

#include <memory>

class QWidget;

namespace ws {

class Prompter;
class SyncWorker;

class ClassSync {
public:
    // `window`, `prompter` and `session` outlive this. When another child starts learning,
    // what the one before answered is sent at once, not at the next look.
    ClassSync(QWidget* window, const QString& storePath, Prompter& prompter, Session& session);
    ~ClassSync();

    bool joined() const { return joined_; }
    // The report's quiet mark: "已同步" or "未同步: N"; empty when not in a class.
    QString Mark() const;

private:
    std::unique_ptr<SyncWorker> worker_;
    bool joined_ = false;
    Session::Hearing hearing_;
};

}  // namespace ws
