// SPDX-License-Identifier: GPL-3.0-or-later
// Moving through the reader: buttons, arrow labels, keys, random order, the end-of-section
// prompt and auto-play.
#include "readwordrig.h"

#include <functional>

namespace ws::test {
namespace {

using State = Autoplay::State;

// Three sections of 3, 1 and 2 words; transitions off, so a move is one load.
class ReadWordNavTest : public ::testing::Test {
public:
    // Words go into the store before Start, which builds the panel and loads s1w1, so the first
    // word is already shown and spoken when a test body begins. Tick is a real mouse click that
    // toggles, so it turns transitions off only because the box starts out checked.
    ReadWordNavTest() {
        rig.AddWords(1, 3);
        rig.AddWords(2, 1);
        rig.AddWords(3, 2);
        rig.Start();
        rig.Tick("chkEffect");
    }
    ReadWord& panel() { return *rig.panel; }
    // The key goes to the panel unless a target is given. The event is handled before the call
    // returns, so the results can be checked on the next line.
    void Key(Qt::Key key, QWidget* to = nullptr) { QTest::keyClick(to ? to : rig.panel.get(), key); }
    // Both numbers count from 1, while the lblSection_ names and SectionIndex count from 0:
    // leaving index 0 for index 1 is PromptText(1, 2).
    QString PromptText(int n, int m) {
        return QStringLiteral("您已经浏览完本单元第%1节内容，继续浏览第%2节吗？").arg(n).arg(m);
    }

