// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/formbook.h"

#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/pngasset.h"
#include "controls/twips.h"
#include "study/bookchooser.h"
#include "study/sectionnames.h"

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace ws {

namespace {

// Where an item stands in the chooser's lists; a book's or pack's item has no unit.
enum Role { kPackRole = Qt::UserRole, kBookRole, kUnitRole };

QFont SongTi12() { return DesignFont(QStringLiteral("宋体"), 12); }

// Packs and books are headings: never selected, passed over by the keys (MoveByKey,
// lstUnits_CurrentChanged). Disabling them would disable their units too.
void Heading(QTreeWidgetItem* item) {
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = SongTi12();
    font.setBold(true);
    item->setFont(0, font);
}

}  // namespace

FormBook::FormBook(BookChooser& chooser, QWidget* parent) : QDialog(parent), chooser_(chooser) {
    setObjectName("FormBook");
    setWindowTitle(QStringLiteral("选择词库"));
    setWindowIcon(PngIcon(QStringLiteral(":/assets/app_icon.png")));
    setFixedSize(TwipsRect(0, 0, 6480, 6300).size());
    SetBackColor(this, colours::kBack);

    lstUnits = new QTreeWidget(this);
    lstUnits->setObjectName("lstUnits");
    lstUnits->setGeometry(TwipsRect(120, 120, 6240, 5340));
    lstUnits->setFont(SongTi12());
    lstUnits->setColumnCount(4);
    lstUnits->setHeaderLabels({QStringLiteral("单元"), QString::fromLatin1(kSectionNames[0]),
                               QString::fromLatin1(kSectionNames[1]),
                               QString::fromLatin1(kSectionNames[2])});
    for (int c = 1; c < 4; ++c)
        lstUnits->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    lstUnits->header()->setFont(SongTi12());
    lstUnits->header()->setSectionsMovable(false);
    // The counts keep their width; the titles take what is left, with or without a scroll bar.
    lstUnits->header()->setStretchLastSection(false);
    lstUnits->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c) {
        lstUnits->header()->setSectionResizeMode(c, QHeaderView::Fixed);
        lstUnits->setColumnWidth(c, TwipsToPixels(1170));
    }
    lstUnits->setSelectionMode(QAbstractItemView::SingleSelection);
    // Everything stays open: a heading is no control.
    lstUnits->setRootIsDecorated(false);
    lstUnits->setItemsExpandable(false);
    lstUnits->setUniformRowHeights(true);
    lstUnits->installEventFilter(this);
    connect(lstUnits, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { lstUnits_DblClick(item); });
    connect(lstUnits, &QTreeWidget::itemSelectionChanged, this,
            [this] { lstUnits_SelectionChanged(); });
    connect(lstUnits, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                lstUnits_CurrentChanged(now, before);
            });

    // Unlike the panels' buttons these take the focus, as a dialog's buttons do.
    const auto button = [this](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setFont(SongTi12());
        b->setGeometry(TwipsRect(left, 5640, 1335, 435));
        b->setAutoDefault(false);
        return b;
    };
    cmdOK = button("cmdOK", QStringLiteral("确定"), 1560);
    connect(cmdOK, &QPushButton::clicked, this, &FormBook::cmdOK_Click);
    cmdCancel = button("cmdCancel", QStringLiteral("取消"), 3585);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    cmdPrint = button("cmdPrint", QStringLiteral("打印…"), 5025);
    connect(cmdPrint, &QPushButton::clicked, this, &FormBook::cmdPrint_Click);
    cmdPrint->hide();

    Fill();
}

void FormBook::Fill() {
    const auto& packs = chooser_.Packs();
    // One pack of the content folder's own shows its books at the top.
    const bool packLevel = packs.size() > 1 || (packs.size() == 1 && !packs[0].Name.isEmpty());
    const std::optional<UnitPlace> current = chooser_.Current();
    for (int p = 0; p < static_cast<int>(packs.size()); ++p) {
        QTreeWidgetItem* packItem = nullptr;
        if (packLevel) {
            packItem = new QTreeWidgetItem(lstUnits, {packs[static_cast<size_t>(p)].Name});
            order_.push_back(packItem);
            packItem->setData(0, kPackRole, p);
            Heading(packItem);
        }
        const auto& books = packs[static_cast<size_t>(p)].Books;
        for (int b = 0; b < static_cast<int>(books.size()); ++b) {
            const QStringList bookText{BookChooser::BookTitle(books[static_cast<size_t>(b)].Book)};
            auto* bookItem = packItem ? new QTreeWidgetItem(packItem, bookText)
                                      : new QTreeWidgetItem(lstUnits, bookText);
            Heading(bookItem);
            order_.push_back(bookItem);
            const auto& units = books[static_cast<size_t>(b)].Units;
            for (int u = 0; u < static_cast<int>(units.size()); ++u) {
                const ChooserUnit& unit = units[static_cast<size_t>(u)];
                auto* item = new QTreeWidgetItem(bookItem, {BookChooser::UnitTitle(unit.Unit)});
                for (int s = 0; s < 3; ++s) {
                    item->setText(s + 1, QString::number(unit.Sections[static_cast<size_t>(s)]));
                    item->setTextAlignment(s + 1, Qt::AlignRight | Qt::AlignVCenter);
                }
                item->setData(0, kPackRole, p);
                item->setData(0, kBookRole, b);
                item->setData(0, kUnitRole, u);
                order_.push_back(item);
                if (current && *current == UnitPlace{p, b, u}) currentItem_ = item;
            }
        }
    }
    lstUnits->expandAll();
    QTreeWidgetItem* first = currentItem_ ? currentItem_ : NearestUnit(0, +1);
    // The list opens on a unit, so the keys start from there.
    if (first) lstUnits->setCurrentItem(first);
    lstUnits_SelectionChanged();
}

