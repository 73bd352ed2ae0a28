// SPDX-License-Identifier: GPL-3.0-or-later
// The reader panel: layout, start, index strip, sections, switches, what is shown and heard.
#include "readwordrig.h"

#include "controls/designfont.h"
#include "filebytes.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QShowEvent>
#include <QtTest/qtestspontaneevent.h>

namespace ws::test {
namespace {

// The rig is built anew for each test, already holding a store but no words. Words are added
// before Start, which shows the panel. Tests that go through several word counts make a rig of
// their own for each case instead.
class ReadWordTest : public ::testing::Test {
protected:
    ReaderRig rig;
};

// The background is decoded only for the corner the panel shows, also after the main
// window has given the panel another size.
TEST_F(ReadWordTest, BackgroundShowsThePicturesCornerAtAnySize) {
    rig.AddWords(1, 2);
    rig.Start();
    // The picture decoded in full is the reference, in the same format as the rendered panel, so
    // pixels can be compared without any tolerance.
    const QImage whole =
        QImage(":/assets/readword_background.jpg").convertToFormat(QImage::Format_RGB32);
    // The first size is the designed one. The others are wider, lower or larger, so more of the
    // picture is needed than at the start.
    for (const QSize size : {QSize(635, 455), QSize(667, 449), QSize(700, 470)}) {
        rig.panel->resize(size);
        QImage shown(size, QImage::Format_RGB32);
        shown.fill(Qt::black);
        // Only the panel itself, without the controls on it.
        rig.panel->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // The same coordinates are used in both images: the picture is neither scaled nor centred.
        // The points at the right and bottom edges lie in the part that a larger panel adds, where
        // a corner decoded for the old size would have nothing to show.
        for (const QPoint p : {QPoint(2, 2), QPoint(size.width() - 3, 5),
                               QPoint(5, size.height() - 3),
                               QPoint(size.width() - 3, size.height() - 3)})
            EXPECT_EQ(shown.pixel(p), whole.pixel(p))
                << size.width() << " at " << p.x() << "," << p.y();
    }
}

TEST_F(ReadWordTest, ControlsSitAtTheirDesignPlaces) {
    rig.AddWords(1, 2);
    rig.Start();
    struct Place {
        const char* name;
        // Controls inside a frame count from that frame: chkChinese at (72, 16) in Frame1 at (8,
        // 400) stands at (80, 416) on the panel.
        QRect rect;  // pixels, in the parent
    };
    const Place places[] = {
        {"imgAudio", {16, 8, 32, 32}},        {"LabelChinese", {72, 8, 496, 35}},
        {"txtEnglish", {8, 40, 617, 73}},     {"Picture1", {104, 112, 402, 262}},
        {"cmdPrevWord", {8, 208, 39, 58}},    {"cmdNextWord", {584, 208, 39, 58}},
        {"lblIndexPrev", {72, 368, 38, 20}},  {"lblIndex_0", {112, 368, 22, 20}},
        {"lblIndex_15", {472, 368, 22, 20}},  {"lblIndexNext", {496, 368, 38, 20}},
        {"Frame1", {8, 400, 185, 41}},        {"chkChinese", {72, 16, 49, 17}},
        {"chkRead", {128, 16, 49, 17}},       {"chkEnglish", {24, 416, 49, 19}},
        {"Frame2", {200, 400, 201, 41}},      {"chkAutoplay", {16, 16, 73, 17}},
        {"chkRnd", {96, 16, 49, 17}},         {"chkEffect", {144, 16, 49, 17}},
        {"lblSection_0", {408, 416, 54, 18}}, {"lblSection_1", {472, 416, 66, 18}},
        {"lblSection_2", {552, 416, 46, 18}}, {"Label1", {463, 416, 9, 16}},
        {"Label2", {543, 416, 9, 16}},
    };
    for (const Place& p : places) EXPECT_EQ(rig.Find(p.name)->geometry(), p.rect) << p.name;
    EXPECT_EQ(rig.panel->size(), QSize(635, 455));
    // The box is 402 by 262 with its border, which leaves 400 by 260 for the picture.
    EXPECT_EQ(rig.Picture()->surface().width(), 400);
    EXPECT_EQ(rig.Picture()->surface().height(), 260);
    // These two boxes hold the pictures a transition works with, the new word's in Picture2 and
    // the previous word's in Picture3, and must not be seen themselves.
    EXPECT_FALSE(rig.Picture("Picture2")->isVisible());
    EXPECT_FALSE(rig.Picture("Picture3")->isVisible());

    struct Text {
        const char* name;
        QString caption, tip;
    };
    const Text texts[] = {
        {"cmdPrevWord", "", "上一个单词"},         {"cmdNextWord", "", "下一个单词"},
        {"lblIndexPrev", "<--", "Previous Word"},  {"lblIndexNext", "-->", "Next Word"},
        {"lblSection_0", " Words ", ""},           {"lblSection_1", " Practice ", ""},
        {"lblSection_2", " Read ", ""},            {"Label1", "|", ""},
    };
    for (const Text& t : texts) {
        EXPECT_EQ(rig.Label(t.name)->text(), t.caption) << t.name;
        EXPECT_EQ(rig.Label(t.name)->toolTip(), t.tip) << t.name;
    }
    // chkEnglish lies within the area of Frame1 but belongs to the panel, so its place above is
    // counted from the panel. The other boxes are children of their frames.
    EXPECT_EQ(rig.Find<QCheckBox>("chkEnglish")->parentWidget(), rig.panel.get());
    EXPECT_EQ(rig.Find<QCheckBox>("chkChinese")->parentWidget(), rig.Find("Frame1"));
    EXPECT_EQ(rig.Find<QCheckBox>("chkEffect")->parentWidget(), rig.Find("Frame2"));
    EXPECT_EQ(rig.Label("txtEnglish")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(rig.Label("LabelChinese")->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_EQ(rig.Label("lblSection_1")->palette().color(QPalette::WindowText), QColor(192, 64, 0));
    EXPECT_EQ(rig.Label("lblIndexNext")->palette().color(QPalette::Window), QColor(255, 192, 255));
    // Boxes and frames are filled with the panel's colour (as drawn, not as the palette says).
    for (const char* name : {"Frame1", "Frame2", "chkEnglish", "chkRnd"}) {
        QWidget* w = rig.Find(name);
        // The pixel is taken near the right edge at half height, clear of the caption and of the
        // outline. The allowed difference of 10 is the sum over the three channels.
        const QRgb drawn = w->grab().toImage().pixel(w->width() - 4, w->height() / 2);
        // The style shades a frame's inside by a few levels.
        EXPECT_LE(std::abs(qRed(drawn) - 192) + std::abs(qGreen(drawn) - 192) + std::abs(qBlue(drawn) - 255), 10)
            << name << " " << QColor(drawn).name().toStdString();
    }
    // The current section's tab is drawn as disabled, not in the tabs' orange.
    EXPECT_NE(rig.Label("lblSection_0")->palette().color(QPalette::Disabled, QPalette::WindowText),
              QColor(192, 64, 0));
}

TEST_F(ReadWordTest, StartsOnWordOneOfSectionOneAndSpeaksItOnceOnScreen) {
    // Section 1 has one word more than the others, so a strip of three numbers shows that this
    // section was opened.
    rig.AddWords(1, 3);
    rig.AddWords(2, 2);
    rig.AddWords(3, 2);
    rig.Start();

    EXPECT_EQ(rig.English(), "s1w1");
    EXPECT_EQ(rig.Chinese(), "词1-1");
    EXPECT_TRUE(rig.Shows("s1w1"));  // the first transition runs from the word to itself
    // Loading, showing and the first paint together must lead to one playing of the word, not to
    // one each.
    EXPECT_EQ(rig.Spoken(), QStringList{"s1w1"});
    EXPECT_EQ(rig.VisibleStrip(), QStringList({"1", "2", "3"}));
    // The white number in the strip is that of the word on show.
    EXPECT_EQ(rig.WhiteNumber(), "1");
    // The button for the previous word is off on word 1, although the Left key still wraps round
    // to the last word.
    EXPECT_FALSE(rig.Label("cmdPrevWord")->isEnabled());
    EXPECT_FALSE(rig.Label("lblSection_0")->isEnabled());
    EXPECT_TRUE(rig.Label("lblSection_1")->isEnabled());
    EXPECT_TRUE(rig.Label("lblSection_2")->isEnabled());
    for (const char* box : {"chkChinese", "chkRead", "chkEnglish", "chkEffect"})
        EXPECT_TRUE(rig.Box(box)->isChecked()) << box;
    for (const char* box : {"chkAutoplay", "chkRnd"}) EXPECT_FALSE(rig.Box(box)->isChecked()) << box;
    EXPECT_EQ(rig.panel->AutoplayState(), Autoplay::State::Off);
    // The picture box has the focus from the start, not one of the switches, which would take
    // Space for itself.
    EXPECT_EQ(rig.panel->focusWidget(), rig.Picture());
    EXPECT_TRUE(rig.PlainWordPictures().isEmpty());
}

// The panel is built by hand here because the state between show() and the first paint has to be
// looked at.
TEST_F(ReadWordTest, FirstWordWaitsForTheScreenBeforeItIsHeard) {
    rig.AddWords(1, 2);
    rig.panel = std::make_unique<ReadWord>(*rig.store.db, *rig.store.sound, *rig.effects,
                                           *rig.store.folder, rig.store.services);
    // The panel is set up before it is shown, since showing it already loads the first word.
    rig.panel->InitUserControl();
    rig.panel->show();
    // Loaded at once, heard only once the window has been painted.
    EXPECT_EQ(rig.English(), "s1w1");
    EXPECT_TRUE(rig.Spoken().isEmpty());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.panel.get()));
    // Several rounds, so that events posted while the first paint is handled get their turn as
    // well.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(rig.Spoken(), QStringList{"s1w1"});
}

// A page starts at a multiple of 16 plus 1 and holds what is left of the section, up to 16
// numbers. Word 40 is on the page from 33, which ends at 40 because there are no more words. Word
// 17 of 17 stands alone on its page.
TEST_F(ReadWordTest, StripShowsThePageOfSixteenHoldingTheCurrentWord) {
    struct Case {
        int words;
        int leftPresses;  // from word 1: the first wraps to the last word
        QStringList strip;
        QString white;
    };
    auto range = [](int from, int to) {
        QStringList s;
        for (int i = from; i <= to; ++i) s << QString::number(i);
        return s;
    };
    // In the last case the first press wraps from word 1 to 40 and eight more go back to 32, the
    // last word of the page before. This shows the strip turning a page backwards.
    const Case cases[] = {
        {1, 0, {"1"}, "1"},
        {5, 0, range(1, 5), "1"},
        {16, 1, range(1, 16), "16"},
        {17, 0, range(1, 16), "1"},
        {17, 1, {"17"}, "17"},
        {40, 1, range(33, 40), "40"},
        {40, 9, range(17, 32), "32"},
    };
    for (const Case& c : cases) {
        ReaderRig r;
        r.AddWords(1, c.words, false);
        r.Start();
        // chkEffect is ticked at the start, so this click turns the transitions off and the key
        // presses below change words directly.
        r.Tick("chkEffect");
        for (int i = 0; i < c.leftPresses; ++i) QTest::keyClick(r.panel.get(), Qt::Key_Left);
        EXPECT_EQ(r.VisibleStrip(), c.strip) << c.words << " words, " << c.leftPresses;
        EXPECT_EQ(r.WhiteNumber(), c.white) << c.words << " words, " << c.leftPresses;
        // The expected word comes from the white number, which ties the strip and the caption to
        // the same word.
        EXPECT_EQ(r.English(), WordName(1, c.white.toInt()));
        EXPECT_EQ(r.Label("cmdPrevWord")->isEnabled(), c.white != "1");
    }
}

// A slot is two digits wide at the design size: longer numbers take a smaller size of the
// same family, so "100" and "1000" show whole, and the slot's next number gets its own size.
TEST_F(ReadWordTest, StripNumbersOfThreeOrMoreDigitsShowWhole) {
    struct Case {
        int words;
        int slot;  // on the last page, reached by one press of Left
        QString number;
        double points;
        double pointsAPageBack;  // the same slot on the page before
    };
    // With 100 words the last page starts at 97, so slot 2 holds 99 and slot 3 holds 100. With
    // 1000 it starts at 993, and slots 6 and 7 hold 999 and 1000. The width of two digits at 12
    // points is shared by three at 8 or by four at 6.
    const Case cases[] = {
        {100, 2, "99", 12, 12},
        {100, 3, "100", 8, 12},
        {1000, 6, "999", 8, 8},
        {1000, 7, "1000", 6, 8},
    };
    const QStringList family = DesignFamilies(QStringLiteral("Verdana"));
    for (const Case& c : cases) {
        ReaderRig r;
        r.AddWords(1, c.words, false);
        r.Start();
        r.Tick("chkEffect");
        QTest::keyClick(r.panel.get(), Qt::Key_Left);
        QLabel* l = r.Label(QStringLiteral("lblIndex_%1").arg(c.slot));
        ASSERT_EQ(l->text(), c.number);
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), c.points) << c.number.toStdString();
        // Only the size may change. A font built anew for the smaller size could lose the list of
        // fallback families.
        EXPECT_EQ(l->font().families(), family) << c.number.toStdString();
        // The point sizes alone do not prove that the number fits, so its width is also measured
        // with the font really in use.
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width())
            << c.number.toStdString();
        for (int i = 0; i <= c.slot; ++i) QTest::keyClick(r.panel.get(), Qt::Key_Left);
        EXPECT_EQ(l->text().size(), c.pointsAPageBack == 12 ? 2 : 3);
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), c.pointsAPageBack) << c.number.toStdString();
    }
}

