// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/fatalstop.h"

#include "controls/dialogs.h"
#include "store/mdu_mycrypto.h"
#include "store/storeerror.h"

#include <cstdio>
#include <exception>
#include <unistd.h>

namespace ws {

namespace {
mdu_MyCrypto* g_crypto = nullptr;
bool g_stopping = false;
}  // namespace

void FatalStop::Watch(mdu_MyCrypto* crypto) { g_crypto = crypto; }

void FatalStop::CleanUp() noexcept {
    if (g_crypto) g_crypto->ScrambleAllLeftPlain();
}

void FatalStop::Stop(const QString& message, int exitCode) {
    // Scramble first: the box may wait long, and the user may end the session meanwhile.
    CleanUp();
    if (!g_stopping) {
        g_stopping = true;
        ShowMessageBox(QStringLiteral("程序遇到错误，必须退出：\n\n") + message,
                       QStringLiteral("蓝桔英语"), PromptButtons::Ok, PromptIcon::Critical);
    }
    CleanUp();
    std::fflush(stdout);
    std::fflush(stderr);
    // Nested event loops and half-finished handlers are still on the stack: leave without
    // unwinding them.
    ::_exit(exitCode);
}

WordStudyApplication::WordStudyApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool WordStudyApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const UnitWithoutWords&) {
        // Its message box has been shown already.
        FatalStop::CleanUp();
        std::fflush(stdout);
        ::_exit(1);
    } catch (const StoreError& e) {
        FatalStop::Stop(e.message());
    } catch (const std::exception& e) {
        FatalStop::Stop(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        FatalStop::Stop(QStringLiteral("程序遇到未知错误，必须退出。"));
    }
}

}  // namespace ws
