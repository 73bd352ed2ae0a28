// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/moduleplaysound.h"

#include "platform/services.h"
#include "store/appfolder.h"
#include "store/trimspaces.h"
#include "store/wordmedia.h"

namespace ws {

namespace {
// The sound file itself: a link in its place is no sound (AppFolder::IsContentFile).
QString WordSoundFile(const QString& word) { return QStringLiteral("voice/") + word + QStringLiteral(".wav"); }
}  // namespace

ModulePlaySound::ModulePlaySound(const AppFolder& folder, mdu_MyCrypto& crypto, AudioOutput& audio,
                                 Sleeper& sleeper)
    : folder_(folder), crypto_(crypto), audio_(audio), sleeper_(sleeper) {}

void ModulePlaySound::PlayWordSound(const QString& word) {
    WordMedia media(folder_, crypto_, ContentKind::Sound, TrimSpaces(word));
    if (media.exists()) audio_.PlayFileSync(media.path());
    sleeper_.Sleep(10);
    media.Scramble();
}

bool ModulePlaySound::PlayWaveFile(const QString& word) {
    const QString w = TrimSpaces(word);
    // A word that is no plain file name has no sound.
    if (!AppFolder::IsSafeName(w)) return false;
    if (!folder_.IsContentFile(WordSoundFile(w))) return false;
    return audio_.PlayFileSync(folder_.Path(WordSoundFile(w)));
}

void ModulePlaySound::PlayAppSound(int16_t kind) {
    const char* name = kind == SuccessWav ? "SuccessWav1.wav"
                       : kind == FailWav  ? "FailWav0.wav"
                                          : "Notify0.wav";
    audio_.PlayFileSync(folder_.Path(QStringLiteral("appvoice\\") + QLatin1String(name)));
    sleeper_.Sleep(500);
}

}  // namespace ws