TEST_F(ReadWordTest, ANumberOnALaterPageJumpsToItsWord) {
    rig.AddWords(1, 40, false);
    rig.Start();
    QTest::keyClick(rig.panel.get(), Qt::Key_Left);  // word 40, page 33..40
    // A slot stands for its place on the page on show: slot 2 of the page from 33 is word 35, not
    // word 3.
    rig.Click("lblIndex_2");
    EXPECT_EQ(rig.English(), "s1w35");
    EXPECT_EQ(rig.WhiteNumber(), "35");
    // The jump moves the reader itself and not just the display, so the next step goes on from 35.
    QTest::keyClick(rig.panel.get(), Qt::Key_Right);
    EXPECT_EQ(rig.English(), "s1w36");
}

TEST_F(ReadWordTest, ReturningToTheReaderStartsSectionOneAgain) {
    rig.AddWords(1, 20, false);
    // Section 3 is much shorter than section 1, so going there hides most of the strip's labels
    // and coming back has to show them again.
    rig.AddWords(3, 5);
    rig.Start();
    // Both rounds start from word 1 of section 1, where the round before ended. The first comes
    // back from a later page of the same section, the second from another section.
    for (bool viaSection3 : {false, true}) {
        // Left on word 1 wraps to the last word, 20, on the page from 17.
        QTest::keyClick(rig.panel.get(), Qt::Key_Left);  // word 20, on the second page
        ASSERT_EQ(rig.WhiteNumber(), "20");
        if (viaSection3) {
            rig.Click("lblSection_2");
            EXPECT_EQ(rig.English(), "s3w1");
            EXPECT_EQ(rig.VisibleStrip().size(), 5);  // labels 6 to 16 hidden
            EXPECT_FALSE(rig.Label("lblSection_2")->isEnabled());
            EXPECT_TRUE(rig.Label("lblSection_0")->isEnabled());
            EXPECT_EQ(rig.panel->SectionIndex(), 2);
        }
        rig.ReaderButton();
        EXPECT_EQ(rig.English(), "s1w1") << viaSection3;
        EXPECT_EQ(rig.WhiteNumber(), "1") << viaSection3;
        // Both ways back must give the full first page again: 16 numbers, not the 4 of the page
        // left behind and not the 5 of section 3.
        EXPECT_EQ(rig.VisibleStrip().size(), 16) << viaSection3;
        EXPECT_EQ(rig.panel->SectionIndex(), 0) << viaSection3;
        EXPECT_FALSE(rig.Label("lblSection_0")->isEnabled()) << viaSection3;
        EXPECT_TRUE(rig.Label("lblSection_2")->isEnabled()) << viaSection3;
    }
}

