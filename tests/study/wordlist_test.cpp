// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/wordlist.h"
#include "controls/designfont.h"

#include "storerig.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Drives the word list panel through its real widgets: words go into a StoreRig, the store is
// opened, and the panel is filled and read back from its tree view. Open seeds, opens and shows in
// that order but does not fill, so tests that need rows call FillWordList afterwards. Sorting is
// set off by mouse clicks on the header, and the "No." text, given in section order, then serves
// as each row's identity when the new order is checked.
enum Column { kNo = 0, kEnglish = 1, kChinese = 2, kDifficult = 3 };

class WordListTest : public ::testing::Test {
protected:
    // Section-1 words, in section order; none leaves the store unopened.
    void Open(const std::vector<WordRow>& rows) {
        for (const WordRow& row : rows) rig.AddWord(row);
        if (!rows.empty()) rig.db->OpenWordStore();
        list = std::make_unique<WordList>(*rig.db);
        list->show();
        // Header clicks and row rectangles need laid-out geometry, so wait until the window is
        // exposed. ASSERT_TRUE can stand here only because Open returns void.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }
    // The object name is the only link to the panel's view; if it changes there, this returns
    // null.
    QTreeWidget* View() { return list->findChild<QTreeWidget*>("ListView1"); }

    QStringList ColumnTexts(int column) {
        QStringList texts;
        for (int i = 0; i < View()->topLevelItemCount(); ++i)
            texts << View()->topLevelItem(i)->text(column);
        return texts;
    }
    // Section positions are in viewport coordinates, so the click goes to the header's viewport.
    // At the designed widths, column 1 starts at 73 and is 219 wide, giving x = 73 + 109 = 182.
    void ClickHeader(int column) {
        QHeaderView* header = View()->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Asks the style where it draws the box instead of assuming an offset. Without
    // HasCheckIndicator the style would reserve no place for one. The result is in viewport
    // coordinates, like the row rectangle it starts from.
    QPoint CheckBoxCentre(QTreeWidgetItem* item) {
        QStyleOptionViewItem option;
        option.initFrom(View());
        option.rect = View()->visualItemRect(item);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return View()->style()
            ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, View())
            .center();
    }

    // Declared before the list so that it is destroyed after it: the panel is built on this rig's
    // db.
    StoreRig rig;
    std::unique_ptr<WordList> list;
};

// Texts count from 0 and the difficulty cycles through 0, 1, 2, so the fourth row is "w3" with
// difficulty 0.
std::vector<WordRow> Numbered(int count, int16_t section = 1) {
    std::vector<WordRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({1, 1, section, static_cast<int16_t>(i % 3),
                        QStringLiteral("w%1").arg(i), QStringLiteral("词%1").arg(i)});
    return rows;
}

// Their English sorts differently with and without regard to case; their Chinese sorts the
// same by code point and by pinyin (dong, li, ping, xiang).
const std::vector<WordRow> kFruit = {
    {1, 1, 1, 2, "pear", "梨"},
    {1, 1, 1, 0, "apple", "苹果"},
    {1, 1, 1, 1, "Zoo", "动物园"},
    {1, 1, 1, 10, "Banana", "香蕉"},
};

TEST_F(WordListTest, PanelAndColumnsAreLaidOutAsDesigned) {
    Open({});
    EXPECT_EQ(list->size(), QSize(657, 459));
    EXPECT_EQ(View()->geometry(), QRect(0, 0, 657, 409));
    EXPECT_EQ(View()->font().families(), DesignFamilies(QStringLiteral("Times New Roman")));
    EXPECT_EQ(View()->font().pointSizeF(), 15.0);
    // With the view's own sorting off, a header click reorders rows only through the panel's
    // handling.
    EXPECT_FALSE(View()->isSortingEnabled());

    const QStringList headers = {"No.", "English", "Chinese", "Diffucult"};
    // 1095, 3285, 3285 and 1642.5 twips; the half pixel rounds to even.
    const int widths[] = {73, 219, 219, 110};
    const bool centred[] = {false, true, false, true};
    ASSERT_EQ(View()->columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(View()->headerItem()->text(c), headers[c]);
        // At 15 twips to the pixel, 1095 gives 73, 3285 gives 219, and 1642.5 gives 109.5, hence
        // 110.
        EXPECT_EQ(View()->header()->sectionSize(c), widths[c]) << c;
        EXPECT_EQ((View()->headerItem()->textAlignment(c) & Qt::AlignHCenter) != 0, centred[c]) << c;
    }

    auto* command = list->findChild<QPushButton*>("Command1");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("Command1"));
    EXPECT_EQ(command->geometry(), QRect(104, 424, 153, 25));
}

