// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the sample pack the program ships lies. A build tree or a copied application folder
// holds it beside the executable (the folder has the pack's wordstudy.ini); a program
// installed as PREFIX/bin/wordstudy finds it, architecture-independent data, in
// PREFIX/share/wordstudy/pack.

#include <QString>

namespace ws {

QString ShippedSamplePack(const QString& executableFolder);

}  // namespace ws