TEST_F(ReadWordTest, SectionTabsSwitchAndTheCurrentOneIsInert) {
    rig.AddWords(1, 2);
    rig.AddWords(2, 3);
    rig.AddWords(3, 1);
    rig.Start();
    rig.Click("lblSection_0");  // the current section: disabled, nothing happens
    // The one word spoken is the first word from the start. A tab that reloaded its section would
    // have added another.
    EXPECT_EQ(rig.Spoken().size(), 1);
    struct Step {
        const char* tab;
        QString word;
        int count;
    };
    // The last step goes back to section 1, so its tab, off at the start, is shown to work once
    // another section is current.
    const Step steps[] = {{"lblSection_1", "s2w1", 3}, {"lblSection_2", "s3w1", 1}, {"lblSection_0", "s1w1", 2}};
    for (const Step& s : steps) {
        rig.Click(s.tab);
        EXPECT_EQ(rig.English(), s.word) << s.tab;
        EXPECT_EQ(rig.Spoken().last(), s.word) << s.tab;
        EXPECT_EQ(rig.VisibleStrip().size(), s.count) << s.tab;
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("lblSection_%1").arg(i);
            // Just the tab of the current section is off. The other two must come on again after
            // each change.
            EXPECT_EQ(rig.Label(name)->isEnabled(), name != s.tab) << s.tab << " " << i;
        }
    }
}

