// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word list panel: the current section's words as a table with a ticked check box per
// row, sorted by a column when its header is clicked. The rows have no action.

#include "study/wordlistsorter.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ws {

class ModuleDB2;

class WordList : public QWidget {
    Q_OBJECT
public:
    explicit WordList(ModuleDB2& db, QWidget* parent = nullptr);

    // Rebuilds the rows from the section's words, sorted as the last header click left it.
    void FillWordList();

    QTreeWidget* ListView1 = nullptr;
    QPushButton* Command1 = nullptr;

private:
    void UserControl_Initialize();
    void ListView1_ColumnClick(int column);
    void ListView1_ItemClick(QTreeWidgetItem* item);
    void ShowRowsSorted();
    void ShowCutTextWhole(QTreeWidgetItem* item) const;

    ModuleDB2& db_;
    WordListSorter sorter_;
    std::vector<QTreeWidgetItem*> rowsInSectionOrder_;
};

}  // namespace ws