TEST_F(WordListTest, RowsShowTheSectionNumberedWithTwoDigitsAndTicked) {
    struct Case {
        int count;
        QString last;
    };
    const Case cases[] = {{0, ""}, {1, "01"}, {9, "09"}, {10, "10"}, {12, "12"}};
    for (const Case& c : cases) {
        // A new store for each count, so words from one case cannot add to the next.
        StoreRig fresh;
        for (const WordRow& row : Numbered(c.count)) fresh.AddWord(row);
        // A word of another section must stay out of the list; with a count of 0 the store still
        // holds this one, yet no row may appear.
        fresh.AddWord({1, 1, 2, 0, "other", "别的"});
        fresh.db->OpenWordStore();
        WordList panel(*fresh.db);
        panel.FillWordList();
        auto* view = panel.findChild<QTreeWidget*>("ListView1");
        ASSERT_EQ(view->topLevelItemCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            QTreeWidgetItem* item = view->topLevelItem(i);
            // The length check catches a missing zero, which toInt() would let through: "1" and
            // "01" both read as 1.
            EXPECT_EQ(item->text(kNo).size(), 2) << c.count;
            EXPECT_EQ(item->text(kNo).toInt(), i + 1);
            EXPECT_EQ(item->text(kEnglish), QStringLiteral("w%1").arg(i));
            EXPECT_EQ(item->text(kChinese), QStringLiteral("词%1").arg(i));
            EXPECT_EQ(item->text(kDifficult), QString::number(i % 3));
            EXPECT_EQ(item->checkState(0), Qt::Checked);
            EXPECT_TRUE((item->textAlignment(kEnglish) & Qt::AlignHCenter) != 0);
        }
        if (c.count > 0) {
            EXPECT_EQ(view->topLevelItem(c.count - 1)->text(kNo), c.last);
        }
    }
}

// Blanks around a text must survive, and a negative difficulty keeps its sign.
TEST_F(WordListTest, TextsAreShownAsStored) {
    Open({{1, 1, 1, -1, "  ice cream ", " 冰淇淋 "}});
    list->FillWordList();
    QTreeWidgetItem* item = View()->topLevelItem(0);
    EXPECT_EQ(item->text(kEnglish), QStringLiteral("  ice cream "));
    EXPECT_EQ(item->text(kChinese), QStringLiteral(" 冰淇淋 "));
    EXPECT_EQ(item->text(kDifficult), QStringLiteral("-1"));
}

// One direction is shared by all columns: the first click sorts descending and each later click
// flips it, even on a new column. The clicks below therefore form a sequence; removing or moving
// one changes the direction expected of those after it.
TEST_F(WordListTest, HeaderClicksFlipTheOrderWhateverColumnTheyHit) {
    Open(kFruit);
    list->FillWordList();
    EXPECT_EQ(ColumnTexts(kNo), QStringList({"01", "02", "03", "04"}));

    struct Click {
        int column;
        QStringList numbers;  // the "No." column afterwards
    };
    const Click clicks[] = {
        {kEnglish, {"03", "01", "04", "02"}},    // descending: Zoo pear Banana apple
        {kEnglish, {"02", "04", "01", "03"}},    // ascending, without regard to case
        {kChinese, {"04", "02", "01", "03"}},    // descending
        {kNo, {"01", "02", "03", "04"}},         // ascending: section order
        {kNo, {"04", "03", "02", "01"}},         // descending: its reverse
        {kDifficult, {"02", "03", "04", "01"}},  // ascending as text: "0" "1" "10" "2"
    };
    for (const Click& click : clicks) {
        ClickHeader(click.column);
        EXPECT_EQ(ColumnTexts(kNo), click.numbers) << "after a click on column " << click.column;
    }
}

// Pinyin order (a, mao, zhong, zhuo) is not code point order (中 4E2D, 桌 684C, 猫 732B,
// 阿 963F), and English ignores case whichever column sorted before.
TEST_F(WordListTest, ChineseSortsByPinyinAndTheHeaderHasTheListFont) {
    Open({{1, 1, 1, 0, "middle", "中"},
          {1, 1, 1, 0, "table", "桌"},
          {1, 1, 1, 0, "Cat", "猫"},
          {1, 1, 1, 0, "ah", "阿"}});
    list->FillWordList();
    ClickHeader(kChinese);  // descending
    // By code point the descending order would be 阿, 猫, 桌, 中, so a plain string comparison fails
    // here.
    EXPECT_EQ(ColumnTexts(kChinese), QStringList({"桌", "中", "猫", "阿"}));
    ClickHeader(kChinese);  // ascending
    EXPECT_EQ(ColumnTexts(kChinese), QStringList({"阿", "猫", "中", "桌"}));
    ClickHeader(kEnglish);  // descending
    // The third click is descending again. Comparing with case would put "ah" before "Cat".
    EXPECT_EQ(ColumnTexts(kEnglish), QStringList({"table", "middle", "Cat", "ah"}));
    const QFont header = View()->header()->font();
    EXPECT_EQ(header.families(), DesignFamilies(QStringLiteral("Times New Roman")));
    EXPECT_EQ(header.pointSizeF(), 15.0);
}