TEST_F(ReadWordTest, DisplaySwitchesActAtOnceAndOnEveryWord) {
    rig.AddWords(1, 3);
    rig.Start();
    rig.Tick("chkEffect");
    struct Switch {
        const char* box;
        const char* label;
    };
    for (const Switch& s : {Switch{"chkEnglish", "txtEnglish"}, Switch{"chkChinese", "LabelChinese"}}) {
        rig.Tick(s.box);
        EXPECT_FALSE(rig.Label(s.label)->isVisible()) << s.box;
        // Loading a word sets the captions again, which must not bring back a label that is
        // switched off.
        QTest::keyClick(rig.panel.get(), Qt::Key_Right);
        EXPECT_FALSE(rig.Label(s.label)->isVisible()) << s.box;
        rig.Tick(s.box);
        EXPECT_TRUE(rig.Label(s.label)->isVisible()) << s.box;
        // Clicking a switch must not keep the focus there: a focused check box takes Space as a
        // click on itself, while in the reader Space moves on to the next word.
        EXPECT_EQ(rig.panel->focusWidget(), rig.Picture()) << s.box;
    }
}

TEST_F(ReadWordTest, SoundSwitchSilencesLoadsButNotTheRequests) {
    rig.AddWords(1, 3);
    rig.Start();
    rig.Tick("chkEffect");
    rig.Tick("chkRead");
    // With the sound off, loading word 2 adds nothing to what was spoken.
    QTest::keyClick(rig.panel.get(), Qt::Key_Right);
    EXPECT_EQ(rig.Spoken(), QStringList{"s1w1"});
    rig.Click(rig.Picture());
    rig.Click("imgAudio");
    // Clicks on the picture and on imgAudio ask for the word outright, so each plays s1w2 once
    // although chkRead is off.
    EXPECT_EQ(rig.Spoken(), QStringList({"s1w1", "s1w2", "s1w2"}));
}

