// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/unittestround.h"

#include "platform/roundhalfeven.h"
#include "platform/services.h"

#include <cmath>
#include <utility>

namespace ws {

// Runs one test on its own copy of the word list: order_ holds the shuffled indices of the words
// that can be asked, and position_ says which is current. Choose settles last_, one counter and
// perhaps an entry in missed_; ChosenAnswer reads last_, so it belongs after Choose and before
// Next. When position_ reaches the end of order_, HasQuestion turns false and Current must not be
// called.
void UnitTestRound::Start(const std::vector<WordRecord>& words, RoundKey key) {
    words_ = words;
    key_ = std::move(key);
    key_.activity = Activity::UnitTest;
    key_.wordCount = static_cast<int>(words_.size());
    order_.clear();
    // A word without a meaning cannot be asked by its meaning.
    for (size_t i = 0; i < words_.size(); ++i)
        if (!words_[i].Chinese.trimmed().isEmpty()) order_.push_back(static_cast<int16_t>(i));
    // One draw of the whole order, each order equally likely.
    random_.Randomize();
    // Swaps each slot with one at or before it, so Draw(i + 1) has to give 0 to i. The signed
    // counter starts at -1 for an empty list, which skips the loop.
    for (int i = static_cast<int>(order_.size()) - 1; i > 0; --i)
        std::swap(order_[static_cast<size_t>(i)], order_[static_cast<size_t>(random_.Draw(i + 1))]);
    position_ = 0;
    right_ = wrong_ = notKnown_ = 0;
    missed_.clear();
    DrawQuestion();
}

void UnitTestRound::DrawQuestion() {
    answered_ = false;
    if (HasQuestion()) places_ = draw_.DrawChoices(words_, order_[position_]);
}

UnitTestRound::Answer UnitTestRound::Choose(int choice) {
    if (answered_ || !HasQuestion()) return last_;
    answered_ = true;
    const WordRecord& word = Current();
    if (choice >= 0 && choice < QuizDraw::kPlaces &&
        QuizDraw::Answers(words_, places_[static_cast<size_t>(choice)], order_[position_])) {
        last_ = Answer::Right;
        ++right_;
    } else {
        // With four places, 4 is the don't-know choice; -1 or 5 would count as wrong.
        last_ = choice == kDontKnow ? Answer::NotKnown : Answer::Wrong;
        ++(last_ == Answer::NotKnown ? notKnown_ : wrong_);
        missed_.push_back({word.English.trimmed(), word.Chinese.trimmed(), last_});
    }
    return last_;
}

ws::Answer UnitTestRound::ChosenAnswer() const {
    ws::Answer answer;
    if (!HasQuestion()) return answer;
    const WordRecord& w = Current();
    answer.section = w.Section;
    answer.english = w.English.trimmed();
    answer.chinese = w.Chinese.trimmed();
    answer.outcome = last_ == Answer::Right   ? Outcome::Right
                     : last_ == Answer::Wrong ? Outcome::Wrong
                                              : Outcome::NotKnown;
    return answer;
}

bool UnitTestRound::Next() {
    if (HasQuestion()) ++position_;
    DrawQuestion();
    return HasQuestion();
}

int UnitTestRound::PercentRight() const {
    const int asked = Asked();
    // The test for zero avoids 0/0 before the first answer, and the cast keeps 1 of 8 at 0.125
    // instead of an integer 0.
    return asked == 0 ? 0 : PercentOf(static_cast<double>(right_) / asked);
}

}  // namespace ws
