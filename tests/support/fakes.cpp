// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"

#include <QFileInfo>
#include <QMetaObject>

namespace ws::test {

// Played paths and shown dialogs are recorded before the test's hook runs, so the hook finds them
// listed.
bool FakeAudio::PlayFileSync(const QString& path) {
    played << path;
    if (onPlay) onPlay(path);
    return result && QFileInfo::exists(path);
}

void FakeModal::ShowModal(QDialog* dialog) {
    const QString name = QString::fromLatin1(dialog->metaObject()->className());
    shown << name;
    // show() returns at once, so the handler runs without a nested loop.
    dialog->show();
    auto it = handlers.find(name);
    if (it != handlers.end()) it->second(dialog);
    if (dialog->isVisible()) dialog->close();
}

}  // namespace ws::test