// The checks stand inside the hook that runs when a sound is played, so they see the screen as it
// is at that moment. Checks after the key press would also pass if the sound came first. Both ways
// of changing the picture, with and without a transition, must keep this order.
TEST_F(ReadWordTest, WordIsHeardAfterItsPictureAndTextsReachTheScreen) {
    for (bool effect : {false, true}) {
        ReaderRig r;
        r.AddWords(1, 3);
        r.Start();
        if (!effect) r.Tick("chkEffect");
        int paints = 0;
        struct PaintCounter : QObject {
            int* n;
            explicit PaintCounter(int* count) : n(count) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++*n;
                return false;
            }
        } counter(&paints);
        // Installed only after the start, so the paints of the first word are not counted.
        r.Label("txtEnglish")->installEventFilter(&counter);
        bool checked = false;
        r.store.audio.onPlay = [&](const QString&) {
            checked = true;
            EXPECT_TRUE(r.Shows("s1w2")) << effect;
            EXPECT_EQ(r.English(), "s1w2") << effect;
            EXPECT_GT(paints, 0) << effect;  // painted with the new text before the sound
        };
        QTest::keyClick(r.Picture(), Qt::Key_Right);
        // If no sound were played at all, the checks in the hook would never run. This makes that
        // case fail.
        EXPECT_TRUE(checked) << effect;
        // The counter, its number and the flag end before the rig does, so the filter and the hook
        // that refer to them are removed first.
        r.Label("txtEnglish")->removeEventFilter(&counter);
        r.store.audio.onPlay = nullptr;
    }
}

