// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit chooser "选择词库": every book and unit of the word database with the number of
// words in each of the reader's sections. Enter, a double-click or "确定" chooses the
// selected unit; Escape, the close box or "取消" choose nothing. With packs of the user's own,
// "改名…" and "删除…" ask for the selected pack to be renamed or removed; a pack that cannot
// be opened says why in its tooltip and in the line under the list. What it shows and the
// choice live in BookChooser.

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ws {

class BookChooser;
struct UnitPlace;
enum class PackRequest;

class FormBook : public QDialog {
    Q_OBJECT
public:
    FormBook(BookChooser& chooser, QWidget* parent = nullptr);

    QTreeWidget* lstUnits = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Made only where there is something for them to show or do.
    QLabel* lblStatus = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdPrint = nullptr;  // "打印…": shown once SetPrint gives it something to do

    // What "打印…" does with the selected unit (the chooser stays open meanwhile).
    void SetPrint(std::function<void(const UnitPlace&)> print);
    // Asked with the chooser still open, before a rename or removal is requested: false (the
    // question declined) leaves the chooser as it was, its selection too.
    void SetConfirm(std::function<bool(PackRequest request, int pack)> confirm);
    // The unit selected now, and selecting one (after its pack was renamed, say).
    std::optional<UnitPlace> SelectedUnit() const;
    void SelectUnit(const UnitPlace& place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Fill();
    void MakePackRow();
    void ShowWholeRows(int bottom);
    int SelectedPack() const;  // the pack of the selected item, -1 for none
    void cmdOK_Click();
    void cmdPrint_Click();
    void lstUnits_DblClick(QTreeWidgetItem* item);
    void lstUnits_SelectionChanged();
    void lstUnits_CurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before);
    QTreeWidgetItem* NearestUnit(int from, int step) const;
    int OrderOf(const QTreeWidgetItem* item) const;
    bool MoveByKey(int key);
    bool IsUnit(const QTreeWidgetItem* item) const;
    UnitPlace PlaceOf(const QTreeWidgetItem* item) const;

    BookChooser& chooser_;
    std::function<void(const UnitPlace&)> print_;
    std::function<bool(PackRequest, int)> confirm_;
    QTreeWidgetItem* currentItem_ = nullptr;
    std::vector<QTreeWidgetItem*> order_;  // every item, top to bottom
};

}  // namespace ws