    ReaderRig rig;
};

// Each input starts from word 2, so a step forward gives s1w3, a step back gives s1w1, and an
// input that did nothing would still show s1w2.
TEST_F(ReadWordNavTest, EveryMoveInputReachesItsHandlerOnThePanelAndOnThePicture) {
    struct Input {
        const char* what;
        std::function<void(ReadWordNavTest&, QWidget*)> send;
        QString word;  // from word 2
    };
    auto key = [](Qt::Key k) {
        return [k](ReadWordNavTest& t, QWidget* to) { QTest::keyClick(to, k); };
    };
    // The target is ignored here, so the label and button rows simply run twice with the same
    // result.
    auto click = [](const char* name) {
        return [name](ReadWordNavTest& t, QWidget*) { t.rig.Click(name); };
    };
    const Input inputs[] = {
        {"Right", key(Qt::Key_Right), "s1w3"},   {"Down", key(Qt::Key_Down), "s1w3"},
        {"Space", key(Qt::Key_Space), "s1w3"},   {"Return", key(Qt::Key_Return), "s1w3"},
        {"Enter", key(Qt::Key_Enter), "s1w3"},   {"Left", key(Qt::Key_Left), "s1w1"},
        {"Up", key(Qt::Key_Up), "s1w1"},         {"-->", click("lblIndexNext"), "s1w3"},
        {"<--", click("lblIndexPrev"), "s1w1"},  {"next button", click("cmdNextWord"), "s1w3"},
        {"previous button", click("cmdPrevWord"), "s1w1"},
    };
    // The casts give both pointers one type, which the braced list needs.
    for (QWidget* target : {static_cast<QWidget*>(rig.panel.get()), static_cast<QWidget*>(rig.Picture())})
        for (const Input& in : inputs) {
            // Names count from 0, so this loads word 2. It also speaks s1w2, so a last spoken word
            // equal to the expected one must come from the input that follows.
            rig.Click("lblIndex_1");
            in.send(*this, target);
            EXPECT_EQ(rig.English(), in.word) << in.what << " to " << target->objectName().toStdString();
            EXPECT_EQ(rig.Spoken().last(), in.word) << in.what;
            // Focus has to end on the picture after every move, including those sent to the panel
            // or made by clicking a label.
            EXPECT_EQ(panel().focusWidget(), rig.Picture()) << in.what;
        }
    // Other keys do nothing.
    const int spoken = rig.Spoken().size();
    // Qt codes '%', '&', '\'' and '(' as 37 to 40, the key codes of the arrows.
    for (Qt::Key k : {Qt::Key_A, Qt::Key_Escape, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_Tab,
                      Qt::Key_Percent, Qt::Key_Ampersand, Qt::Key_Apostrophe, Qt::Key_ParenLeft})
        for (QWidget* target : {static_cast<QWidget*>(rig.panel.get()), static_cast<QWidget*>(rig.Picture())})
            Key(k, target);
    // Counting sounds catches a reload of the word on show, which the text alone would not reveal.
    EXPECT_EQ(rig.Spoken().size(), spoken);
    // The last row of the table stepped back from word 2, which leaves word 1 showing.
    EXPECT_EQ(rig.English(), "s1w1");
}

TEST_F(ReadWordNavTest, SpaceAfterClickingABoxStillMovesAndLeavesTheBox) {
    // Two clicks turn random order on and off again, so the next move is the plain step to word 2.
    rig.Tick("chkRnd");
    rig.Tick("chkRnd");
    ASSERT_EQ(QApplication::focusWidget(), rig.Picture());
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Space);  // to whatever has the focus
    EXPECT_EQ(rig.English(), "s1w2");
    // A checkbox holding the focus would take Space as a toggle, so an unchecked box shows the key
    // went elsewhere.
    EXPECT_FALSE(rig.Box("chkRnd")->isChecked());
}

TEST_F(ReadWordNavTest, PreviousOnWordOneWrapsToTheLastWordWithoutPrompt) {
    EXPECT_FALSE(rig.Label("cmdPrevWord")->isEnabled());
    // Qt does not deliver mouse clicks to a disabled widget, so the word stays as it is.
    rig.Click("cmdPrevWord");  // disabled on word 1
    EXPECT_EQ(rig.English(), "s1w1");
    for (const char* how : {"<--", "Left", "Up"}) {
        // Going back to word 1 before each input makes every pass test the wrap, not a step from
        // word 3 to word 2.
        rig.Click("lblIndex_0");
        if (QString(how) == "<--")
            rig.Click("lblIndexPrev");
        else
            Key(QString(how) == "Left" ? Qt::Key_Left : Qt::Key_Up);
        EXPECT_EQ(rig.English(), "s1w3") << how;
        // The strip numbers its words from 1, so the highlighted label reads 3 for the word behind
        // lblIndex_2.
        EXPECT_EQ(rig.WhiteNumber(), "3") << how;
        EXPECT_TRUE(rig.Label("cmdPrevWord")->isEnabled()) << how;
    }
    EXPECT_TRUE(rig.store.prompter.asked.empty());
}

TEST_F(ReadWordNavTest, CancelAtTheSectionEndKeepsTheLastWordAndLoadsNothing) {
    rig.Click("lblIndex_2");
    // Taken after the click on the last word, so that word's own sound is already in the list.
    const QStringList spoken = rig.Spoken();
    rig.store.prompter.answers = {PromptAnswer::Cancel};
    bool loaded = false;
    // Set only now, so the flag reports a sound started by the key press and not the one from the
    // click above.
    rig.store.audio.onPlay = [&](const QString&) { loaded = true; };
    Key(Qt::Key_Right);
    ASSERT_EQ(rig.store.prompter.asked.size(), 1u);
    const FakePrompter::Asked& asked = rig.store.prompter.asked[0];
    EXPECT_EQ(asked.text, PromptText(1, 2));
    EXPECT_EQ(asked.title, QStringLiteral("单词听读"));
    EXPECT_EQ(asked.buttons, PromptButtons::OkCancel);
    EXPECT_EQ(asked.icon, PromptIcon::Information);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(rig.Spoken(), spoken);
    EXPECT_EQ(rig.English(), "s1w3");
    EXPECT_EQ(panel().SectionIndex(), 0);
    // The tab of the current section is the disabled one, so Cancel must leave tab 0 disabled.
    EXPECT_FALSE(rig.Label("lblSection_0")->isEnabled());
}

// No answers are queued, so the moves rely on the prompter's fallback counting as OK. Each step
// starts where the previous one ended, on word 1 of a section.
TEST_F(ReadWordNavTest, OkWalksTheSectionsRoundWithinTheUnit) {
    struct Step {
        int finished, offered;
        QString first;
        int tab;
    };
    // The offered section is finished % 3 + 1: 1 gives 2, 2 gives 3, and 3 gives 1, back at the
    // start of the same unit.
    const Step steps[] = {{1, 2, "s2w1", 1}, {2, 3, "s3w1", 2}, {3, 1, "s1w1", 0}};
    for (const Step& s : steps) {
        // Previous wraps from word 1 to the last word without asking. In section 2, which has one
        // word, it reloads that word, and the next Right still prompts.
        rig.Click("lblIndexPrev");  // the section's last word
        rig.store.prompter.asked.clear();
        Key(Qt::Key_Right);
        ASSERT_EQ(rig.store.prompter.asked.size(), 1u) << s.finished;
        EXPECT_EQ(rig.store.prompter.asked[0].text, PromptText(s.finished, s.offered));
        EXPECT_EQ(rig.English(), s.first);
        EXPECT_EQ(rig.Spoken().last(), s.first);
        EXPECT_EQ(panel().SectionIndex(), s.tab);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rig.Label(QStringLiteral("lblSection_%1").arg(i))->isEnabled(), i != s.tab);
    }
}