TEST_F(ReadWordTest, AMissingPictureIsTheDefaultOneAsNewAndAsPreviousWord) {
    rig.AddWords(1, 1);
    // The word without a picture stands between two that have one, so it is met both as the new
    // word and, one step later, as the word being left.
    rig.store.AddWord({1, 1, 1, 0, "nopicture", "无图"}, false, true);
    rig.AddWords(1, 1, true, 2);
    rig.Start();
    rig.Tick("chkEffect");
    QTest::keyClick(rig.panel.get(), Qt::Key_Right);
    EXPECT_EQ(rig.English(), "nopicture");
    // Without a transition the default picture ljy must still reach all three boxes, because the
    // next transition takes its start from them.
    for (const char* box : {"Picture1", "Picture2", "Picture3"}) EXPECT_TRUE(rig.Shows("ljy", box)) << box;

    rig.Tick("chkEffect");
    bool seen = false;
    // The hook runs while the transition waits between steps, when the hidden boxes hold what it
    // works from. Only the first call checks, and it proves as well that a transition took place.
    rig.store.timeline.onPump = [&] {
        if (seen) return;
        seen = true;
        EXPECT_TRUE(rig.Shows("ljy", "Picture3"));  // where the transition starts from
        EXPECT_TRUE(rig.Shows("s1w2", "Picture2"));
    };
    QTest::keyClick(rig.panel.get(), Qt::Key_Right);
    // The hook refers to a local flag, while the rig lives on after this test's body.
    rig.store.timeline.onPump = nullptr;
    EXPECT_TRUE(seen);
    EXPECT_TRUE(rig.Shows("s1w2"));
    EXPECT_TRUE(QFileInfo::exists(rig.store.Path("Pics/ljy.jpg")));
    EXPECT_TRUE(rig.PlainWordPictures().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(rig.store.Path("Pics/s1w2.pet")));
}

// The reader takes a picture as the store's conversions do: a link in place of the word's
// picture is a missing picture, whatever the link points at, and is left as it is.
TEST_F(ReadWordTest, ALinkInPlaceOfAPictureIsTheDefaultPicture) {
    // One word for each kind of target, so a failure names the target it belongs to.
    const QStringList targets = rig.store.PictureLinkTargets(0xFFCC2222);
    rig.AddWords(1, static_cast<int>(targets.size()), false);
    std::map<QString, QByteArray> before;
    for (int i = 0; i < targets.size(); ++i) {
        rig.store.LinkPicture(WordName(1, i + 1), targets[i]);
        // The targets' bytes are kept from before the reader runs, to show at the end that it did
        // not write through a link.
        before[targets[i]] = ReadBytes(targets[i]);
    }
    rig.Start();
    // The transitions are on at the start, so the first round runs with them and the second turns
    // them off. Both ways of showing a word load its picture and have to refuse the link.
    for (bool effect : {true, false}) {
        if (!effect) rig.Tick("chkEffect");
        for (int i = 0; i < targets.size(); ++i) {
            // The slots are clicked by position, which needs all the words on the first page. The
            // click on slot 0 reloads the word already on show.
            rig.Click(QStringLiteral("lblIndex_%1").arg(i));
            EXPECT_EQ(rig.English(), WordName(1, i + 1));
            EXPECT_TRUE(rig.Shows("ljy")) << targets[i].toStdString() << " effect " << effect;
        }
    }
    // Neither side may have changed: the link is still there and points to the same target, and
    // the target holds the same bytes. A reader that converted the picture in place would fail one
    // of the two.
    for (int i = 0; i < targets.size(); ++i) {
        const QFileInfo link(rig.store.Path("Pics/" + WordName(1, i + 1) + ".jpg"));
        EXPECT_EQ(link.symLinkTarget(), targets[i]);
        EXPECT_EQ(ReadBytes(targets[i]), before[targets[i]]) << targets[i].toStdString();
    }
}

