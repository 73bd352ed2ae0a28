// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's picture transition: locking, and a load during it that cancels it.
#include "readwordrig.h"

#include <functional>

namespace ws::test {
namespace {

// The effect box is left as Start leaves it, so here a load runs a transition.
class ReadWordTransitionTest : public ::testing::Test {
protected:
    ReadWordTransitionTest() {
        rig.AddWords(1, 3);
        rig.AddWords(2, 1);
        rig.Start();
    }
    ReaderRig rig;
};

TEST_F(ReadWordTransitionTest, ControlsAreLockedWhileItRunsAndUnlockedAfter) {
    struct Lock {
        const char* name;
        bool usable;
    };
    // The second field says whether the control stays enabled during the transition. The current
    // section's tab is not listed because it is disabled before, during and after.
    const Lock locks[] = {{"cmdNextWord", false}, {"Frame1", false},      {"Frame2", false},
                          {"chkRead", false},     {"chkEffect", false},   {"lblSection_1", false},
                          {"lblSection_2", false}, {"cmdPrevWord", true}, {"lblIndexPrev", true},
                          {"lblIndexNext", true}, {"lblIndex_0", true},   {"chkEnglish", true},
                          {"Picture1", true},     {"imgAudio", true}};
    int pumps = 0;
    // The transition pumps the timeline while the key press is still being handled, so this hook
    // sees the panel in mid-run.
    rig.store.timeline.onPump = [&] {
        // Only the fourth pump does the checks; the others just count.
        if (pumps++ != 3) return;
        EXPECT_TRUE(rig.effects->EffectRunning);
        for (const Lock& l : locks) EXPECT_EQ(rig.Find(l.name)->isEnabled(), l.usable) << l.name;
    };
    QTest::keyClick(rig.panel.get(), Qt::Key_Right);
    // The hook refers to locals of this test, while the rig outlives them.
    rig.store.timeline.onPump = nullptr;
    // Without a fourth pump the checks inside the hook would never have run, and the test would
    // pass without testing the lock.
    ASSERT_GT(pumps, 3);
    EXPECT_FALSE(rig.effects->EffectRunning);
    EXPECT_TRUE(rig.Shows("s1w2"));
    for (const Lock& l : locks) EXPECT_TRUE(rig.Find(l.name)->isEnabled()) << l.name;
    EXPECT_FALSE(rig.Label("lblSection_0")->isEnabled());
}

TEST(ReadWordTransition, ALoadDuringItCancelsItAndStartsNone) {
    // Each case starts the transition from word 1 to word 2 and sends one input in its
    // middle. A load cancels it and starts none of its own; Picture1 shows the new word's
    // picture at once, so the picture always belongs to the texts shown.
    struct Case {
        const char* what;
        std::function<void(ReaderRig&)> during;
        QString word;      // texts afterwards
        bool cancelled;
    };
    // The cast gives both branches of the conditional the type QWidget*.
    auto key = [](Qt::Key k, bool toPicture) {
        return [k, toPicture](ReaderRig& r) {
            QTest::keyClick(toPicture ? static_cast<QWidget*>(r.Picture()) : r.panel.get(), k);
        };
    };
    auto click = [](const char* name) { return [name](ReaderRig& r) { r.Click(name); }; };
    const Case cases[] = {
        {"Right to the panel", key(Qt::Key_Right, false), "s1w3", true},
        {"Space to the picture", key(Qt::Key_Space, true), "s1w3", true},
        {"Left", key(Qt::Key_Left, true), "s1w1", true},
        {"-->", click("lblIndexNext"), "s1w3", true},
        {"<--", click("lblIndexPrev"), "s1w1", true},
        {"a number", click("lblIndex_2"), "s1w3", true},
        {"an auto-play tick", [](ReaderRig& r) {
             r.Tick("chkAutoplay");  // disabled meanwhile: no effect, no tick
             r.store.timeline.Advance(5000);
         }, "s1w2", false},
        {"the locked next button", click("cmdNextWord"), "s1w2", false},
        {"a locked section tab", click("lblSection_1"), "s1w2", false},
    };
    for (const Case& c : cases) {
        // A new rig for each case gives it plain pictures, word 1 on show and a pump count from
        // zero.
        ReaderRig r;
        r.AddWords(1, 3);
        r.AddWords(2, 1);
        r.Start();
        int pumps = 0, pumpsAtInput = 0;
        bool inside = false;
        r.store.timeline.onPump = [&] {
            // The input goes in on the sixth pump. The counter has already moved on by then, so
            // pumps made while the input is handled cannot send it again.
            if (pumps++ != 5) return;
            // Marks sounds that start during the input, so the check below skips the sound of the
            // first load when that load runs to its end.
            inside = true;
            c.during(r);
            inside = false;
            pumpsAtInput = pumps;
        };
        // The new word is heard while the cancelled run has not yet returned: unlocked.
        r.store.audio.onPlay = [&](const QString&) {
            if (inside) {
                EXPECT_TRUE(r.Label("cmdNextWord")->isEnabled()) << c.what;
            }
        };
        QTest::keyClick(r.panel.get(), Qt::Key_Right);
        // Both hooks capture variables declared after the rig, which are destroyed before it, so
        // they are removed first.
        r.store.timeline.onPump = nullptr;
        r.store.audio.onPlay = nullptr;
        ASSERT_GT(pumps, 5) << c.what;
        EXPECT_EQ(r.English(), c.word) << c.what;
        EXPECT_FALSE(r.effects->EffectRunning) << c.what;
        EXPECT_TRUE(r.Shows(c.word)) << c.what;
        EXPECT_TRUE(r.Shows(c.word, "Picture2")) << c.what;
        // Both boxes must end on the same pixels, with no half-finished frame left in either.
        EXPECT_EQ(r.Picture()->surface().image(), r.Picture("Picture2")->surface().image()) << c.what;
        // A cancelled run ends at its next pass; an input that loads nothing lets it go on.
        if (c.cancelled)
            EXPECT_LE(pumps - pumpsAtInput, 1) << c.what;
        else
            EXPECT_GT(pumps - pumpsAtInput, 10) << c.what;
        for (const char* name : {"cmdNextWord", "Frame1", "Frame2", "lblSection_1", "lblSection_2"})
            EXPECT_TRUE(r.Find(name)->isEnabled()) << c.what << " " << name;
        EXPECT_FALSE(r.Label("lblSection_0")->isEnabled()) << c.what;
        // The word pictures must end up as .pet files, with no plain .jpg left behind even when
        // the run was cut short.
        EXPECT_TRUE(r.PlainWordPictures().isEmpty()) << c.what << ": " << r.PlainWordPictures().join(" ").toStdString();
        // All three words are checked, including word 3 in the cases that never show it.
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(QFileInfo::exists(r.store.Path(QStringLiteral("Pics/s1w%1.pet").arg(n)))) << c.what;
    }
}

// The first Right starts the load of s1w2 and its transition; the second, sent on the sixth pump,
// replaces it with s1w3.
TEST_F(ReadWordTransitionTest, AWordLoadedDuringItIsHeardOnce) {
    int pumps = 0;
    rig.store.timeline.onPump = [&] {
        if (pumps++ == 5) QTest::keyClick(rig.panel.get(), Qt::Key_Right);
    };
    // Leaves out the sound of s1w1 from the start of the panel.
    const int before = rig.Spoken().size();
    QTest::keyClick(rig.panel.get(), Qt::Key_Right);
    rig.store.timeline.onPump = nullptr;
    // Exactly one sound is expected: s1w2 is cancelled before it is heard, and the outer call must
    // not speak s1w3 again when it returns.
    EXPECT_EQ(rig.Spoken().mid(before), QStringList{"s1w3"});
}

// A cancel must affect only the run it interrupts. The first part repeats the interrupted load,
// then a plain click loads word 1.
TEST_F(ReadWordTransitionTest, TheNextLoadRunsATransitionAgain) {
    int pumps = 0;
    rig.store.timeline.onPump = [&] {
        if (pumps++ == 5) QTest::keyClick(rig.panel.get(), Qt::Key_Right);
    };
    QTest::keyClick(rig.panel.get(), Qt::Key_Right);
    rig.store.timeline.onPump = nullptr;
    ASSERT_EQ(rig.English(), "s1w3");
    // Taken after the cancelled run, so the comparison counts only pumps caused by the click.
    const int before = rig.store.timeline.pumps;
    rig.Click("lblIndex_0");
    // A load that skipped its transition because of a leftover cancel would show the right picture
    // too, so the pump count is what tells them apart.
    EXPECT_GT(rig.store.timeline.pumps, before);
    EXPECT_TRUE(rig.Shows("s1w1"));
    EXPECT_TRUE(rig.PlainWordPictures().isEmpty());
}

}  // namespace
}  // namespace ws::test