bool FormBook::IsUnit(const QTreeWidgetItem* item) const {
    return item && item->data(0, kUnitRole).isValid();
}

UnitPlace FormBook::PlaceOf(const QTreeWidgetItem* item) const {
    return UnitPlace{item->data(0, kPackRole).toInt(), item->data(0, kBookRole).toInt(),
                     item->data(0, kUnitRole).toInt()};
}

QTreeWidgetItem* FormBook::NearestUnit(int from, int step) const {
    for (int i = from; i >= 0 && i < static_cast<int>(order_.size()); i += step)
        if (IsUnit(order_[static_cast<size_t>(i)])) return order_[static_cast<size_t>(i)];
    return nullptr;
}

int FormBook::OrderOf(const QTreeWidgetItem* item) const {
    return static_cast<int>(std::find(order_.begin(), order_.end(), item) - order_.begin());
}

void FormBook::lstUnits_CurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before) {
    if (!now || IsUnit(now)) return;
    // A heading was reached another way than by the arrow keys (a page key, a click): go
    // on to the unit in the direction of travel once the list has finished its move.
    const int step = before && OrderOf(before) > OrderOf(now) ? -1 : +1;
    QTimer::singleShot(0, this, [this, step] {
        QTreeWidgetItem* here = lstUnits->currentItem();
        if (!here || IsUnit(here)) return;
        QTreeWidgetItem* unit = NearestUnit(OrderOf(here) + step, step);
        if (!unit) unit = NearestUnit(OrderOf(here) - step, -step);
        if (unit) lstUnits->setCurrentItem(unit);
    });
}

// The arrow keys, Home and End move from unit to unit, passing over the headings.
bool FormBook::MoveByKey(int key) {
    const int here = OrderOf(lstUnits->currentItem());
    QTreeWidgetItem* to = nullptr;
    switch (key) {
    case Qt::Key_Up:
        to = NearestUnit(here - 1, -1);
        break;
    case Qt::Key_Down:
        to = NearestUnit(here + 1, +1);
        break;
    case Qt::Key_Home:
        to = NearestUnit(0, +1);
        break;
    case Qt::Key_End:
        to = NearestUnit(static_cast<int>(order_.size()) - 1, -1);
        break;
    default:
        return false;
    }
    if (to) {
        lstUnits->setCurrentItem(to);
        lstUnits->scrollToItem(to);
    }
    return true;
}

void FormBook::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Scrolling needs the laid-out list, so it waits for the showing.
    if (QTreeWidgetItem* item = lstUnits->currentItem())
        lstUnits->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    lstUnits->setFocus(Qt::ActiveWindowFocusReason);
}

void FormBook::lstUnits_SelectionChanged() {
    const QList<QTreeWidgetItem*> selected = lstUnits->selectedItems();
    cmdOK->setEnabled(selected.size() == 1 && IsUnit(selected.front()));
    cmdPrint->setEnabled(cmdOK->isEnabled());
}

void FormBook::SetPrint(std::function<void(const UnitPlace&)> print) {
    print_ = std::move(print);
    cmdPrint->setVisible(bool(print_));
    lstUnits_SelectionChanged();
}

void FormBook::cmdPrint_Click() {
    const QList<QTreeWidgetItem*> selected = lstUnits->selectedItems();
    if (!print_ || selected.size() != 1 || !IsUnit(selected.front())) return;
    print_(PlaceOf(selected.front()));
}

void FormBook::cmdOK_Click() {
    const QList<QTreeWidgetItem*> selected = lstUnits->selectedItems();
    if (selected.size() != 1 || !IsUnit(selected.front())) return;
    chooser_.Choose(PlaceOf(selected.front()));
    accept();
}

void FormBook::lstUnits_DblClick(QTreeWidgetItem* item) {
    if (!IsUnit(item)) return;
    lstUnits->setCurrentItem(item);
    cmdOK_Click();
}

bool FormBook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstUnits && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();
            return true;
        }
        if (static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && MoveByKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ws
