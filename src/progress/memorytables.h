// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review's kept memory in the store's own tables (`word_memory`, `word_memory_fold`).

#include "progress/keptmemory.h"

namespace ws {

class StoreSql;

class MemoryTables : public KeptMemory {
public:
    MemoryTables(StoreSql& sql, const LearnerList& learners) : sql_(sql), learners_(learners) {}

    std::optional<StoredMemories> Read(qint64 learner) const override;
    bool Write(qint64 learner, const StoredMemories& memories) override;
    bool Forget(qint64 learner) override;

private:
    StoreSql& sql_;
    const LearnerList& learners_;
};

}  // namespace ws
