// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One dictation round: every word of the unit once, in an order drawn at the start. A word
// gets two tries; right at the first, right at the second, or missed (a second miss or
// "不会写"). Plain state, no widgets: it also makes each decided word's answer as the
// progress store keeps it.

#include "games/dictationcheck.h"
#include "progress/answer.h"
#include "store/moduledb2.h"

#include <optional>
#include <vector>

namespace ws {

class RandomSource;
class ReviewSession;

class DictationRound {
public:
    enum class Step { Empty, Right, TryAgain, Missed };
    struct MissedWord {
        QString english, chinese;
    };
    // What a try decided: with a decided word, its answer as the store keeps it (without
    // its time, which the recorder stamps).
    struct Decision {
        Step step = Step::Empty;
        std::optional<Answer> answer;
    };

    explicit DictationRound(RandomSource& random) : random_(random) {}

    // `key`: where the answers belong; its word count is the round's.
    void Start(const std::vector<WordRecord>& words, RoundKey key = {});
    // Today's review: its words in the session's order (the most overdue first), under its key.
    void StartReview(const ReviewSession& session);
    const RoundKey& Key() const { return key_; }
    bool HasWord() const { return position_ < order_.size(); }
    const WordRecord& Current() const { return words_[order_[position_]]; }
    size_t CurrentIndex() const { return order_[position_]; }  // into the words given
    QString CurrentEnglish() const { return Current().English.trimmed(); }
    // A phrase or sentence: its final mark may be left out.
    bool CurrentIsPhrase() const;
    int Tries() const { return tries_; }
    bool Finished() const { return finished_; }  // the current word is decided

    // An empty entry is not checked and costs no try.
    Decision Check(const QString& typed);
    Decision GiveUp();  // "不会写"
    bool Next();    // false when the round is over

    int Total() const { return static_cast<int>(order_.size()); }
    int Number() const { return static_cast<int>(position_) + 1; }  // of the current word
    int RightFirst() const { return rightFirst_; }
    int RightSecond() const { return rightSecond_; }
    int Missed() const { return static_cast<int>(missed_.size()); }
    const std::vector<MissedWord>& MissedWords() const { return missed_; }

private:
    Decision Finish(Outcome outcome);
    void Begin(const std::vector<WordRecord>& words, RoundKey key, Activity activity);

    RandomSource& random_;
    RoundKey key_;
    std::vector<WordRecord> words_;
    std::vector<size_t> order_;
    size_t position_ = 0;
    int tries_ = 0;
    bool finished_ = false;
    int rightFirst_ = 0, rightSecond_ = 0;
    std::vector<MissedWord> missed_;
};

}  // namespace ws
