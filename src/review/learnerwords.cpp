// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/learnerwords.h"

#include "text/wordkey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace ws {

// Looks the exact spelling up first and folds it with WordKey only on a miss. A spelling without a
// key is remembered as -1 too, so it is not folded again.
int WordBook::KeyOf(const QString& english) {
    auto k = keys_.constFind(english);
    if (k == keys_.cend()) {
        const QString key = WordKey(english);
        k = keys_.insert(english, key.isEmpty() ? -1 : KeyNumber(key));
    }
    return *k;
}

// Takes the later time of the two memories. It may number a new spelling through KeyOf, hence not
// const, but it adds no word.
qint64 WordBook::LastMSecsOf(const WordAnswer& a) {
    const int k = KeyOf(a.english);
    if (k < 0) return -1;
    const auto it = index_.constFind(std::pair<qint64, int>{a.learnerId, k});
    if (it == index_.cend()) return -1;
    const LearnerWord& w = words_[*it];
    qint64 last = -1;
    for (const WordMemory* m : {&w.spelling, &w.recognition})
        if (m->known()) last = std::max(last, m->lastReview().toMSecsSinceEpoch());
    return last;
}

// Finds or creates the learner's word, then steps one of its two memories, chosen by the outcome.
// Each step builds on the memory before it, so the order of calls matters.
void WordBook::Add(const WordAnswer& a, LocalDays& days, qint64 nowMsecs) {
    const int k = KeyOf(a.english);
    if (k < 0) return;
    const std::pair<qint64, int> id{a.learnerId, k};
    auto it = index_.constFind(id);
    if (it == index_.cend()) {
        // The size before the push is the new word's position. `words_` and `wordKeys_` must grow
        // together, as Stored reads both at the same position.
        it = index_.insert(id, words_.size());
        words_.push_back({a.learner, {}, {}, {}, {}});
        wordKeys_.push_back(k);
    }
    LearnerWord& w = words_[*it];
    w.english = a.english.trimmed();
    if (keepPlaces_) {
        WordPlace& place = w.places[a.pack];
        // An answer with blank Chinese keeps the text from before, while book, unit and section
        // follow the latest answer.
        if (!a.chinese.trimmed().isEmpty()) place.chinese = a.chinese.trimmed();
        place.book = a.book;
        place.unit = a.unit;
        place.section = a.section;
    }
    WordMemory& memory = MemoryOf(a.outcome) == MemoryKind::Spelling ? w.spelling : w.recognition;
    // With `nowMsecs` 1000, an answer stamped 5000 counts as 1000. The day is taken from the
    // capped time too, so both agree.
    const qint64 at = std::min(a.msecs, nowMsecs);
    memory.Add(RatingOf(a.outcome), QDateTime::fromMSecsSinceEpoch(at, Qt::UTC), days.DayOfMSecs(at));
}

// A key's number is its position in `numberedKeys_`: the first key gets 0, the next 1. Stored
// turns a number back into its key this way, so entries must not be moved or removed.
int WordBook::KeyNumber(const QString& key) {
    auto n = keyNumbers_.constFind(key);
    if (n == keyNumbers_.cend()) {
        n = keyNumbers_.insert(key, int(numberedKeys_.size()));
        numberedKeys_.push_back(key);
    }
    return *n;
}

// Empties the three that describe words together, since `index_` holds positions in `words_`. The
// key tables stay: a spelling's number depends on no learner or answer.
void WordBook::Clear() {
    words_.clear();
    index_.clear();
    wordKeys_.clear();
}

namespace {

// The review's own text beside a kept word: where it was answered (pack, chinese, book, unit,
// section per place) and its recognition memory; JSON, so no text of a pack can break a row.
// The row's own columns hold the spelling memory.
QJsonArray MemoryJson(const WordMemory& m) {
    // An unknown memory becomes an empty array. The order of the six values is the form
    // MemoryFromJson reads by position.
    if (!m.known()) return {};
    return {m.state().stability, m.state().difficulty, m.reviews(), m.scheduledDays(),
            m.lastReview().toMSecsSinceEpoch(), m.lastDay().toJulianDay()};
}

// Nothing returned means a wrong form, whereas an empty array is a valid memory without answers.
std::optional<WordMemory> MemoryFromJson(const QJsonArray& a) {
    if (a.isEmpty()) return WordMemory();
    if (a.size() != 6) return std::nullopt;
    // Scheduled days sit fourth in the array but go last to Restored. Times pass through double,
    // which holds whole milliseconds exactly up to 2^53.
    return WordMemory::Restored({a[0].toDouble(), a[1].toDouble()}, a[2].toInt(),
                                QDateTime::fromMSecsSinceEpoch(qint64(a[4].toDouble()), Qt::UTC),
                                QDate::fromJulianDay(qint64(a[5].toDouble())), a[3].toInt());
}

QString KeptText(const LearnerWord& w) {
    QJsonArray places;
    for (auto it = w.places.cbegin(); it != w.places.cend(); ++it)
        places.append(QJsonArray{it.key(), it->chinese, it->book, it->unit, it->section});
    const QJsonObject kept{{QStringLiteral("places"), places},
                           {QStringLiteral("recognition"), MemoryJson(w.recognition)}};
    return QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact));
}