TEST_F(ReadWordTest, ClickingTheNumberOnShowReloadsIt) {
    rig.AddWords(1, 3);
    rig.Start();
    QTest::keyClick(rig.panel.get(), Qt::Key_Right);
    // Taken after the key press, whose own transition has been counted already, so a higher number
    // can only come from the click.
    int pumps = rig.store.timeline.pumps;
    rig.Click("lblIndex_1");
    // The first s1w2 comes from the key and the second from the click: the number of the word on
    // show loads it in full again, with its sound.
    EXPECT_EQ(rig.Spoken(), QStringList({"s1w1", "s1w2", "s1w2"}));
    EXPECT_GT(rig.store.timeline.pumps, pumps);  // the transition ran again
    EXPECT_TRUE(rig.Shows("s1w2"));
}

TEST_F(ReadWordTest, AnEmptySectionShowsNothingAndMovesDoNothing) {
    rig.AddWords(1, 2);
    // Section 2 gets no words, while section 3 does, so there is a way out of the empty section at
    // the end.
    rig.AddWords(3, 2);
    rig.Start();
    rig.Click("lblSection_1");
    EXPECT_EQ(rig.English(), "");
    EXPECT_EQ(rig.Chinese(), "");
    EXPECT_TRUE(rig.Shows("ljy"));
    EXPECT_TRUE(rig.VisibleStrip().isEmpty());
    // Kept after the empty section was opened and compared after all the moves, so a sound from
    // any key, click or autoplay step would be noticed.
    const QStringList spoken = rig.Spoken();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(rig.panel.get(), key);
    rig.Click("lblIndexNext");
    rig.Click("lblIndexPrev");
    rig.Click(rig.Picture());
    rig.Click("imgAudio");
    rig.Tick("chkAutoplay");
    // Autoplay is ticked and time passes, but there is no word to move on to. It must also not
    // offer the next section, as a step past the last word of a filled section does.
    rig.store.timeline.Advance(10000);
    EXPECT_TRUE(rig.store.prompter.asked.empty());
    EXPECT_EQ(rig.Spoken(), spoken);
    EXPECT_EQ(rig.English(), "");
    rig.Click("lblSection_2");  // the tabs still work
    EXPECT_EQ(rig.English(), "s3w1");
}

TEST_F(ReadWordTest, OnlyANewShowingStartsOverNotARestoredWindow) {
    rig.AddWords(1, 3);
    rig.Start();
    // Word 3 is chosen so that starting over, which leads to word 1, can be told from staying.
    rig.Click("lblIndex_2");
    const int spoken = rig.Spoken().size();
    QShowEvent restored;
    // Qt marks a show event as spontaneous when it comes from the window system, as for a window
    // restored from its minimized state. The helper from QtTest sets that mark on an event made by
    // hand.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    QApplication::instance()->notify(rig.panel.get(), &restored);  // sendEvent would clear the flag
    EXPECT_EQ(rig.English(), "s1w3");
    // The word stays and is not said again either.
    EXPECT_EQ(rig.Spoken().size(), spoken);
    rig.panel->hide();
    // Hiding and showing from the program gives a show event without the mark, and that one starts
    // again at word 1 of section 1.
    rig.panel->show();
    EXPECT_EQ(rig.English(), "s1w1");
}

}  // namespace
}  // namespace ws::test
