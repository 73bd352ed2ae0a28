// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL's disk audio driver for a test: what the program plays is written to a file as raw
// device samples, so a test can tell sound from silence without a sound card.

#include <QFile>
#include <QString>

#include <cstdlib>

namespace ws::test {

inline void UseDiskAudio(const QString& deviceFile) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", QFile::encodeName(deviceFile).constData(), 1);
}

inline void StopDiskAudio() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace ws::test
