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
#include <QLabel>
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
    // Setting the flags replaces the whole set, so the selectable flag a new item has is dropped.
    // lstUnits_CurrentChanged tells headings to skip by that missing flag.
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = SongTi12();
    font.setBold(true);
    item->setFont(0, font);
}

// Unlike the panels' buttons these take the focus, as a dialog's buttons do.
QPushButton* DialogButton(QWidget* parent, const char* name, const QString& text, QRect at) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(SongTi12());
    b->setGeometry(at);
    // A QPushButton in a QDialog is auto-default unless told otherwise, and Return could then
    // press it. Here Return in the list belongs to eventFilter, which chooses the selected unit.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The order of construction matters. Fill selects an item, which runs lstUnits_SelectionChanged,
// so cmdOK and cmdPrint must exist before it, and MakePackRow comes first so that its buttons get
// their enabled state too. ShowWholeRows measures a real row and therefore has to follow Fill.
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
    lstUnits->setAccessibleName(QStringLiteral("单元"));
    // Column 0 holds the titles, so section s sits in column s + 1 and its spoken name is read at
    // c - 1.
    for (int c = 1; c < 4; ++c) {
        lstUnits->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        lstUnits->headerItem()->setData(c, Qt::AccessibleTextRole, QString::fromUtf8(kSectionSpoken[c - 1]));
    }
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
    // Lets the view take one row's height for the rest. ShowWholeRows counts on the same thing
    // when it measures only the first row.
    lstUnits->setUniformRowHeights(true);
    // The filter sees key presses before the tree does, so the tree's own arrow handling never
    // moves onto a heading when MoveByKey has taken the key.
    lstUnits->installEventFilter(this);
    connect(lstUnits, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { lstUnits_DblClick(item); });
    connect(lstUnits, &QTreeWidget::itemSelectionChanged, this,
            [this] { lstUnits_SelectionChanged(); });
    connect(lstUnits, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                lstUnits_CurrentChanged(now, before);
            });

    cmdOK = DialogButton(this, "cmdOK", QStringLiteral("确定"), TwipsRect(1560, 5640, 1335, 435));
    connect(cmdOK, &QPushButton::clicked, this, &FormBook::cmdOK_Click);
    cmdCancel =
        DialogButton(this, "cmdCancel", QStringLiteral("取消"), TwipsRect(3585, 5640, 1335, 435));
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    cmdPrint =
        DialogButton(this, "cmdPrint", QStringLiteral("打印…"), TwipsRect(5025, 5640, 1335, 435));
    connect(cmdPrint, &QPushButton::clicked, this, &FormBook::cmdPrint_Click);
    // Stays hidden until SetPrint passes a function that is not empty.
    cmdPrint->hide();

    MakePackRow();
    Fill();
    // lblStatus is set only if MakePackRow built the row under the list, and only then was the
    // list shortened. Its bottom edge at this point is the limit the rows must fit within.
    if (lblStatus) ShowWholeRows(lstUnits->geometry().bottom());
}

// The list ends on a whole row, by its rows' own height, above `bottom`.
void FormBook::ShowWholeRows(int bottom) {
    // An empty list has no row to measure and keeps the geometry it was given.
    if (lstUnits->topLevelItemCount() == 0) return;
    const int row = lstUnits->visualItemRect(lstUnits->topLevelItem(0)).height();
    // Guards the division below against a row that has no height.
    if (row <= 0) return;
    // The part of the height that is not rows: the frame at top and bottom, and the header.
    const int chrome = 2 * lstUnits->frameWidth() + lstUnits->header()->sizeHint().height();
    QRect at = lstUnits->geometry();
    at.setBottom(bottom);
    // Integer division drops the partial row while the top edge stays put. With a chrome of 25, a
    // height of 325 and rows of 18, 300 / 18 gives 16 rows, so the height becomes 25 + 288 = 313.
    at.setHeight(chrome + (at.height() - chrome) / row * row);
    lstUnits->setGeometry(at);
}

