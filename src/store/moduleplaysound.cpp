#include "store/moduleplaysound.h"

#include <QFileInfo>

#include "platform/services.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/trimspaces.h"

namespace ws {

namespace {
QString WordSoundPath(const AppFolder& folder, const QString& word) {
    return folder.Path(QStringLiteral("voice\\") + word + QStringLiteral(".wav"));
}
}  // namespace

ModulePlaySound::ModulePlaySound(const AppFolder& folder, mdu_MyCrypto& crypto, AudioOutput& audio,
                                 Sleeper& sleeper)
    : folder_(folder), crypto_(crypto), audio_(audio), sleeper_(sleeper) {}

void ModulePlaySound::PlayWordSound(const QString& word) {
    const QString w = TrimSpaces(word);
    const bool safe = AppFolder::IsSafeName(w);
    if (!safe || !QFileInfo::exists(WordSoundPath(folder_, w))) crypto_.SoundToPlain(w);
    PlayWaveFile(w);
    sleeper_.Sleep(10);
    crypto_.SoundToScrambled(w);
}

bool ModulePlaySound::PlayWaveFile(const QString& word) {
    const QString w = TrimSpaces(word);
    // A word that is no plain file name has no sound.
    if (!AppFolder::IsSafeName(w)) return false;
    const QString path = WordSoundPath(folder_, w);
    if (!QFileInfo::exists(path)) return false;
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
