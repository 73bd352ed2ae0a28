// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/classsync.h"

#include "classserver/serverconfig.h"
#include "classserver/syncworker.h"
#include "platform/services.h"
#include "shell/afterfirstpaint.h"

namespace ws {

// Loads the server's configuration and, when there is one, makes a worker over the progress store
// that starts after the first paint and sends at once whenever the session reports a change.
ClassSync::ClassSync(QWidget* window, const QString& storePath, Prompter& prompter,
                     Session& session) {
    QString error;
    const std::optional<ServerConfig> config = ServerConfig::LoadDefault(&error);
    if (!config) {
        // No configuration and no error means the computer is in no class, so nothing is said.
        if (!error.isEmpty())
            new AfterFirstPaint(window, {[&prompter, error] {
                                    prompter.Ask(error, QStringLiteral("蓝桔英语"), PromptButtons::Ok,
                                                 PromptIcon::Information);
                                }});
        return;
    }
    joined_ = true;
    worker_ = std::make_unique<SyncWorker>(*config, storePath);
    new AfterFirstPaint(window, {[this] { worker_->Start(); }});
    hearing_ = session.Listen([this](const SessionValue&) { worker_->SendNow(); });
}

// Defined here, where SyncWorker is complete, as the unique_ptr needs to delete it.
ClassSync::~ClassSync() = default;

QString ClassSync::Mark() const { return worker_ ? worker_->Mark() : QString(); }

}  // namespace ws
