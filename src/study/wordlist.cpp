// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/wordlist.h"

#include "controls/designfont.h"
#include "controls/twips.h"
#include "store/moduledb2.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace ws {

namespace {

constexpr int kColumns = 4;

QString RowNumber(int number) {
    return number < 10 ? QStringLiteral("0") + QString::number(number) : QString::number(number);
}

}  // namespace

WordList::WordList(ModuleDB2& db, QWidget* parent) : QWidget(parent), db_(db) {
    setObjectName("WordList");
    resize(TwipsRect(0, 0, 9855, 6885).size());

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setAccessibleName(QStringLiteral("单词列表"));
    ListView1->setGeometry(TwipsRect(0, 0, 9855, 6135));
    const QFont font = DesignFont(QStringLiteral("Times New Roman"), 15);
    ListView1->setFont(font);
    // The header too: a platform theme may give headers a font of their own.
    ListView1->header()->setFont(font);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The header click is handled here: the view's own sorting would start a column
    // ascending and sort as soon as it is switched on.
    ListView1->setSortingEnabled(false);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSectionsMovable(false);
    ListView1->header()->setStretchLastSection(false);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            &WordList::ListView1_ColumnClick);
    connect(ListView1, &QTreeWidget::itemClicked, this, &WordList::ListView1_ItemClick);

    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    Command1->setObjectName("Command1");
    Command1->setAccessibleName(QStringLiteral("没有作用的按钮"));  // as designed: a caption, no action
    Command1->setGeometry(TwipsRect(1560, 6360, 2295, 375));

    UserControl_Initialize();
}

void WordList::UserControl_Initialize() {
    ListView1->setColumnCount(kColumns);
    ListView1->setHeaderLabels(
        {QStringLiteral("No."), QStringLiteral("English"), QStringLiteral("Chinese"),
         QStringLiteral("Diffucult")});
    const float width = static_cast<float>(ListView1->width() * kTwipsPerPixel);
    const float widths[kColumns] = {width / 9.0f, width / 3.0f, width / 3.0f, width / 6.0f};
    for (int c = 0; c < kColumns; ++c) ListView1->header()->resizeSection(c, TwipsToPixels(widths[c]));
    QTreeWidgetItem* header = ListView1->headerItem();
    const char* const spoken[kColumns] = {"序号", "英文", "中文", "难度"};
    for (int c = 0; c < kColumns; ++c)
        header->setData(c, Qt::AccessibleTextRole, QString::fromUtf8(spoken[c]));
    header->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
    header->setTextAlignment(3, Qt::AlignHCenter | Qt::AlignVCenter);

    ListView1->setFrameShape(QFrame::Box);
    ListView1->setFrameShadow(QFrame::Plain);
    ListView1->setLineWidth(1);
}

void WordList::FillWordList() {
    ListView1->clear();
    rowsInSectionOrder_.clear();
    const std::vector<WordRecord>& words = db_.SectionWords;
    for (size_t i = 0; i < words.size(); ++i) {
        const WordRecord& w = words[i];
        auto* item = new QTreeWidgetItem(
            {RowNumber(static_cast<int>(i) + 1), w.English, w.Chinese, QString::number(w.Composition)});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        item->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignHCenter | Qt::AlignVCenter);
        ShowCutTextWhole(item);
        rowsInSectionOrder_.push_back(item);
    }
    ShowRowsSorted();
}

// The view cuts a text wider than its column with "…"; the tooltip then holds all of it.
void WordList::ShowCutTextWhole(QTreeWidgetItem* item) const {
    const QFontMetrics metrics(ListView1->font());
    // Qt's item views keep this much free on each side of a cell's text.
    const int margin = 2 * (ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1) + 1);
    for (int c : {1, 2}) {
        const QString text = item->text(c);
        const bool cut = metrics.horizontalAdvance(text) + margin > ListView1->header()->sectionSize(c);
        item->setToolTip(c, cut ? text : QString());
    }
}

void WordList::ListView1_ColumnClick(int column) {
    sorter_.ColumnClick(column);
    ShowRowsSorted();
}

void WordList::ListView1_ItemClick(QTreeWidgetItem*) {}

void WordList::ShowRowsSorted() {
    std::vector<QStringList> cells;
    cells.reserve(rowsInSectionOrder_.size());
    for (QTreeWidgetItem* item : rowsInSectionOrder_) {
        QStringList row;
        for (int c = 0; c < kColumns; ++c) row << item->text(c);
        cells.push_back(row);
    }
    // Items are moved, not rebuilt, so the check boxes keep what the user did to them.
    while (ListView1->topLevelItemCount() > 0) ListView1->takeTopLevelItem(0);
    QList<QTreeWidgetItem*> ordered;
    for (int index : sorter_.Arrange(cells)) ordered << rowsInSectionOrder_[static_cast<size_t>(index)];
    ListView1->addTopLevelItems(ordered);
}

}  // namespace ws
