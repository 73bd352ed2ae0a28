// SPDX-License-Identifier: GPL-3.0-or-later
// The chooser window on its own, over a large series: the stored unit in view, the keys
// moving from unit to unit past the book headings.
#include "study/formbook.h"

#include "controls/twips.h"
#include "study/bookchooser.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Seven books of thirty units, as a whole series holds.
ChooserPack Series() {
    ChooserPack pack;
    for (int16_t b = 0; b < 7; ++b) {
        ChooserBook book{b, {}};
        for (int16_t u = 1; u <= 30; ++u) book.Units.push_back({u, {8, 18, 6}});
        pack.Books.push_back(book);
    }
    return pack;
}

QString Place(QTreeWidgetItem* item) {
    return item ? item->parent()->text(0) + " " + item->text(0) : QStringLiteral("none");
}

TEST(FormBook, OpensOnTheStoredUnitInViewAndTheKeysPassTheHeadings) {
    BookChooser chooser({Series()}, 0, 5, 30);
    FormBook form(chooser);
    form.show();
    QTreeWidget* list = form.lstUnits;
    QTreeWidgetItem* current = list->currentItem();
    ASSERT_EQ(Place(current), QStringLiteral("第 5 册 第 30 单元"));
    const QRect row = list->visualItemRect(current), view = list->viewport()->rect();
    EXPECT_TRUE(row.top() >= view.top() && row.bottom() <= view.bottom());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);  // the columns fit
    EXPECT_EQ(form.focusWidget(), list);

    struct Step {
        Qt::Key key;
        const char* place;
    };
    const Step steps[] = {
        {Qt::Key_Down, "第 6 册 第 1 单元"},  // past the heading of book 6
        {Qt::Key_Up, "第 5 册 第 30 单元"},
        {Qt::Key_Home, "预备册 第 1 单元"},
        {Qt::Key_Up, "预备册 第 1 单元"},     // nothing above: it stays
        {Qt::Key_End, "第 6 册 第 30 单元"},
        {Qt::Key_Down, "第 6 册 第 30 单元"},
    };
    for (const Step& s : steps) {
        QTest::keyClick(list, s.key);
        EXPECT_EQ(Place(list->currentItem()), QString::fromUtf8(s.place)) << s.place;
        EXPECT_TRUE(list->currentItem()->isSelected()) << s.place;
        EXPECT_TRUE(form.cmdOK->isEnabled()) << s.place;
    }
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.ChosenBook(), 6);
    EXPECT_EQ(chooser.ChosenUnit(), 30);
}

TEST(FormBook, AStoredUnitThatIsNotListedOpensOnTheFirstUnit) {
    BookChooser chooser({Series()}, 0, 9, 1);
    FormBook form(chooser);
    form.show();
    EXPECT_EQ(Place(form.lstUnits->currentItem()), QStringLiteral("预备册 第 1 单元"));
    QTest::keyClick(form.lstUnits, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(chooser.Chosen());
}

struct PackRowCase {
    const char* name;
    QString problem;  // of a second own pack; none: nothing to tell under the list
};

void PrintTo(const PackRowCase& c, std::ostream* os) { *os << c.name; }

class FormBookPackRow : public ::testing::TestWithParam<PackRowCase> {};

// With own packs the list makes room for the row under it and still ends on a whole row,
// right above what follows it.
TEST_P(FormBookPackRow, TheListEndsOnAWholeRowAboveTheRow) {
    ChooserPack own = Series();
    own.Name = QStringLiteral("三年级一班");
    own.Manageable = true;
    std::vector<ChooserPack> packs{Series(), own};
    if (!GetParam().problem.isEmpty())
        packs.push_back({QStringLiteral("坏词库"), {}, GetParam().problem, true});
    BookChooser chooser(packs, 0, 1, 1);
    FormBook form(chooser);
    form.show();
    QTreeWidget* list = form.lstUnits;
    ASSERT_NE(form.cmdRename, nullptr);
    const int row = list->visualItemRect(list->topLevelItem(0)).height();
    ASSERT_GT(row, 0);
    EXPECT_EQ(list->viewport()->height() % row, 0) << list->viewport()->height() << " px for rows of " << row;
    const int below = GetParam().problem.isEmpty() ? form.cmdRename->y() : form.lblStatus->y();
    const int band = below - (list->geometry().bottom() + 1);
    EXPECT_GE(band, 0);
    EXPECT_LT(band, row + TwipsToPixels(120));  // no room left for one more row
}

INSTANTIATE_TEST_SUITE_P(
    Packs, FormBookPackRow,
    ::testing::Values(PackRowCase{"OwnPack", {}},
                      PackRowCase{"AndOneThatCannotBeOpened", QStringLiteral("文件已损坏")}),
    [](const ::testing::TestParamInfo<PackRowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
