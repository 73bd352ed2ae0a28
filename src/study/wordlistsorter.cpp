// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/wordlistsorter.h"

#include <algorithm>
#include <numeric>

namespace ws {

// zh_CN collates Han characters by their pinyin (with ICU's collation data, which Debian's
// Qt uses); code point order would put 中 (zhong) before 阿 (a).
WordListSorter::WordListSorter()
    : collator_(QLocale()), chinese_(QLocale(QLocale::Chinese, QLocale::China)) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    chinese_.setCaseSensitivity(Qt::CaseInsensitive);
}

void WordListSorter::ColumnClick(int column) {
    sortKey_ = column;
    sorted_ = true;
    order_ = order_ == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
}

std::vector<int> WordListSorter::Arrange(const std::vector<QStringList>& rows) const {
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (!sorted_) return order;
    auto cell = [&](int row) -> QString {
        const QStringList& cells = rows[static_cast<size_t>(row)];
        return sortKey_ >= 0 && sortKey_ < cells.size() ? cells[sortKey_] : QString();
    };
    const bool descending = order_ == Qt::DescendingOrder;
    const QCollator& collator = sortKey_ == kChineseColumn ? chinese_ : collator_;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = collator.compare(cell(a), cell(b));
        return descending ? c > 0 : c < 0;
    });
    return order;
}

}  // namespace ws
