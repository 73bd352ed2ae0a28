// SPDX-License-Identifier: GPL-3.0-or-later
// A word's picture or sound is plain only inside its guard; a word that is no file name, or
// whose file is a link, has none.
#include "store/contentkind.h"
#include "store/wordmedia.h"

#include "storerig.h"
#include "storetest.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace ws::test {
namespace {

struct MediaCase {
    const char* name;
    ContentKind kind;
    const char* english;
    bool exists;         // the guard names a file
    const char* plain;   // the plain file inside the guard ("" for none)
    bool plainAfter;     // the plain file is still there afterwards
};

class WordMediaTest : public ::testing::TestWithParam<MediaCase> {
protected:
    WordMediaTest() {
        rig.AddWord({1, 1, 1, 0, "apple", "苹果"}, true, true);
        rig.LinkPicture("linked", rig.PictureLinkTargets(0xFFCC2222).front());
    }
    StoreRig rig;
};

TEST_P(WordMediaTest, PlainOnlyInsideTheGuard) {
    const MediaCase& c = GetParam();
    const QString plain = QString::fromUtf8(c.plain);
    {
        WordMedia media(*rig.folder, *rig.crypto, c.kind, QString::fromUtf8(c.english));
        EXPECT_EQ(media.exists(), c.exists);
        if (c.exists) {
            EXPECT_EQ(media.path(), rig.Path(plain));
            EXPECT_TRUE(QFileInfo(media.path()).isFile());
        } else {
            EXPECT_TRUE(media.path().isEmpty());
        }
    }
    if (!plain.isEmpty()) EXPECT_EQ(QFileInfo::exists(rig.Path(plain)), c.plainAfter);
    if (QString(c.name) == "a_linked_picture")
        EXPECT_TRUE(QFileInfo(rig.Path(plain)).isSymLink());  // left as it is
    EXPECT_TRUE(rig.crypto->PlainNow().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Words, WordMediaTest,
    ::testing::Values(
        MediaCase{"a_picture", ContentKind::Picture, "apple", true, "Pics/apple.jpg", false},
        MediaCase{"a_sound", ContentKind::Sound, "apple", true, "voice/apple.wav", false},
        MediaCase{"the_default_picture_stays_plain", ContentKind::Picture, "ljy", true,
                  "Pics/ljy.jpg", true},
        MediaCase{"a_missing_picture", ContentKind::Picture, "pear", false, "Pics/pear.jpg",
                  false},
        MediaCase{"a_linked_picture", ContentKind::Picture, "linked", false, "Pics/linked.jpg",
                  true},
        MediaCase{"a_name_with_a_slash", ContentKind::Picture, "../apple", false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every kind of content file in the one table, as the conversions and the sweep see them.
TEST(ContentKinds, EachKindIsKnownByItsPlaceAndExtension) {
    struct Case {
        const char* relative;
        bool scrambled;
        const ContentKindFacts* kind;
    };
    const Case cases[] = {
        {"words.mdb", false, &FactsOf(ContentKind::Database)},
        {"WORDS.DAE", true, &FactsOf(ContentKind::Database)},
        {"voice/apple.wav", false, &FactsOf(ContentKind::Sound)},
        {"Voice/apple.abw", true, &FactsOf(ContentKind::Sound)},
        {"pics/apple.JPG", false, &FactsOf(ContentKind::Picture)},
        {"Pics/apple.pet", true, &FactsOf(ContentKind::Picture)},
        {"Pics/apple.wav", false, nullptr},
        {"voice/sub/apple.wav", false, nullptr},
        {"appvoice/Notify0.wav", false, nullptr},
        {"Pics/.jpg", false, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(KindOf(c.relative, c.scrambled), c.kind) << c.relative;
    EXPECT_TRUE(FactsOf(ContentKind::Picture).KeepsPlain("LJY"));
    EXPECT_FALSE(FactsOf(ContentKind::Sound).KeepsPlain("ljy"));
}

}  // namespace
}  // namespace ws::test
