// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's store, sound and effects over a private copy of the sample pack, as
// the program opens it, with the fakes of fakes.h as its services.

#include "shell/formmain.h"

#include "fakes.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "study/effects/modtranseffects.h"
#include "tempcontent.h"

namespace ws::test {

struct ProgramRig : FakeServices {
    ProgramRig()
        : folder(content.path()),
          crypto(folder),
          settings(AppSettings::Load(folder)),
          db(folder, crypto, settings, reader, prompter, timeline),
          sound(folder, crypto, audio, timeline),
          effects(timeline, timeline, random) {}
    // The window is gone by now: nothing of the pack is left plain.
    ~ProgramRig() { crypto.ScrambleAllLeftPlain(); }

    FormMainDeps Deps() { return {db, sound, effects, folder, crypto, settings, services}; }

    TempContent content;
    AppFolder folder;
    mdu_MyCrypto crypto;
    AppSettings settings;
    MdbTableReader reader;
    ModuleDB2 db;
    ModulePlaySound sound;
    modTransEffects effects;
};

}  // namespace ws::test