TEST_F(ReadWordNavTest, OneWordSectionPromptsAtOnceAndPreviousReloadsIt) {
    // Index 1 is section 2, whose only word is both first and last.
    rig.Click("lblSection_1");
    rig.store.prompter.answers = {PromptAnswer::Cancel};
    Key(Qt::Key_Right);
    EXPECT_EQ(rig.store.prompter.asked.size(), 1u);
    Key(Qt::Key_Left);
    EXPECT_EQ(rig.English(), "s2w1");
    // The last two sounds are from the tab click and from Left. The cancelled prompt between them
    // must add none.
    EXPECT_EQ(rig.Spoken().mid(rig.Spoken().size() - 2), QStringList({"s2w1", "s2w1"}));
    EXPECT_EQ(rig.store.prompter.asked.size(), 1u);
}

TEST_F(ReadWordNavTest, RandomOrderDrawsFromTheWholeSectionAndNeverPrompts) {
    rig.Tick("chkRnd");
    // floor(r * 3): 2, 0, 2, 1, 1 (the word on show may come again)
    rig.store.random.values = {0.99, 0.0, 0.7, 0.34, 0.5};
    // Earlier loads may already have reseeded, so only the difference is checked.
    const int reseeds = rig.store.random.reseeds;
    Key(Qt::Key_Right);
    EXPECT_EQ(rig.English(), "s1w3");
    Key(Qt::Key_Right);  // on the last word: a draw, no prompt
    EXPECT_EQ(rig.English(), "s1w1");
    // In random order a backward key draws as well: 0.7 * 3 = 2.1, so index 2, which is s1w3. In
    // list order, Left from word 1 would wrap to the same word, so the reseed count below is what
    // proves the draw.
    Key(Qt::Key_Left);
    EXPECT_EQ(rig.English(), "s1w3");
    rig.Click("lblIndexNext");
    EXPECT_EQ(rig.English(), "s1w2");
    // 0.5 * 3 = 1.5 gives index 1 again, so the same word is loaded twice running.
    Key(Qt::Key_Space);
    EXPECT_EQ(rig.English(), "s1w2");
    EXPECT_EQ(rig.store.random.reseeds - reseeds, 5);  // a reseed before every draw
    for (int i = 0; i < 20; ++i) Key(Qt::Key_Right);  // fallback 0: word 1 every time
    EXPECT_TRUE(rig.store.prompter.asked.empty());
    EXPECT_EQ(panel().SectionIndex(), 0);

    rig.Click("lblSection_1");  // one word: always that word
    // With one word even 0.99 * 1 rounds down to index 0.
    rig.store.random.values = {0.99, 0.5};
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    EXPECT_EQ(rig.English(), "s2w1");
    EXPECT_TRUE(rig.store.prompter.asked.empty());
}

TEST_F(ReadWordNavTest, AutoplayMovesAtOnceThenEveryThreeSeconds) {
    rig.Tick("chkAutoplay");
    EXPECT_EQ(panel().AutoplayState(), State::On);
    EXPECT_EQ(rig.English(), "s1w2");
    // The interval counts from the tick of the box; the move's sound takes 10 ms of it.
    rig.store.timeline.Advance(2900);
    EXPECT_EQ(rig.English(), "s1w2");
    // 10 ms of sound plus 2900 ms made 2910, short of the interval; this brings it to 3010 and the
    // 3000 ms tick fires.
    rig.store.timeline.Advance(100);
    EXPECT_EQ(rig.English(), "s1w3");
    EXPECT_EQ(rig.Spoken(), QStringList({"s1w1", "s1w2", "s1w3"}));

    // The tick after the last word prompts; Cancel keeps auto-play on, so it asks again.
    rig.store.prompter.answers = {PromptAnswer::Cancel};
    rig.store.timeline.Advance(3000);
    EXPECT_EQ(rig.store.prompter.asked.size(), 1u);
    EXPECT_EQ(panel().AutoplayState(), State::On);
    // OK at the next one: word 1 of section 2, auto-play off.
    rig.store.timeline.Advance(3000);
    EXPECT_EQ(rig.store.prompter.asked.size(), 2u);
    EXPECT_EQ(rig.English(), "s2w1");
    EXPECT_EQ(panel().AutoplayState(), State::Off);
    EXPECT_FALSE(rig.Box("chkAutoplay")->isChecked());
    // Three whole intervals pass, so a timer still running would have moved on from s2w1.
    rig.store.timeline.Advance(9000);
    EXPECT_EQ(rig.English(), "s2w1");
}

