// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The way out for failures nothing else handles: a modal message box with the reason, every
// content file this run made plain scrambled again, and a non-zero exit.

#include <QApplication>
#include <QString>

namespace ws {

class mdu_MyCrypto;

class FatalStop {
public:
    // The conversions whose plain files must be scrambled again before the program stops.
    static void Watch(mdu_MyCrypto* crypto);
    [[noreturn]] static void Stop(const QString& message, int exitCode = 1);
    // Scrambles what is plain; no message, for an ordinary end.
    static void CleanUp() noexcept;
};

// Catches what an event handler lets through and stops with FatalStop instead of letting
// it unwind through Qt's event loop.
class WordStudyApplication : public QApplication {
public:
    WordStudyApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ws
