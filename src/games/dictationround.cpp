// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/dictationround.h"

#include "platform/services.h"
#include "review/reviewsession.h"

#include <utility>

namespace ws {

// Runs one round over its own copy of the words, with order_ holding indexes into it and position_
// the current place. Start shuffles the order, StartReview keeps the session's. For each word
// Check or GiveUp leads to Finish, which counts the outcome and builds the answer, and Next moves
// on and clears the per-word state. Current and what builds on it need HasWord to be true.
void DictationRound::Begin(const std::vector<WordRecord>& words, RoundKey key, Activity activity) {
    words_ = words;
    key_ = std::move(key);
    key_.activity = activity;
    key_.wordCount = static_cast<int>(words_.size());
    order_.clear();
    for (size_t i = 0; i < words_.size(); ++i) order_.push_back(i);
    position_ = 0;
    tries_ = 0;
    finished_ = false;
    rightFirst_ = rightSecond_ = 0;
    missed_.clear();
}

void DictationRound::Start(const std::vector<WordRecord>& words, RoundKey key) {
    Begin(words, std::move(key), Activity::Dictation);
    random_.Randomize();
    // Shuffles from the back, settling one place per step: three words take i = 2, then i = 1.
    // With no words i starts at -1 and the loop is skipped.
    for (int i = static_cast<int>(order_.size()) - 1; i > 0; --i)
        std::swap(order_[static_cast<size_t>(i)], order_[static_cast<size_t>(random_.Draw(i + 1))]);
}

void DictationRound::StartReview(const ReviewSession& session) {
    std::vector<WordRecord> words;
    for (const ReviewWord& r : session.words()) {
        WordRecord w;
        w.English = r.english;
        w.Chinese = r.chinese;
        w.Section = static_cast<int16_t>(r.section);
        // Carries the session's phrase flag in the field CurrentIsPhrase reads, so a phrase
        // without an inner blank still has an optional final mark.
        w.Composition = r.phrase ? 1 : 0;
        words.push_back(w);
    }
    Begin(words, session.key(), Activity::Review);
}

DictationRound::Decision DictationRound::Check(const QString& typed) {
    // Once a word is decided, further entries give an Empty step until Next, so no word is counted
    // or answered twice.
    if (!HasWord() || finished_) return {};
    switch (CheckSpelling(typed, Current().English, CurrentIsPhrase())) {
    case DictationVerdict::Empty:
        return {};
    case DictationVerdict::Right:
        // tries_ counts wrong entries only, so 0 here means right at the first try.
        return Finish(tries_ == 0 ? Outcome::RightFirst : Outcome::RightSecond);
    case DictationVerdict::Wrong:
        break;
    }
    // The first wrong entry makes tries_ 1 and allows another try; the second makes it 2 and the
    // word is missed.
    if (++tries_ < 2) return {Step::TryAgain, std::nullopt};
    return Finish(Outcome::Missed);
}

bool DictationRound::CurrentIsPhrase() const {
    const WordRecord& w = Current();
    return w.Composition != 0 || w.English.trimmed().contains(QLatin1Char(' '));
}

DictationRound::Decision DictationRound::GiveUp() {
    if (!HasWord() || finished_) return {};
    return Finish(Outcome::Missed);
}

DictationRound::Decision DictationRound::Finish(Outcome outcome) {
    finished_ = true;
    if (outcome == Outcome::RightFirst) ++rightFirst_;
    if (outcome == Outcome::RightSecond) ++rightSecond_;
    const WordRecord& w = Current();
    Answer answer;
    answer.section = w.Section;
    answer.english = w.English.trimmed();
    answer.chinese = w.Chinese.trimmed();
    answer.outcome = outcome;
    // The answer goes out for each outcome, but only a missed word goes on to the list that
    // Missed() counts.
    if (outcome != Outcome::Missed) return {Step::Right, answer};
    missed_.push_back({CurrentEnglish(), Current().Chinese.trimmed()});
    return {Step::Missed, answer};
}

bool DictationRound::Next() {
    // position_ stops at the number of words, so calling Next again after the end keeps returning
    // false.
    if (HasWord()) ++position_;
    tries_ = 0;
    finished_ = false;
    return HasWord();
}

}  // namespace ws
