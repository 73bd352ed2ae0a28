// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows how far packing has come: a bar redrawn in place on a terminal, a plain line at
// every tenth otherwise (a log, a build).

#include "packer/mediabatch.h"

#include <QTextStream>

namespace ws {

class ProgressReporter {
public:
    ProgressReporter(QTextStream& stream, bool terminal);
    void Show(const MediaProgress& p);
    // Ends the bar's line, so what follows starts on a fresh one.
    void Finish();

private:
    QTextStream& stream_;
    bool terminal_;
    int lastTenth_ = 0;
    int lastPercent_ = -1;
    bool drawn_ = false;
};

}  // namespace ws