// False for a text of another form.
bool ReadKeptText(const QString& text, LearnerWord& w) {
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject() || !doc.object().value(QStringLiteral("places")).isArray() ||
        !doc.object().value(QStringLiteral("recognition")).isArray())
        return false;
    // Read before `w` is touched, so a refused text leaves the word as it was.
    const std::optional<WordMemory> recognition =
        MemoryFromJson(doc.object().value(QStringLiteral("recognition")).toArray());
    if (!recognition) return false;
    w.recognition = *recognition;
    // A value missing from a place reads as empty text or 0 and does not refuse the row.
    for (const QJsonValue& v : doc.object().value(QStringLiteral("places")).toArray()) {
        const QJsonArray p = v.toArray();
        w.places.insert(p.at(0).toString(),
                        {p.at(1).toString(), p.at(2).toInt(), p.at(3).toInt(), p.at(4).toInt()});
    }
    return true;
}

}  // namespace

// Gives one row per word with a known memory, in the order of `words_`. The learner is not put in
// the row; Restore is given it instead.
std::vector<StoredMemory> WordBook::Stored() const {
    std::vector<StoredMemory> stored;
    stored.reserve(words_.size());
    for (size_t i = 0; i < words_.size(); ++i) {
        const LearnerWord& w = words_[i];
        if (!w.spelling.known() && !w.recognition.known()) continue;
        // No spelling answer yet: no reviews, and the rest unused.
        const WordMemory& m = w.spelling;
        StoredMemory s{numberedKeys_[size_t(wordKeys_[i])], w.english, KeptText(w)};
        if (m.known())
            s = {s.wordKey, s.english, s.places, m.state().stability, m.state().difficulty,
                 m.reviews(), m.scheduledDays(), m.lastReview().toMSecsSinceEpoch(),
                 m.lastDay().toJulianDay()};
        stored.push_back(std::move(s));
    }
    return stored;
}

// Reads all rows before adding one, so a bad row leaves the book unchanged. Every row goes under
// the one learner given.
bool WordBook::Restore(qint64 learnerId, const QString& learner,
                       const std::vector<StoredMemory>& words) {
    std::vector<LearnerWord> restored;
    restored.reserve(words.size());
    for (const StoredMemory& s : words) {
        LearnerWord w{learner, s.english, {}, {}, {}};
        if (!ReadKeptText(s.places, w)) return false;
        // Zero reviews is how Stored marks a word without spelling answers, so its spelling memory
        // stays unknown.
        if (s.reviews > 0)
            w.spelling = WordMemory::Restored({s.stability, s.difficulty}, s.reviews,
                                              QDateTime::fromMSecsSinceEpoch(s.lastMsecs, Qt::UTC),
                                              QDate::fromJulianDay(s.lastDay), s.scheduledDays);
        restored.push_back(std::move(w));
    }
    for (size_t i = 0; i < words.size(); ++i) {
        // Numbers hold only within one book, so the key is numbered afresh here.
        const int number = KeyNumber(words[i].wordKey);
        const std::pair<qint64, int> id{learnerId, number};
        // A word the book already has wins over the row, and of two rows with one key the first is
        // kept.
        if (index_.contains(id)) continue;
        index_.insert(id, words_.size());
        wordKeys_.push_back(number);
        words_.push_back(std::move(restored[i]));
    }
    return true;
}

// Sorts a copy, because reordering `words_` would break the positions in `index_` and the match
// with `wordKeys_`.
std::vector<LearnerWord> WordBook::Sorted() const {
    std::vector<LearnerWord> sorted = words_;
    // Learner names compare by case, words without it. Words equal but for case come in no fixed
    // order.
    std::sort(sorted.begin(), sorted.end(), [](const LearnerWord& x, const LearnerWord& y) {
        if (x.learner != y.learner) return x.learner < y.learner;
        return x.english.compare(y.english, Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

// Builds a book for this call alone, so each call goes through all the answers again.
std::vector<LearnerWord> LearnerWords(const std::vector<WordAnswer>& answers, LocalDays& days,
                                      qint64 nowMsecs) {
    WordBook book;
    for (const WordAnswer& a : answers) book.Add(a, days, nowMsecs);
    return book.Sorted();
}

}  // namespace ws
