// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/learnerwords.h"

#include "text/wordkey.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace ws {

void WordBook::Add(const WordAnswer& a, LocalDays& days) {
    auto k = keys_.constFind(a.english);
    if (k == keys_.cend()) {
        const QString key = WordKey(a.english);
        k = keys_.insert(a.english, key.isEmpty() ? -1 : KeyNumber(key));
    }
    if (*k < 0) return;
    const std::pair<qint64, int> id{a.learnerId, *k};
    auto it = index_.constFind(id);
    if (it == index_.cend()) {
        it = index_.insert(id, words_.size());
        words_.push_back({a.learner, {}, {}, {}});
        wordKeys_.push_back(*k);
    }
    LearnerWord& w = words_[*it];
    w.english = a.english.trimmed();
    WordPlace& place = w.places[a.pack];
    if (!a.chinese.trimmed().isEmpty()) place.chinese = a.chinese.trimmed();
    place.book = a.book;
    place.unit = a.unit;
    place.section = a.section;
    w.memory.Add(RatingOf(a.outcome), QDateTime::fromMSecsSinceEpoch(a.msecs, Qt::UTC),
                 days.DayOfMSecs(a.msecs));
}

int WordBook::KeyNumber(const QString& key) {
    auto n = keyNumbers_.constFind(key);
    if (n == keyNumbers_.cend()) {
        n = keyNumbers_.insert(key, int(numberedKeys_.size()));
        numberedKeys_.push_back(key);
    }
    return *n;
}

void WordBook::Clear() {
    words_.clear();
    index_.clear();
    wordKeys_.clear();
}

namespace {

// pack, chinese, book, unit, section per place: JSON, so no text of a pack can break a row.
QString PlacesText(const QHash<QString, WordPlace>& places) {
    QJsonArray all;
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        all.append(QJsonArray{it.key(), it->chinese, it->book, it->unit, it->section});
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

QHash<QString, WordPlace> PlacesOf(const QString& text) {
    QHash<QString, WordPlace> places;
    for (const QJsonValue& v : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonArray p = v.toArray();
        places.insert(p.at(0).toString(),
                      {p.at(1).toString(), p.at(2).toInt(), p.at(3).toInt(), p.at(4).toInt()});
    }
    return places;
}

}  // namespace

std::vector<StoredMemory> WordBook::Stored() const {
    std::vector<StoredMemory> stored;
    stored.reserve(words_.size());
    for (size_t i = 0; i < words_.size(); ++i) {
        const LearnerWord& w = words_[i];
        if (!w.memory.known()) continue;
        const WordMemory& m = w.memory;
        stored.push_back({numberedKeys_[size_t(wordKeys_[i])], w.english, PlacesText(w.places),
                          m.state().stability, m.state().difficulty, m.reviews(),
                          m.scheduledDays(), m.lastReview().toMSecsSinceEpoch(),
                          m.lastDay().toJulianDay()});
    }
    return stored;
}

void WordBook::Restore(qint64 learnerId, const QString& learner,
                       const std::vector<StoredMemory>& words) {
    for (const StoredMemory& s : words) {
        const int number = KeyNumber(s.wordKey);
        const std::pair<qint64, int> id{learnerId, number};
        if (index_.contains(id)) continue;
        index_.insert(id, words_.size());
        wordKeys_.push_back(number);
        words_.push_back({learner, s.english,
                          WordMemory::Restored({s.stability, s.difficulty}, s.reviews,
                                               QDateTime::fromMSecsSinceEpoch(s.lastMsecs, Qt::UTC),
                                               QDate::fromJulianDay(s.lastDay), s.scheduledDays),
                          PlacesOf(s.places)});
    }
}

std::vector<LearnerWord> WordBook::Sorted() const {
    std::vector<LearnerWord> sorted = words_;
    std::sort(sorted.begin(), sorted.end(), [](const LearnerWord& x, const LearnerWord& y) {
        if (x.learner != y.learner) return x.learner < y.learner;
        return x.english.compare(y.english, Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

std::vector<LearnerWord> LearnerWords(const std::vector<WordAnswer>& answers, LocalDays& days) {
    WordBook book;
    for (const WordAnswer& a : answers) book.Add(a, days);
    return book.Sorted();
}

}  // namespace ws
