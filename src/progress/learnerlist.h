// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who learns on this computer: the learner table, when each was last chosen, and which
// learner stands for "0" (the first, to whom a store from before learners gave its answers).

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ws {

class StoreSql;

struct Learner {
    qint64 id = 0;
    QString name;
};

enum class LearnerEdit { Done, BadName, NameTaken, LastLearner, Failed };

// What a part of the store keeps of a learner, dropped with them inside the removal's
// transaction.
class LearnerRecords {
public:
    virtual ~LearnerRecords() = default;
    virtual bool Forget(qint64 learner) = 0;
};

class LearnerList {
public:
    explicit LearnerList(StoreSql& sql) : sql_(sql) {}

    // Reads the first learner once the store is open; false when it has none.
    bool ReadFirst();
    // Every part that keeps something of a learner, so a removal leaves none of it.
    void AddRecords(LearnerRecords& records) { records_.push_back(&records); }
    // Told after each removal is committed: who went, and whether they were the first.
    void OnRemoved(std::function<void(qint64 learner, bool wasFirst)> removed) {
        removed_.push_back(std::move(removed));
    }

    std::vector<Learner> All() const;  // in the order they were added
    qint64 First() const { return first_; }
    // The id `learner` stands for: 0 is the first learner.
    qint64 Id(qint64 learner) const { return learner > 0 ? learner : first_; }
    std::optional<qint64> LastChosen() const;
    // How many answers the learner has: what removing them takes.
    qint64 AnswerCount(qint64 learner) const;
    bool MarkChosen(qint64 learner);
    LearnerEdit Add(const QString& name, qint64* id = nullptr);
    LearnerEdit Rename(qint64 learner, const QString& name);
    // The learner and what every part keeps of them, in one transaction; never the last.
    LearnerEdit Remove(qint64 learner);

private:
    StoreSql& sql_;
    std::vector<LearnerRecords*> records_;
    std::vector<std::function<void(qint64, bool)>> removed_;
    qint64 first_ = 0;
};

}  // namespace ws
