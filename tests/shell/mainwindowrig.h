// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window over a store rig, as the shell's tests build it.

#include "progress/progressrecorder.h"
#include "progress/progressstore.h"
#include "shell/formmain.h"
#include "storerig.h"
#include "study/effects/modtranseffects.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace ws::test {

// "w0" to "w2" ("词0" to "词2") in the first section of book 1 unit 1.
inline void AddThreeWords(StoreRig& rig) {
    for (int i = 0; i < 3; ++i)
        rig.AddWord({1, 1, 1, 0, QStringLiteral("w%1").arg(i), QStringLiteral("词%1").arg(i)});
}

inline FormMainDeps MainWindowDeps(StoreRig& rig, modTransEffects& effects) {
    return FormMainDeps{*rig.db,     *rig.sound,   effects,     *rig.folder,
                        *rig.crypto, rig.settings, rig.services};
}

// Initialised and shown, as the program's start leaves it.
inline std::unique_ptr<FormMain> ShownMainWindow(const FormMainDeps& deps) {
    auto window = std::make_unique<FormMain>(deps);
    window->Form_Initialize();
    window->show();
    return window;
}

// Three words, a progress store of its own (the test opens it) and the effects: what a main
// window that keeps answers is made from.
struct RecordingRig {
    RecordingRig()
        : progress(std::make_unique<ProgressStore>(tmp.path() + "/progress.sqlite")),
          effects(rig.timeline, rig.timeline, rig.random) {
        AddThreeWords(rig);
    }
    FormMainDeps Deps() {
        FormMainDeps deps = MainWindowDeps(rig, effects);
        deps.progress = &progress;
        return deps;
    }
    StoreRig rig;
    QTemporaryDir tmp;
    ProgressRecorder progress;
    modTransEffects effects;
};

}  // namespace ws::test
