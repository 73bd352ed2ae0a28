// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/moduleplaysound.h"

#include <sys/stat.h>

#include <QFile>

#include "platform/services.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "files/nofollow.h"
#include "store/trimspaces.h"

namespace ws {

namespace {
QString WordSoundPath(const AppFolder& folder, const QString& word) {
    return folder.Path(QStringLiteral("voice\\") + word + QStringLiteral(".wav"));
}

// A word sound is the file itself: a link in its place is no sound.
bool IsSoundFile(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) nofollow::ReportLink(path);
    return S_ISREG(st.st_mode);
}
}  // namespace

ModulePlaySound::ModulePlaySound(const AppFolder& folder, mdu_MyCrypto& crypto, AudioOutput& audio,
                                 Sleeper& sleeper)
    : folder_(folder), crypto_(crypto), audio_(audio), sleeper_(sleeper) {}

void ModulePlaySound::PlayWordSound(const QString& word) {
    const QString w = TrimSpaces(word);
    const bool safe = AppFolder::IsSafeName(w);
    if (!safe || !IsSoundFile(WordSoundPath(folder_, w))) crypto_.SoundToPlain(w);
    PlayWaveFile(w);
    sleeper_.Sleep(10);
    crypto_.SoundToScrambled(w);
}

bool ModulePlaySound::PlayWaveFile(const QString& word) {
    const QString w = TrimSpaces(word);
    // A word that is no plain file name has no sound.
    if (!AppFolder::IsSafeName(w)) return false;
    const QString path = WordSoundPath(folder_, w);
    if (!IsSoundFile(path)) return false;
    return audio_.PlayFileSync(path);
}

void ModulePlaySound::PlayAppSound(int16_t kind) {
    const char* name = kind == SuccessWav ? "SuccessWav1.wav"
                       : kind == FailWav  ? "FailWav0.wav"
                                          : "Notify0.wav";
    audio_.PlayFileSync(folder_.Path(QStringLiteral("appvoice\\") + QLatin1String(name)));
    sleeper_.Sleep(500);
}

}  // namespace ws