TEST_F(WordListTest, LaterFillsAreShownSortedTheSameWay) {
    std::vector<WordRow> rows = kFruit;
    rows.push_back({1, 1, 2, 0, "kiwi", "奇异果"});
    rows.push_back({1, 1, 2, 0, "Fig", "无花果"});
    rows.push_back({1, 1, 2, 0, "grape", "葡萄"});
    Open(rows);
    list->FillWordList();
    ClickHeader(kEnglish);  // descending

    rig.db->SelectSection(2);
    list->FillWordList();
    EXPECT_EQ(ColumnTexts(kEnglish), QStringList({"kiwi", "grape", "Fig"}));
    // Numbers follow section order, not the sorted order: kiwi is 01, Fig 02 and grape 03, so
    // descending English shows 01, 03, 02.
    EXPECT_EQ(ColumnTexts(kNo), QStringList({"01", "03", "02"}));

    rig.db->SelectSection(1);
    list->FillWordList();
    // No click came between the fills, so refilling must neither flip the direction nor forget the
    // column.
    EXPECT_EQ(ColumnTexts(kEnglish), QStringList({"Zoo", "pear", "Banana", "apple"}));
}

TEST_F(WordListTest, ClickingRowsAndTheirBoxesChangesNothingElse) {
    Open(kFruit);
    list->FillWordList();
    ClickHeader(kEnglish);
    const QStringList order = ColumnTexts(kNo);
    const int16_t index = rig.db->CurrentWordIndex;
    const QString current = rig.db->CurrentEnglish;

    // After one descending click the rows read 03, 01, 04, 02, so this is "pear", number 01.
    QTreeWidgetItem* second = View()->topLevelItem(1);
    // The row's rectangle spans its columns, so its centre falls in the Chinese column, well away
    // from the check box.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {},
                      View()->visualItemRect(second).center());
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CheckBoxCentre(second));
    EXPECT_EQ(second->checkState(0), Qt::Unchecked);

    EXPECT_EQ(ColumnTexts(kNo), order);
    EXPECT_EQ(rig.db->CurrentWordIndex, index);
    EXPECT_EQ(rig.db->CurrentEnglish, current);
    ASSERT_EQ(rig.db->SectionWords.size(), kFruit.size());
    for (size_t i = 0; i < kFruit.size(); ++i)
        EXPECT_EQ(rig.db->SectionWords[i].English, kFruit[i].english);

    // A sort moves the rows with what the user did to their boxes.
    ClickHeader(kNo);
    // The second click sorts ascending by number, which brings 01 to the top. Comparing pointers
    // also shows that the item was moved, not rebuilt.
    EXPECT_EQ(View()->topLevelItem(0), second);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(View()->topLevelItem(i)->checkState(0),
                  View()->topLevelItem(i) == second ? Qt::Unchecked : Qt::Checked);
}

// A text wider than its column is cut by the view; its tooltip then holds all of it, and a
// text that fits has none.
TEST_F(WordListTest, ACutTextIsWholeInItsTooltip) {
    const QString phrase = "Excuse me, could you tell me the way to the station, please?";
    const QString meaning = QString::fromUtf8("打扰一下，您能告诉我去火车站怎么走吗？");
    Open({{1, 1, 1, 0, "cat", QString::fromUtf8("猫")}, {1, 1, 1, 1, phrase, meaning}});
    list->FillWordList();
    ASSERT_EQ(View()->topLevelItemCount(), 2);
    QTreeWidgetItem* shortRow = View()->topLevelItem(0);
    QTreeWidgetItem* longRow = View()->topLevelItem(1);
    EXPECT_EQ(shortRow->toolTip(kEnglish), "");
    EXPECT_EQ(shortRow->toolTip(kChinese), "");
    EXPECT_EQ(longRow->toolTip(kEnglish), phrase);
    EXPECT_EQ(longRow->toolTip(kChinese), meaning);
    // The view does cut it: the text is wider than the cell.
    EXPECT_GT(QFontMetrics(View()->font()).horizontalAdvance(phrase), View()->visualItemRect(longRow).width() / 3);
    ClickHeader(kEnglish);  // sorted rows keep their tooltips
    for (int i = 0; i < View()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = View()->topLevelItem(i);
        // Rows are matched by text because the click swaps them: descending without regard to
        // case, "Excuse" comes before "cat".
        EXPECT_EQ(item->toolTip(kEnglish), item->text(kEnglish) == phrase ? phrase : QString());
    }
}

}  // namespace
}  // namespace ws::test
