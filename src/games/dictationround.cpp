// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/dictationround.h"

#include "platform/services.h"

#include <utility>

namespace ws {

// Holds one dictation round as plain state: order_ lists indexes into the copied words_, position_
// walks along it, and tries_ and finished_ belong to the current word. Start shuffles order_ from
// the last place down, while StartInOrder leaves it as given. Check and GiveUp decide a word
// through Finish, whose finished_ flag keeps it from being counted again until Next clears it.
void DictationRound::Start(const std::vector<WordRecord>& words, RoundKey key) {
    words_ = words;
    key_ = std::move(key);
    key_.activity = Activity::Dictation;
    key_.wordCount = static_cast<int>(words_.size());
    order_.clear();
    for (size_t i = 0; i < words_.size(); ++i) order_.push_back(i);
    random_.Randomize();
    for (int i = static_cast<int>(order_.size()) - 1; i > 0; --i)
        std::swap(order_[static_cast<size_t>(i)], order_[static_cast<size_t>(random_.Draw(i + 1))]);
    position_ = 0;
    tries_ = 0;
    finished_ = false;
    rightFirst_ = rightSecond_ = 0;
    missed_.clear();
}

void DictationRound::StartInOrder(const std::vector<WordRecord>& words, RoundKey key) {
    words_ = words;
    key_ = std::move(key);
    key_.activity = Activity::Review;
    key_.wordCount = static_cast<int>(words_.size());
    order_.clear();
    for (size_t i = 0; i < words_.size(); ++i) order_.push_back(i);
    position_ = 0;
    tries_ = 0;
    finished_ = false;
    rightFirst_ = rightSecond_ = 0;
    missed_.clear();
}

DictationRound::Step DictationRound::Check(const QString& typed) {
    // Tested before Current(), which indexes order_ without a bounds check.
    if (!HasWord() || finished_) return Step::Empty;
    switch (CheckSpelling(typed, Current().English, CurrentIsPhrase())) {
    case DictationVerdict::Empty:
        return Step::Empty;
    case DictationVerdict::Right:
        // tries_ counts wrong entries only, so 0 here means the first entry was right.
        return Finish(tries_ == 0 ? Outcome::RightFirst : Outcome::RightSecond);
    case DictationVerdict::Wrong:
        break;
    }
    // The first wrong entry raises tries_ from 0 to 1 and allows another; the second makes it 2
    // and the word is missed.
    if (++tries_ < 2) return Step::TryAgain;
    return Finish(Outcome::Missed);
}

bool DictationRound::CurrentIsPhrase() const {
    const WordRecord& w = Current();
    return w.Composition != 0 || w.English.trimmed().contains(QLatin1Char(' '));
}

DictationRound::Step DictationRound::GiveUp() {
    if (!HasWord() || finished_) return Step::Empty;
    return Finish(Outcome::Missed);
}

DictationRound::Step DictationRound::Finish(Outcome outcome) {
    finished_ = true;
    last_ = outcome;
    if (outcome == Outcome::RightFirst) ++rightFirst_;
    if (outcome == Outcome::RightSecond) ++rightSecond_;
    if (outcome != Outcome::Missed) return Step::Right;
    missed_.push_back({CurrentEnglish(), Current().Chinese.trimmed()});
    return Step::Missed;
}

Answer DictationRound::FinishedAnswer() const {
    Answer answer;
    if (!HasWord()) return answer;
    const WordRecord& w = Current();
    answer.section = w.Section;
    answer.english = w.English.trimmed();
    answer.chinese = w.Chinese.trimmed();
    // last_ changes only in Finish, so read the answer after the word is decided and before Next
    // moves on.
    answer.outcome = last_;
    return answer;
}

bool DictationRound::Next() {
    // position_ stops at the end of order_, so further calls keep returning false.
    if (HasWord()) ++position_;
    tries_ = 0;
    finished_ = false;
    return HasWord();
}

}  // namespace ws
