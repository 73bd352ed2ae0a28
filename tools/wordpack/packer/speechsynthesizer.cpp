// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/speechsynthesizer.h"

#include <QCoreApplication>

#include <espeak-ng/speak_lib.h>

#include <mutex>

namespace ws {

namespace {

// Speaks text through espeak-ng, whose state belongs to the whole process, so Start and Speak each
// hold one mutex from beginning to end. Start launches the library once, remembers its sample rate
// in g_rate and then sets the voice and pace. Speak returns rate 0 and no samples while g_rate is
// still 0, so Start has to come first.
std::mutex& Turn() {
    static std::mutex m;
    return m;
}

int g_rate = 0;  // the library's sample rate once started

int Collect(short* wav, int count, espeak_EVENT* events) {
    // `user_data` is the sample vector Speak hands to espeak_Synth. Dividing by 32768 maps -32768
    // to exactly -1.0; returning 0 lets the synthesis go on.
    auto* into = static_cast<std::vector<float>*>(events->user_data);
    if (wav && into)
        for (int i = 0; i < count; ++i) into->push_back(wav[i] / 32768.0f);
    return 0;
}

}  // namespace

QString SpeechSynthesizer::Start(const QString& voice) {
    std::lock_guard lock(Turn());
    if (g_rate == 0) {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) return QCoreApplication::translate("wordpack", "espeak-ng could not start (is espeak-ng-data installed?)");
        g_rate = rate;
        espeak_SetSynthCallback(Collect);
    }
    // A voice's name ("English_(Great_Britain)", "gmw/en") or a language ("en-gb"), as
    // espeak-ng's own command takes them.
    const QByteArray name = voice.toUtf8();
    // Borrows the bytes of `name`, which must outlive the lookup below.
    espeak_VOICE byLanguage{};
    byLanguage.languages = name.constData();
    if (espeak_SetVoiceByName(name.constData()) != EE_OK && espeak_SetVoiceByProperties(&byLanguage) != EE_OK)
        return QCoreApplication::translate("wordpack", "espeak-ng has no voice \"%1\" (espeak-ng --voices lists them)").arg(voice);
    espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
    return QString();
}

SoundConverter::Pcm SpeechSynthesizer::Speak(const QString& text) {
    SoundConverter::Pcm pcm;
    std::lock_guard lock(Turn());
    if (g_rate == 0) return pcm;
    pcm.rate = g_rate;
    pcm.keepRate = true;  // espeak-ng speaks at 22,050 Hz already
    const QByteArray utf8 = text.toUtf8();
    // The length counts the closing zero byte. In synchronous mode Collect has run before this
    // returns, so a pointer to the local `pcm` is enough.
    if (espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     &pcm.samples) != EE_OK)
        pcm.samples.clear();
    return pcm;
}

}  // namespace ws
