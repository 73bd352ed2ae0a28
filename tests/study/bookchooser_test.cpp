// SPDX-License-Identifier: GPL-3.0-or-later
// The chooser's lists and choice without a window.
#include "study/bookchooser.h"

#include "store/unitcatalog.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Checks the titles, the list that PackOf builds and the choice made from it, all on plain values.
// PackOf drops units without words and books left without units. A UnitPlace holds positions in
// that reduced list (pack, book, unit), not book and unit numbers.
TEST(BookChooser, TitlesNameTheBooksAndUnitsAsTheProgramDoes) {
    EXPECT_EQ(BookChooser::BookTitle(0), QStringLiteral("预备册"));
    EXPECT_EQ(BookChooser::BookTitle(1), QStringLiteral("第 1 册"));
    EXPECT_EQ(BookChooser::BookTitle(6), QStringLiteral("第 6 册"));
    EXPECT_EQ(BookChooser::UnitTitle(1), QStringLiteral("第 1 单元"));
    EXPECT_EQ(BookChooser::UnitTitle(12), QStringLiteral("第 12 单元"));
}

std::vector<BookUnits> Catalog() {
    // A unit is its number, its three section counts and its total: 8 + 10 + 7 = 25 in the first.
    return {{0, {{1, {8, 10, 7}, 25}}},
            {1, {{1, {8, 18, 6}, 32}, {2, {0, 0, 0}, 0}, {3, {0, 0, 0}, 2}}},
            {2, {{1, {0, 0, 0}, 0}}}};
}

TEST(BookChooser, ListsOnlyUnitsWithWordsAndFindsTheStoredOne) {
    const ChooserPack pack = BookChooser::PackOf(QString(), Catalog());
    ASSERT_EQ(pack.Books.size(), 2u);  // book 2 has no words at all
    EXPECT_EQ(pack.Books[1].Units.size(), 2u);
    EXPECT_EQ(pack.Books[1].Units[1].Unit, 3);  // words only outside the three sections

    struct Case {
        int16_t book, unit;
        std::optional<UnitPlace> place;
    };
    // Unit 3 of book 1 sits at position 1 because the empty unit 2 is dropped. An unlisted unit
    // and an unknown book both give no place.
    for (const Case& c : std::vector<Case>{{0, 1, UnitPlace{0, 0, 0}},
                                           {1, 3, UnitPlace{0, 1, 1}},
                                           {1, 2, std::nullopt},
                                           {5, 1, std::nullopt}}) {
        const BookChooser chooser({pack}, 0, c.book, c.unit);
        EXPECT_EQ(chooser.Current(), c.place) << c.book << "/" << c.unit;
    }
}

TEST(BookChooser, OnlyAListedUnitCanBeChosen) {
    BookChooser chooser({BookChooser::PackOf(QString(), Catalog())}, 0, 1, 1);
    EXPECT_FALSE(chooser.Chosen());
    // Position 5 is past the two units of book 1, and pack 1 is past the only pack; both calls
    // leave nothing chosen.
    chooser.Choose({0, 1, 5});
    chooser.Choose({1, 0, 0});
    EXPECT_FALSE(chooser.Chosen());
    chooser.Choose({0, 1, 1});
    ASSERT_TRUE(chooser.Chosen());
    EXPECT_EQ(chooser.ChosenBook(), 1);
    EXPECT_EQ(chooser.ChosenUnit(), 3);
}

}  // namespace
}  // namespace ws::test
