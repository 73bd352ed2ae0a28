// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `wordpack install` and `wordpack list`: the user's own packs.

#include "packs/packlocations.h"

#include <QStringList>
#include <QTextStream>

namespace ws {

class PackCommands {
public:
    PackCommands(QTextStream& out, QTextStream& err, PackLocations locations);

    static QString Usage();
    // `args` without the command's name. 0 done, 1 failed, 2 bad usage (with `*why` set).
    int Install(const QStringList& args, QString* why);
    int List(const QStringList& args, QString* why);

private:
    QTextStream& out_;
    QTextStream& err_;
    PackLocations locations_;
};

}  // namespace ws