TEST_F(ReadWordNavTest, TicksWhileThePromptIsOpenAreDropped) {
    rig.Click("lblIndex_2");
    // One Cancel for each of the two expected prompts, because the fallback answer would move to
    // section 2 and end auto-play.
    rig.store.prompter.answers = {PromptAnswer::Cancel, PromptAnswer::Cancel};
    // The time passes inside the first prompt, while its answer is still awaited. The size check
    // keeps the second prompt from advancing the clock too.
    rig.store.prompter.onAsk = [&] {
        if (rig.store.prompter.asked.size() == 1) rig.store.timeline.Advance(10000);
    };
    rig.Tick("chkAutoplay");  // moves at once: the prompt, left open for 10 s
    EXPECT_EQ(rig.store.prompter.asked.size(), 1u);
    rig.store.prompter.onAsk = nullptr;
    rig.store.timeline.Advance(3000);  // the timer goes on after the prompt closed
    EXPECT_EQ(rig.store.prompter.asked.size(), 2u);
    EXPECT_EQ(panel().AutoplayState(), State::On);
}

// Held keeps the box ticked but makes no moves by itself. Backward moves, section tabs and
// clearing the box end in Off from either state, while a forward move keeps the state it found.
TEST_F(ReadWordNavTest, AutoplayStatesAndTheirTransitions) {
    struct Case {
        const char* what;
        State from;
        std::function<void(ReadWordNavTest&)> act;
        State to;
    };
    auto click = [](const char* name) { return [name](ReadWordNavTest& t) { t.rig.Click(name); }; };
    auto key = [](Qt::Key k) { return [k](ReadWordNavTest& t) { t.Key(k); }; };
    const Case cases[] = {
        {"clear the box", State::On, [](ReadWordNavTest& t) { t.rig.Tick("chkAutoplay"); }, State::Off},
        {"previous button", State::On, click("cmdPrevWord"), State::Off},
        {"<--", State::On, click("lblIndexPrev"), State::Off},
        {"Left", State::On, key(Qt::Key_Left), State::Off},
        {"Up", State::On, key(Qt::Key_Up), State::Off},
        {"section tab", State::On, click("lblSection_2"), State::Off},
        {"a number", State::On, click("lblIndex_0"), State::Held},
        {"a new showing", State::On, [](ReadWordNavTest& t) { t.rig.ReaderButton(); }, State::Held},
        {"another panel in front", State::On, [](ReadWordNavTest& t) { t.rig.panel->hide(); }, State::Held},
        {"next button", State::On, click("cmdNextWord"), State::On},
        {"-->", State::On, click("lblIndexNext"), State::On},
        {"Right", State::On, key(Qt::Key_Right), State::On},
        {"Space", State::On, key(Qt::Key_Space), State::On},
        {"clear the box", State::Held, [](ReadWordNavTest& t) { t.rig.Tick("chkAutoplay"); }, State::Off},
        {"Left", State::Held, key(Qt::Key_Left), State::Off},
        {"section tab", State::Held, click("lblSection_1"), State::Off},
        {"next button", State::Held, click("cmdNextWord"), State::Held},
    };
    for (const Case& c : cases) {
        ReadWordNavTest& t = *this;
        // This also shows the panel again after the case that hid it.
        t.rig.ReaderButton();  // section 1, word 1
        // A case that ended in On or Held leaves the box ticked. Clearing it first makes the next
        // click turn auto-play on instead of off.
        if (t.rig.Box("chkAutoplay")->isChecked()) t.rig.Tick("chkAutoplay");
        t.rig.Tick("chkAutoplay");  // Off -> On, with a move at once
        ASSERT_EQ(t.rig.English(), "s1w2") << c.what;
        // Choosing a number while On is the way into Held.
        if (c.from == State::Held) t.rig.Click("lblIndex_0");
        ASSERT_EQ(panel().AutoplayState(), c.from) << c.what;
        c.act(t);
        EXPECT_EQ(panel().AutoplayState(), c.to) << c.what;
        // Only On moves by itself.
        const QString word = t.rig.English();
        const int spoken = t.rig.Spoken().size();
        // From On, the next button has already reached word 3, so the tick prompts. Cancel keeps
        // that case from changing section.
        t.rig.store.prompter.answers = {PromptAnswer::Cancel};
        t.rig.store.timeline.Advance(3000);
        // A cancelled prompt changes neither the word nor the sounds, so the prompt itself has to
        // count as a move.
        const bool moved = t.rig.English() != word || t.rig.Spoken().size() != spoken ||
                           !t.rig.store.prompter.asked.empty();
        EXPECT_EQ(moved, c.to == State::On) << c.what;
        t.rig.store.prompter.asked.clear();
        // Cases without a prompt leave their Cancel unused, and it would otherwise answer a prompt
        // in a later case.
        t.rig.store.prompter.answers.clear();
    }
}

}  // namespace
}  // namespace ws::test
