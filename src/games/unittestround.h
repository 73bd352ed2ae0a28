// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One unit test: every word of the unit asked once, in an order drawn at the start, with the
// quiz's choices; counts the answers, keeps the words to practise and makes each answer as
// the progress store keeps it. Lives in memory only.

#include "games/quizdraw.h"
#include "progress/answer.h"
#include "store/moduledb2.h"

#include <vector>

namespace ws {

class RandomSource;

class UnitTestRound {
public:
    enum class Answer { Right, Wrong, NotKnown };
    struct Missed {
        QString english, chinese;
        Answer answer;
    };
    static constexpr int kDontKnow = QuizDraw::kPlaces;  // the "不知道答案" choice

    explicit UnitTestRound(RandomSource& random) : random_(random), draw_(random) {}

    // `key`: where the answers belong; its word count is the round's.
    void Start(const std::vector<WordRecord>& words, RoundKey key = {});
    const RoundKey& Key() const { return key_; }
    bool HasQuestion() const { return position_ < order_.size(); }
    const WordRecord& Current() const { return words_[order_[position_]]; }
    // Index into the unit's words of each place's meaning, or QuizDraw::kEmpty.
    const QuizDraw::Places& Choices() const { return places_; }
    const std::vector<WordRecord>& Words() const { return words_; }
    bool Answered() const { return answered_; }

    // `choice`: 0..3 a place, kDontKnow for "不知道答案". Only the first answer counts.
    Answer Choose(int choice);
    // The current question's answer once chosen, without its time (the recorder stamps it).
    ws::Answer ChosenAnswer() const;
    // Moves to the next question; false when the test is over.
    bool Next();

    int Total() const { return static_cast<int>(order_.size()); }
    int Number() const { return static_cast<int>(position_) + 1; }  // of the current question
    int Asked() const { return right_ + wrong_ + notKnown_; }
    int Right() const { return right_; }
    int Wrong() const { return wrong_; }
    int NotKnown() const { return notKnown_; }
    int PercentRight() const;  // of the questions answered, rounded halves to even
    const std::vector<Missed>& ToPractise() const { return missed_; }

private:
    void DrawQuestion();

    RandomSource& random_;
    RoundKey key_;
    QuizDraw draw_;
    std::vector<WordRecord> words_;
    std::vector<int16_t> order_;
    size_t position_ = 0;
    QuizDraw::Places places_{};
    bool answered_ = false;
    Answer last_ = Answer::NotKnown;
    int right_ = 0, wrong_ = 0, notKnown_ = 0;
    std::vector<Missed> missed_;
};

}  // namespace ws
