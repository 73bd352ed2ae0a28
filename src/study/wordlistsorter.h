// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word list's sorting, kept the way a list view keeps it: a key column, an order and a
// switch. The list starts unsorted with the order ascending, so the first header click
// sorts descending and every click after that flips the order, whichever column it hits.

#include <QCollator>
#include <QStringList>

#include <vector>

namespace ws {

class WordListSorter {
public:
    WordListSorter();

    void ColumnClick(int column);

    bool Sorted() const { return sorted_; }
    int SortKey() const { return sortKey_; }
    Qt::SortOrder SortOrder() const { return order_; }

    // The display order of `rows` (cell texts, in section order) as indexes into it. Cells
    // compare as text, ignoring letter case, in the user's collation; the Chinese column as a
    // Chinese user's system sorts it, by pinyin. Rows with equal keys keep their section
    // order. Unsorted lists stay in section order.
    std::vector<int> Arrange(const std::vector<QStringList>& rows) const;

private:
    static constexpr int kChineseColumn = 2;

    QCollator collator_;
    QCollator chinese_;
    bool sorted_ = false;
    int sortKey_ = 0;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};

}  // namespace ws
