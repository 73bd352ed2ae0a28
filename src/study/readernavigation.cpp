// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/readernavigation.h"

#include "platform/services.h"
#include "store/moduledb2.h"
#include "study/autoplay.h"

#include <utility>

namespace ws {

// Decides which word or section the reader goes to next. It reads the section's word count from
// the store and moves the index kept there, while section_ is its own. Nothing is loaded here: the
// caller shows the word. After Step::Section the caller must also call EnterSection, because Next
// has not yet selected the new section in the store.
ReaderNavigation::ReaderNavigation(ModuleDB2& db, RandomSource& random, Prompter& prompter,
                                   Autoplay& autoplay)
    : db_(db), random_(random), prompter_(prompter), autoplay_(autoplay) {}

void ReaderNavigation::EnterSection(int16_t index) {
    section_ = index;
    db_.SelectSection(static_cast<int16_t>(index + 1));
}

bool ReaderNavigation::HasWords() const { return db_.SectionWordCount() > 0; }

bool ReaderNavigation::HasWord() const {
    return db_.CurrentWordIndex >= 0 && db_.CurrentWordIndex < db_.SectionWordCount();
}

// Next and Previous both return early on an empty section, so Draw is never asked for a number out
// of zero.
int16_t ReaderNavigation::DrawWordIndex() {
    random_.Randomize();
    return static_cast<int16_t>(random_.Draw(db_.SectionWordCount()));
}

ReaderNavigation::Step ReaderNavigation::Next(bool random) {
    const int16_t count = db_.SectionWordCount();
    if (count == 0) return Step::Stay;
    if (random) {
        db_.CurrentWordIndex = DrawWordIndex();
        return Step::Word;
    }
    if (db_.CurrentWordIndex < count - 1) {
        ++db_.CurrentWordIndex;
        return Step::Word;
    }
    const int finished = section_ + 1;
    // The offer wraps: with section_ at 2, finished is 3 and offered is 3 % 3 + 1 = 1.
    const int offered = (section_ + 1) % 3 + 1;
    PromptAnswer answer;
    {
        Autoplay::PromptScope open(autoplay_);
        answer = prompter_.Ask(QStringLiteral("您已经浏览完本单元第%1节内容，继续浏览第%2节吗？")
                                   .arg(finished)
                                   .arg(offered),
                               QStringLiteral("单词听读"), PromptButtons::OkCancel,
                               PromptIcon::Information);
    }
    if (answer != PromptAnswer::Ok) return Step::Stay;
    section_ = static_cast<int16_t>((section_ + 1) % 3);
    return Step::Section;
}

bool ReaderNavigation::Previous(bool random) {
    const int16_t count = db_.SectionWordCount();
    if (count == 0) return false;
    if (random)
        db_.CurrentWordIndex = DrawWordIndex();
    else if (db_.CurrentWordIndex == 0)
        db_.CurrentWordIndex = static_cast<int16_t>(count - 1);
    else
        --db_.CurrentWordIndex;
    return true;
}

bool ReaderNavigation::MarkSeenOnScreen() {
    // Paints after the first stop here, so a held word is reported at most once.
    if (seenOnScreen_) return false;
    seenOnScreen_ = true;
    return heldWord_.has_value();
}

void ReaderNavigation::HoldSpeech(const QString& english) {
    heldWord_ = english;
}

std::optional<QString> ReaderNavigation::TakeHeldSpeech() {
    // Emptying the slot as it is read keeps a word from being spoken twice.
    return std::exchange(heldWord_, std::nullopt);
}

}  // namespace ws
