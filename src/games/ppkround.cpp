// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/ppkround.h"

#include "games/quizdraw.h"
#include "platform/services.h"
#include "store/moduledb2.h"

namespace ws {

namespace {
// Tracks the word being played, its hints and its clock, while the word list, the familiar marks
// and their count live in db_. Start rebuilds the list, NextWord draws a word, and Solved marks it
// and decides whether play goes on. SolvedAnswer depends on index_ and tipCount_, so it must be
// read before NextWord replaces them.
const QString kTitle = QStringLiteral("单词排排看");
const QString kAllFamiliar = QStringLiteral("恭喜你熟悉了全部单词，重来一遍?");
}  // namespace

PpkRound::PpkRound(ModuleDB2& db, RandomSource& random, Prompter& prompter)
    : db_(db), random_(random), prompter_(prompter) {}

void PpkRound::Start(RoundKey key) {
    db_.BuildGameWords();
    key_ = std::move(key);
    key_.activity = Activity::Game;
    key_.wordCount = db_.GameWordCount();
    db_.FamiliarCount = 0;
    over_ = false;
}

bool PpkRound::HasWords() const { return db_.GameWordCount() > 0; }

int16_t PpkRound::PickWord() { return QuizDraw(random_).PickUnfamiliar(db_.GameWords); }

bool PpkRound::NextWord() {
    index_ = PickWord();
    // index_ is already -1 here, which makes SolvedAnswer return nothing.
    if (index_ == -1) return false;
    const WordRecord& record = db_.GameWords[static_cast<size_t>(index_)];
    word_ = record.English;
    chinese_ = record.Chinese;
    tipCount_ = 0;
    return true;
}

void PpkRound::Clear() {
    word_.clear();
    chinese_.clear();
    StopClockAtZero();
}

std::optional<Answer> PpkRound::SolvedAnswer() const {
    if (index_ < 0 || index_ >= db_.GameWordCount()) return std::nullopt;
    Answer answer;
    answer.section = db_.GameWords[static_cast<size_t>(index_)].Section;
    answer.english = word_.trimmed();
    answer.chinese = chinese_.trimmed();
    answer.outcome = tipCount_ == 0 ? Outcome::Solved : Outcome::SolvedWithHint;
    // Whole seconds, rounded down: 57 ticks are 5700 ms and give 5.
    answer.secondsLeft = ticksLeft_ * kTickMs / 1000;
    answer.familiar = tipCount_ == 0;
    return answer;
}

PpkRound::AfterSolve PpkRound::Solved() {
    // A word solved with a hint stays unmarked, so it can be drawn again.
    if (tipCount_ == 0 && index_ >= 0 && index_ < db_.GameWordCount()) {
        db_.GameWords[static_cast<size_t>(index_)].Familiar = true;
        ++db_.FamiliarCount;
    }
    if (db_.FamiliarCount < db_.GameWordCount()) return AfterSolve::NextWord;
    if (prompter_.Ask(kAllFamiliar, kTitle, PromptButtons::YesNo, PromptIcon::None) ==
        PromptAnswer::Yes) {
        // Every word is marked by now, so without a reset the next draw would find none.
        db_.ResetFamiliarMarks();
        return AfterSolve::NextWord;
    }
    over_ = true;
    return AfterSolve::Over;
}

bool PpkRound::CountDown() {
    // The tick from 1 to 0 still returns true; only the one after it reports that time is up.
    if (ticksLeft_ <= 0) return false;
    --ticksLeft_;
    return true;
}

}  // namespace ws