// The row under the list, where a pack cannot be opened or may be managed; without one, the
// dialog looks as it always has.
void FormBook::MakePackRow() {
    QStringList problems;
    bool manageable = false;
    for (const ChooserPack& pack : chooser_.Packs()) {
        if (!pack.Problem.isEmpty())
            problems << QStringLiteral("“%1”无法打开：%2").arg(pack.Name, pack.Problem);
        // One manageable pack is enough to bring up the buttons; whether they are enabled then
        // depends on the pack selected.
        manageable = manageable || pack.Manageable;
    }
    // On this return lblStatus, cmdRename and cmdRemove stay null, which is why the constructor
    // and lstUnits_SelectionChanged test them before use.
    if (problems.isEmpty() && !manageable) return;
    // Without a reason to tell, the list reaches down to the buttons.
    lstUnits->setGeometry(TwipsRect(120, 120, 6240, problems.isEmpty() ? 4890 : 4500));
    // Also made with an empty text when packs are manageable but none has a problem, so a label
    // that is not null means that the row exists, not that there is something to report.
    lblStatus = new QLabel(problems.join(QLatin1Char('\n')), this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setFont(DesignFont(QStringLiteral("宋体"), 9));
    lblStatus->setWordWrap(true);
    lblStatus->setToolTip(lblStatus->text());
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Beside the buttons the label ends at 120 + 3480 = 3600, short of cmdRename at 3720; without
    // them it spans the width of the list.
    lblStatus->setGeometry(TwipsRect(120, 4680, manageable ? 3480 : 6240, 900));
    if (!manageable) return;
    cmdRename =
        DialogButton(this, "cmdRename", QStringLiteral("改名…"), TwipsRect(3720, 5130, 1260, 420));
    cmdRemove =
        DialogButton(this, "cmdRemove", QStringLiteral("删除…"), TwipsRect(5100, 5130, 1260, 420));
    // Shared by both buttons. The pack is read from the selection at the click, so a selected unit
    // stands for the pack it is in. confirm_ is also looked up then, because SetConfirm can only
    // be called after construction. The request reaches the chooser before accept() closes the
    // dialog, and a declined question leaves both untouched.
    const auto request = [this](PackRequest r) {
        const int pack = SelectedPack();
        if (pack < 0 || !chooser_.Packs()[static_cast<size_t>(pack)].Manageable) return;
        if (confirm_ && !confirm_(r, pack)) return;
        chooser_.Request(r, pack);
        accept();
    };
    connect(cmdRename, &QPushButton::clicked, this, [request] { request(PackRequest::Rename); });
    connect(cmdRemove, &QPushButton::clicked, this, [request] { request(PackRequest::Remove); });
}

// Pack headings and units carry kPackRole, book headings do not. The role's validity is tested
// first because a missing value would read as 0, which is a real pack index.
int FormBook::SelectedPack() const {
    const QList<QTreeWidgetItem*> selected = lstUnits->selectedItems();
    if (selected.size() != 1 || !selected.front()->data(0, kPackRole).isValid()) return -1;
    return selected.front()->data(0, kPackRole).toInt();
}

// Builds the tree and order_ together, adding to both without clearing them, so it is meant to run
// once per dialog. Each item enters order_ as it is created, heading before contents, which gives
// the order on screen that NearestUnit and OrderOf rely on.
void FormBook::Fill() {
    const auto& packs = chooser_.Packs();
    // One pack of the content folder's own shows its books at the top.
    const bool packLevel = packs.size() > 1 || (packs.size() == 1 && !packs[0].Name.isEmpty());
    const std::optional<UnitPlace> current = chooser_.Current();
    for (int p = 0; p < static_cast<int>(packs.size()); ++p) {
        QTreeWidgetItem* packItem = nullptr;
        if (packLevel) {
            const ChooserPack& listed = packs[static_cast<size_t>(p)];
            // A pack that cannot be opened: its name with the first line of the reason.
            packItem = new QTreeWidgetItem(
                lstUnits, {listed.Problem.isEmpty()
                               ? listed.Name
                               : QStringLiteral("%1（%2）").arg(listed.Name,
                                                              listed.Problem.section('\n', 0, 0))});
            order_.push_back(packItem);
            packItem->setData(0, kPackRole, p);
            // Must come before the flags are set for a pack with a problem, since Heading would
            // overwrite them.
            Heading(packItem);
            const ChooserPack& pack = packs[static_cast<size_t>(p)];
            if (!pack.Problem.isEmpty()) {
                packItem->setToolTip(0, pack.Problem);
                // Reached by a click, so that a pack of the user's own can still be removed.
                if (pack.Manageable) packItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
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
                // The three indices lead back into the chooser's packs, books and units, so they
                // hold only while those lists keep their order. kUnitRole is also what marks the
                // item as a unit.
                item->setData(0, kPackRole, p);
                item->setData(0, kBookRole, b);
                item->setData(0, kUnitRole, u);
                order_.push_back(item);
                // currentItem_ stays null when the chooser has no current unit or its place is not
                // in the lists; the first unit is used then.
                if (current && *current == UnitPlace{p, b, u}) currentItem_ = item;
            }
        }
    }
    lstUnits->expandAll();
    QTreeWidgetItem* first = currentItem_ ? currentItem_ : NearestUnit(0, +1);
    // The list opens on a unit, so the keys start from there.
    if (first) lstUnits->setCurrentItem(first);
    // Called directly because a list without units selects nothing and sends no signal, which
    // would leave the buttons enabled.
    lstUnits_SelectionChanged();
}

// Tests that the role is present, not its value, since the first unit of a book has index 0. Null
// counts as no unit.
bool FormBook::IsUnit(const QTreeWidgetItem* item) const {
    return item && item->data(0, kUnitRole).isValid();
}

// For units only: on a heading the missing roles would read as 0 and name a place that looks real.
UnitPlace FormBook::PlaceOf(const QTreeWidgetItem* item) const {
    return UnitPlace{item->data(0, kPackRole).toInt(), item->data(0, kBookRole).toInt(),
                     item->data(0, kUnitRole).toInt()};
}

// The search includes `from` itself, and a start outside the list gives null. With the order book,
// unit, unit, book, unit, starting at 3 finds item 4 with step +1 and item 2 with step -1.
QTreeWidgetItem* FormBook::NearestUnit(int from, int step) const {
    for (int i = from; i >= 0 && i < static_cast<int>(order_.size()); i += step)
        if (IsUnit(order_[static_cast<size_t>(i)])) return order_[static_cast<size_t>(i)];
    return nullptr;
}

// An item that is not found, null included, gives order_.size(), one past the end. With no current
// item, Up therefore starts from the last entry and Down finds nothing.
int FormBook::OrderOf(const QTreeWidgetItem* item) const {
    return static_cast<int>(std::find(order_.begin(), order_.end(), item) - order_.begin());
}

void FormBook::lstUnits_CurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before) {
    // A selectable heading, that of a manageable pack with a problem, may stay current so that it
    // can be renamed or removed.
    if (!now || IsUnit(now) || (now->flags() & Qt::ItemIsSelectable)) return;
    // A heading was reached another way than by the arrow keys (a page key, a click): go
    // on to the unit in the direction of travel once the list has finished its move.
    const int step = before && OrderOf(before) > OrderOf(now) ? -1 : +1;
    // The current item is read again when the timer fires, as it may have changed by then. `step`
    // is captured because the item left behind is known only now. With the dialog as context, the
    // call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this, step] {
        QTreeWidgetItem* here = lstUnits->currentItem();
        if (!here || IsUnit(here)) return;
        QTreeWidgetItem* unit = NearestUnit(OrderOf(here) + step, step);
        // Nothing lies further that way, so turn back. Paging up to the heading at 0 searches from
        // -1, finds nothing, then searches from 1 downwards and lands on the first unit.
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
        // Any other key is left to the tree.
        return false;
    }
    if (to) {
        lstUnits->setCurrentItem(to);
        lstUnits->scrollToItem(to);
    }
    // The key counts as handled even when there was nowhere to go. Up on the first unit would
    // otherwise reach the tree, which would move to the heading above.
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
    // Goes by the selection, not the current item, because a heading can be current without being
    // selected.
    cmdOK->setEnabled(selected.size() == 1 && IsUnit(selected.front()));
    const int pack = SelectedPack();
    const bool manageable = pack >= 0 && chooser_.Packs()[static_cast<size_t>(pack)].Manageable;
    if (cmdRename) cmdRename->setEnabled(manageable);
    if (cmdRemove) cmdRemove->setEnabled(manageable);
    cmdPrint->setEnabled(cmdOK->isEnabled());
}

void FormBook::SetConfirm(std::function<bool(PackRequest request, int pack)> confirm) {
    confirm_ = std::move(confirm);
}

std::optional<UnitPlace> FormBook::SelectedUnit() const {
    const QList<QTreeWidgetItem*> selected = lstUnits->selectedItems();
    if (selected.size() != 1 || !IsUnit(selected.front())) return std::nullopt;
    return PlaceOf(selected.front());
}

// A place that matches no unit leaves the selection as it was.
void FormBook::SelectUnit(const UnitPlace& place) {
    for (QTreeWidgetItem* item : order_)
        if (IsUnit(item) && PlaceOf(item) == place) {
            lstUnits->setCurrentItem(item);
            return;
        }
}

void FormBook::SetPrint(std::function<void(const UnitPlace&)> print) {
    print_ = std::move(print);
    // An empty function hides the button again.
    cmdPrint->setVisible(bool(print_));
    lstUnits_SelectionChanged();
}

void FormBook::cmdPrint_Click() {
    const QList<QTreeWidgetItem*> selected = lstUnits->selectedItems();
    if (!print_ || selected.size() != 1 || !IsUnit(selected.front())) return;
    print_(PlaceOf(selected.front()));
}

// Return and double-click come here without passing through the button, so its disabled state does
// not protect them and the selection is checked again. The choice is stored before accept(), so it
// is in place when the dialog reports its result.
void FormBook::cmdOK_Click() {
    const QList<QTreeWidgetItem*> selected = lstUnits->selectedItems();
    if (selected.size() != 1 || !IsUnit(selected.front())) return;
    chooser_.Choose(PlaceOf(selected.front()));
    accept();
}

void FormBook::lstUnits_DblClick(QTreeWidgetItem* item) {
    if (!IsUnit(item)) return;
    // cmdOK_Click reads the selection, so the clicked item has to be selected first.
    lstUnits->setCurrentItem(item);
    cmdOK_Click();
}

bool FormBook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstUnits && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is consumed even when no unit is selected, so it does not travel on to the
        // dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();
            return true;
        }
        // With a modifier held, the keys go to the tree's own handling; if that lands on a
        // heading, lstUnits_CurrentChanged moves on from it.
        if (static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && MoveByKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ws
