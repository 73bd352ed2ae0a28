// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/formmain.h"
#include "shell/afterfirstpaint.h"
#include "controls/designfont.h"

#include "controls/twips.h"
#include "games/wordppk.h"
#include "games/wordrrk.h"
#include "mainwindowrig.h"
#include "storerig.h"
#include "study/effects/modtranseffects.h"
#include "study/readword.h"
#include "study/wordlist.h"

#include "games/wordppk.h"
#include "progress/answerlog.h"
#include "progress/progressrecorder.h"
#include "review/todaysreview.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "games/wordwrite.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Drives the main window through clicks, keys and a few direct slot calls, then reads the outcome
// from its labels, its panels and what the rig noted of sounds, web pages and dialogs. The fixture
// fills a word store, builds the transition effects on the rig's timeline and shows a window over
// both. Tests that need other dependencies build a window of their own and run Form_Initialize on
// it before reading anything. The banner's time moves by advancing the timeline, while the late
// making of panels waits on the real event loop. The members are declared so that the window is
// destroyed first, then the effects, then the rig they both refer to.
class FormMainTest : public ::testing::Test {
protected:
    FormMainTest() {
        AddThreeWords(rig);
        rig.AddWord({1, 1, 2, 0, "two", "二"});
        effects = std::make_unique<modTransEffects>(rig.timeline, rig.timeline, rig.random);
        window = ShownMainWindow(MainWindowDeps(rig, *effects));
    }
    QLabel* Label(const char* name) { return window->findChild<QLabel*>(name); }
    QPushButton* Button(const char* name) { return window->findChild<QPushButton*>(name); }
    // Reads the WindowText role of the label's palette, so a colour set some other way, such as by
    // a style sheet rule, would not necessarily show up here.
    QColor TextColor(const char* name) { return Label(name)->palette().color(QPalette::WindowText); }

    StoreRig rig;
    std::unique_ptr<modTransEffects> effects;
    std::unique_ptr<FormMain> window;
};

TEST_F(FormMainTest, StartsWithCaptionLinksAndTheReaderInFront) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("蓝桔英语单词听读"));
    EXPECT_EQ(Label("lblMyWeb")->text(), rig.settings.MakerWebHost);
    EXPECT_TRUE(window->ReadWord1->isVisible());
    EXPECT_FALSE(window->WordList1->isVisible());
    EXPECT_FALSE(window->WordPPK1->isVisible());
    EXPECT_FALSE(window->WordRRK1->isVisible());
    // The reader has to fill MainFrame exactly, from its top left corner; the panel test below
    // asks the same of the others.
    EXPECT_EQ(window->ReadWord1->geometry(), QRect(QPoint(0, 0), window->MainFrame->size()));
}

// Both tables keep positions in twips, the design's unit, and each goes through TwipsRect before
// it is compared with the pixel geometry. A control moved on purpose needs its row changed here
// too.
TEST_F(FormMainTest, LabelsAndButtonsStandAsDesigned) {
    struct LabelCase {
        const char* name;
        QRect twips;
        const char* family;
        double points;
        QColor color;
    };
    const LabelCase labels[] = {
        {"lblMyWebName", {240, 240, 1440, 345}, "宋体", 12, Qt::black},
        {"lblMyWeb", {240, 480, 1605, 345}, "Verdana", 14.25, QColor(0, 0, 255)},
        {"lblAD", {3000, 360, 3840, 270}, "Arial", 12, QColor(192, 0, 192)},
        {"lblBookUnit", {2280, 720, 4920, 330}, "Arial", 14.25, QColor(0, 0, 128)},
    };
    for (const LabelCase& c : labels) {
        QLabel* l = Label(c.name);
        // Stops the test at once, since the checks after it dereference the label; the row's name
        // in the message tells which one is missing.
        ASSERT_NE(l, nullptr) << c.name;
        EXPECT_EQ(l->geometry(), TwipsRect(c.twips.x(), c.twips.y(), c.twips.width(),
                                           c.twips.height()))
            << c.name;
        // The designed family, by its Windows name or as its installed stand-ins.
        const QString family = QString::fromUtf8(c.family);
        EXPECT_TRUE(l->font().families() == DesignFamilies(family) ||
                    l->font().families() == QStringList{family})
            << c.name;
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), c.points) << c.name;
        EXPECT_EQ(TextColor(c.name), c.color) << c.name;
    }
    struct ButtonCase {
        const char* name;
        const char* text;
        QRect twips;
    };
    const ButtonCase buttons[] = {
        {"cmdBook", "选择词库", {360, 1560, 1575, 495}},
        {"cmdReadWord", "单词听读", {240, 240, 1575, 495}},
        {"cmdWordList", "单词列表", {240, 912, 1575, 495}},
        {"cmdGame", "快乐游戏", {240, 1584, 1575, 495}},
        {"cmdTest", "单元测试", {240, 2256, 1575, 495}},
        {"cmdWrite", "单词听写", {240, 2928, 1575, 495}},
        {"cmdScore", "成绩汇报", {240, 3600, 1575, 495}},
        {"cmdHelp", "使用帮助", {360, 7200, 1575, 495}},
    };
    for (const ButtonCase& c : buttons) {
        QPushButton* b = Button(c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(b->geometry(), TwipsRect(c.twips.x(), c.twips.y(), c.twips.width(),
                                           c.twips.height()))
            << c.name;
    }
}

TEST_F(FormMainTest, BookUnitLabelNamesTheOpenPackAndUnit) {
    QLabel* label = Label("lblBookUnit");
    EXPECT_EQ(label->text(), QStringLiteral("示例词库 · 第1册 第1单元"));
    // Another unit chosen: the reader reloads, the label follows.
    rig.AddWord({1, 2, 1, 0, "cat", "猫"});
    // The stored position says unit 2 from here on. The label does not change by this alone: the
    // click on the reader's button makes the window load the unit again. The window built further
    // down starts from the same value, so it shows unit 2 as well.
    rig.reader.lastUnit = 2;
    QTest::mouseClick(Button("cmdReadWord"), Qt::LeftButton);
    EXPECT_EQ(label->text(), QStringLiteral("示例词库 · 第1册 第2单元"));

    // A long name of one's own gives way; the unit stays whole and the tooltip has it all.
    const QString name = QStringLiteral("三年级一班的英语单词") + QString(40, QChar(u'长'));
    FormMainDeps deps{*rig.db, *rig.sound, *effects, *rig.folder, *rig.crypto, rig.settings,
                      rig.services};
    deps.packName = name;
    // A second window over the same rig, differing only in its pack name. It is never shown: the
    // label's text, width and tooltip are already settled after Form_Initialize.
    FormMain own(deps);
    own.Form_Initialize();
    QLabel* ownLabel = own.findChild<QLabel*>("lblBookUnit");
    const QString text = ownLabel->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("三年级"))) << text.toStdString();
    // The ellipsis stands between the name and the unit, which shows that only the name was cut.
    // Cutting the whole line at its right end would have lost the unit instead.
    EXPECT_TRUE(text.endsWith(QStringLiteral("… · 第1册 第2单元"))) << text.toStdString();
    // Measured with the label's own font, because the text that fits depends on the font actually
    // found on the computer.
    EXPECT_LE(ownLabel->fontMetrics().horizontalAdvance(text), ownLabel->width());
    EXPECT_EQ(ownLabel->toolTip(), name + QStringLiteral(" · 第1册 第2单元"));
}

TEST_F(FormMainTest, BannerCyclesEveryTwoSecondsAndFreezesUnderTheMouse) {
    struct Step {
        QString text;
        QColor color;
    };
    // The slogan comes twice, after each of the other two texts, so a full round is four steps or
    // eight seconds.
    const Step cycle[] = {{QStringLiteral("青禾教育软件"), QColor(255, 0, 255)},
                          {QStringLiteral("玩游戏  学英语"), QColor(0, 0, 255)},
                          {rig.settings.MakerWebHost, QColor(255, 0, 255)},
                          {QStringLiteral("玩游戏  学英语"), QColor(0, 0, 255)}};
    // The text at start has a comma where the slogan of the cycle has two spaces. It is shown
    // before the first step and does not come back in the rounds checked here.
    EXPECT_EQ(Label("lblAD")->text(), QStringLiteral("玩游戏，学英语"));
    // The second round proves that the fourth step leads back to the first and not past the end.
    for (int round = 0; round < 2; ++round)
        for (const Step& s : cycle) {
            rig.timeline.Advance(2000);
            EXPECT_EQ(Label("lblAD")->text(), s.text);
            EXPECT_EQ(TextColor("lblAD"), s.color);
        }

    rig.timeline.Advance(2000);  // the maker's name, magenta
    // Moving onto the label turns it blue at once, without waiting for the next step; the text
    // stays as it was.
    QTest::mouseMove(Label("lblAD"), QPoint(5, 5));
    EXPECT_EQ(TextColor("lblAD"), QColor(0, 0, 255));
    // Ten intervals pass. Were the banner still running, it would go from step 0 to step 10, which
    // is index 2 of the cycle: the web host in magenta. Both checks below would then notice.
    rig.timeline.Advance(20000);
    EXPECT_EQ(Label("lblAD")->text(), QStringLiteral("青禾教育软件"));
    EXPECT_EQ(TextColor("lblAD"), QColor(0, 0, 255));
}

TEST_F(FormMainTest, EachPanelButtonBringsItsPanelToTheFront) {
    struct Case {
        const char* button;
        // A function and not a pointer, so that the panel is looked up after the click on its
        // button, when it has surely been needed.
        std::function<QWidget*()> panel;
    };
    // The reader stands last because it is in front when the window opens. Pressed first, its
    // button could do nothing and the row would still pass.
    const Case cases[] = {
        {"cmdWordList", [&] { return static_cast<QWidget*>(window->WordList1); }},
        {"cmdTest", [&] { return static_cast<QWidget*>(window->WordRRK1); }},
        {"cmdWrite", [&] { return static_cast<QWidget*>(window->WordWrite1); }},
        {"cmdReadWord", [&] { return static_cast<QWidget*>(window->ReadWord1); }},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(Button(c.button), Qt::LeftButton);
        QWidget* panel = c.panel();
        // Counts the visible ones among all five panels. Exactly one, together with the check that
        // the wanted panel is visible, means that the other four are hidden.
        int visible = 0;
        for (QWidget* p : {static_cast<QWidget*>(window->ReadWord1),
                           static_cast<QWidget*>(window->WordList1),
                           static_cast<QWidget*>(window->WordPPK1),
                           static_cast<QWidget*>(window->WordRRK1),
                           static_cast<QWidget*>(window->WordWrite1)})
            visible += p->isVisible();
        EXPECT_EQ(visible, 1) << c.button;
        EXPECT_TRUE(panel->isVisible()) << c.button;
        EXPECT_EQ(panel->geometry(), QRect(QPoint(0, 0), window->MainFrame->size())) << c.button;
    }
}

// Start-up builds only the reader; the other panels follow the word picture's first paint,
// one per idle turn, and wait while a transition runs.
TEST_F(FormMainTest, HiddenPanelsAreMadeAfterTheFirstPaintOutsideTransitions) {
    // The four panels made late, by object name. The reader is left out because it exists from the
    // start.
    const char* panels[] = {"WordList1", "WordPPK1", "WordRRK1", "WordWrite1"};
    // Searches the children of MainFrame by name, so a panel not yet made simply counts as absent.
    // The result runs from 0 to 4.
    const auto made = [&] {
        int n = 0;
        for (const char* name : panels) n += window->MainFrame->findChild<QWidget*>(name) != nullptr;
        return n;
    };
    EXPECT_EQ(made(), 0);
    // Set before the first wait, because waiting for the window runs the event loop, and panels
    // could be made in those turns.
    effects->EffectRunning = true;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Until the maker has looked twice and put its step off each time.
    const auto* maker = window->findChild<AfterFirstPaint*>();
    ASSERT_NE(maker, nullptr);
    // Two postponements show that the maker really came round and held back. Checking for no
    // panels without this could pass merely because its turn had not come yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return maker->putOff() >= 2; }, 5000));
    EXPECT_EQ(made(), 0);
    effects->EffectRunning = false;
    // Clearing the flag is enough: the maker goes on by itself within the time allowed, and no
    // button has to be pressed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return made() == 4; }, 5000));
    // Being made must not bring a panel to the front; each one stays hidden until its button asks
    // for it.
    for (const char* name : panels)
        EXPECT_FALSE(window->MainFrame->findChild<QWidget*>(name)->isVisible()) << name;
    EXPECT_TRUE(window->ReadWord1->isVisible());
}

TEST_F(FormMainTest, ScoreButtonOpensTheReportAndDictationExitsToTheReader) {
    QTest::mouseClick(Button("cmdScore"), Qt::LeftButton);
    // The rig notes every dialog by its class name with the namespace. Comparing the whole list
    // also shows that no other dialog was opened on the way.
    EXPECT_EQ(rig.modal.shown, QStringList{"ws::ScoreReport"});
    QTest::mouseClick(Button("cmdWrite"), Qt::LeftButton);
    QTest::mouseClick(window->WordWrite1->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    EXPECT_TRUE(window->ReadWord1->isVisible());
    EXPECT_FALSE(window->WordWrite1->isVisible());
}

// During today's review the banner names the review, not the open unit whose words it is
// not asking; back on the reader or in the unit's dictation it names the unit again.
TEST(FormMainReview, TheBannerSaysTodaysReviewWhileItAsks) {
    RecordingRig r;
    ASSERT_TRUE(r.progress.Open());
    ProgressRound round{{Activity::Dictation, 1, 3, 1}, {}};
    Answer a;
    a.english = QStringLiteral("w9");
    a.chinese = QStringLiteral("词9");
    a.outcome = Outcome::Missed;
    // The miss is dated three days back so that the word is due for review by now; the check of
    // reviewing() below depends on it.
    a.time = QDateTime::currentDateTimeUtc().addDays(-3);
    ASSERT_TRUE(r.progress.store()->log().Record(round, a));
    // Declared before the window, which gets a pointer to it through the dependencies, and so
    // destroyed after it.
    TodaysReview review(r.progress, r.progress.session());
    FormMainDeps deps = r.Deps();
    deps.review = &review;
    auto window = ShownMainWindow(deps);
    QLabel* banner = window->findChild<QLabel*>("lblBookUnit");
    const QString unit = QStringLiteral("示例词库 · 第1册 第1单元");
    EXPECT_EQ(banner->text(), unit);
    window->cmdReviewWords_Click();
    // Without a word to ask there would be no review, and the banner checks that follow would mean
    // nothing, so the test stops here.
    ASSERT_TRUE(window->WordWrite1->reviewing());
    EXPECT_EQ(banner->text(), QStringLiteral("示例词库 · 今日复习"));
    QTest::mouseClick(window->findChild<QPushButton*>("cmdReadWord"), Qt::LeftButton);
    EXPECT_EQ(banner->text(), unit);
    // Goes into the review a second time, so that the next click leaves it straight for the unit's
    // dictation and not by way of the reader.
    window->cmdReviewWords_Click();
    EXPECT_EQ(banner->text(), QStringLiteral("示例词库 · 今日复习"));
    QTest::mouseClick(window->findChild<QPushButton*>("cmdWrite"), Qt::LeftButton);
    // Review and dictation share the panel WordWrite1, so its being visible does not tell them
    // apart; reviewing() does, and the banner has to change along with it.
    EXPECT_FALSE(window->WordWrite1->reviewing());
    EXPECT_EQ(banner->text(), unit);
}

// The class server's quiet mark: in the report on a computer in a class, nowhere else.
TEST_F(FormMainTest, TheReportShowsTheSyncMarkOnlyInAClass) {
    struct Row {
        const char* name;
        std::function<QString()> mark;
        bool shown;
        QString text;
    };
    // Two ways of having nothing to say: no function at all, and a function that returns an empty
    // string. Both must leave the mark out; only a text with something in it is shown.
    const Row rows[] = {{"no_class", nullptr, false, {}},
                        {"not_joined", [] { return QString(); }, false, {}},
                        {"queue_waiting", [] { return QStringLiteral("未同步: 12"); }, true,
                         QStringLiteral("未同步: 12")}};
    for (const Row& row : rows) {
        FormMainDeps deps{*rig.db, *rig.sound, *effects, *rig.folder, *rig.crypto, rig.settings,
                          rig.services};
        deps.syncMark = row.mark;
        FormMain other(deps);
        other.Form_Initialize();
        bool shown = false;
        QString text;
        // Set again for each row, because it writes to that row's own variables. It looks at the
        // label while the report is open, as the label's visibility cannot be judged after the
        // dialog has closed.
        rig.modal.handlers["ws::ScoreReport"] = [&](QDialog* d) {
            auto* label = d->findChild<QLabel*>("lblSync");
            // A report without the label counts as showing no mark, with an empty text, so the
            // test accepts a label that is missing as well as one that is hidden.
            shown = label && label->isVisible();
            text = label ? label->text() : QString();
        };
        other.show();
        QTest::mouseClick(other.findChild<QPushButton*>("cmdScore"), Qt::LeftButton);
        EXPECT_EQ(shown, row.shown) << row.name;
        EXPECT_EQ(text, row.text) << row.name;
    }
}

TEST_F(FormMainTest, ReaderButtonReloadsTheStoredUnitAndSectionOne) {
    // Moves away from section one first; otherwise the button would have nothing to go back from.
    rig.db->SelectSection(2);
    const int readsBefore = rig.reader.sources.size();
    QTest::mouseClick(Button("cmdReadWord"), Qt::LeftButton);
    EXPECT_EQ(rig.reader.sources.size(), readsBefore + 2);  // FeatureTable and the unit query
    // Three words are those of AddThreeWords in section one, with w0 as the first. Had the reader
    // stayed in section two, the current word would be the fixture's \"two\".
    EXPECT_EQ(rig.db->SectionWordCount(), 3);
    EXPECT_EQ(rig.db->CurrentEnglish, QStringLiteral("w0"));
}

// A panel left with its question on screen, then hidden behind one with nothing to focus
// (the game): it keeps no focus, and what reaches its controls answers nothing.
struct HiddenPanelCase {
    const char* name;
    const char* open;     // the panel's button
    const char* control;  // what the child used on it
    const char* front;    // the panel brought to the front
    std::function<void(QWidget* control, FormMain& window)> use;
};

// GoogleTest calls this to print a case in its messages; without it the struct would appear as raw
// bytes.
void PrintTo(const HiddenPanelCase& c, std::ostream* os) { *os << c.name; }

class HiddenPanel : public ::testing::TestWithParam<HiddenPanelCase> {};

// Opens a panel, puts the focus on one of its controls, brings another panel to the front and then
// uses the hidden control directly. QTest delivers the events to the widget it is given, which
// stands for input that still arrives after the panel has gone.
TEST_P(HiddenPanel, NeitherKeepsTheFocusNorActs) {
    RecordingRig recording;
    ASSERT_TRUE(recording.progress.Open());
    StoreRig& rig = recording.rig;
    ProgressRecorder& progress = recording.progress;
    FormMainDeps deps = recording.Deps();
    FormMain window(deps);
    window.Form_Initialize();
    window.show();
    window.activateWindow();
    // In a window that is not active no widget holds the application's focus, and the focus checks
    // below would pass without proving anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const HiddenPanelCase& c = GetParam();
    QTest::mouseClick(window.findChild<QPushButton*>(c.open), Qt::LeftButton);
    auto* control = window.MainFrame->findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr);
    // Climbs from the control to the ancestor that is a direct child of MainFrame. That one is the
    // panel, however deeply the control is nested in it.
    QWidget* panel = control->parentWidget();
    while (panel->parentWidget() != window.MainFrame) panel = panel->parentWidget();
    control->setFocus();
    QTest::mouseClick(window.findChild<QPushButton*>(c.front), Qt::LeftButton);
    ASSERT_FALSE(panel->isVisible());
    // The window remembers a focus widget of its own, which gets the focus back when the window is
    // activated again. It is therefore checked apart from the application's current one; having no
    // focus widget at all passes both checks.
    EXPECT_FALSE(panel->isAncestorOf(window.focusWidget()));
    EXPECT_FALSE(panel->isAncestorOf(QApplication::focusWidget()));

    // Counted after the panels have changed places, so that only dialogs opened by the use of the
    // hidden control make a difference.
    const qsizetype windowsBefore = rig.modal.shown.size();
    c.use(control, window);
    EXPECT_TRUE(progress.store()->log().Answers().empty());
    EXPECT_EQ(rig.modal.shown.size(), windowsBefore);
}

// Each row gives the case name, the button that opens the panel, the control used, the button that
// hides the panel again, and the action. The game covers the test and the dictation; for the
// game's own hint the test panel covers the game.
INSTANTIATE_TEST_SUITE_P(
    Panels, HiddenPanel,
    ::testing::Values(
        HiddenPanelCase{"UnitTestChoice", "cmdTest", "optAns_0", "cmdGame",
                        [](QWidget* c, FormMain&) { QTest::keyClick(c, Qt::Key_Space); }},
        HiddenPanelCase{"UnitTestDontKnow", "cmdTest", "optAns_4", "cmdGame",
                        [](QWidget* c, FormMain&) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 5)); }},
        HiddenPanelCase{"DictationEntry", "cmdWrite", "txtAnswer", "cmdGame",
                        [](QWidget* c, FormMain& w) {
                            // Types the very word being asked, so a dictation that still listened
                            // would have a complete answer to record. The button for not knowing
                            // is then tried as well, as a second way to an answer.
                            QTest::keyClicks(c, w.WordWrite1->round().CurrentEnglish());
                            QTest::keyClick(c, Qt::Key_Return);
                            QTest::mouseClick(w.WordWrite1->findChild<QPushButton*>("cmdDontKnow"),
                                              Qt::LeftButton);
                        }},
        HiddenPanelCase{"GameHint", "cmdGame", "cmdTip", "cmdTest",
                        [](QWidget* c, FormMain& w) {
                            QTest::mouseClick(c, Qt::LeftButton);
                            // A hint need not leave an answer in the log or open a dialog, so the
                            // game's own count is checked in addition to what the test body looks
                            // at.
                            EXPECT_EQ(w.WordPPK1->TipCount(), 0);
                        }}),
    [](const ::testing::TestParamInfo<HiddenPanelCase>& info) { return std::string(info.param.name); });

TEST_F(FormMainTest, WebLabelsOpenTheMakersHomePage) {
    QTest::mouseClick(Label("lblMyWeb"), Qt::LeftButton);
    QTest::mouseClick(Label("lblMyWebName"), Qt::LeftButton);
    // The label shows the host, but the page opened is MakerHomePage, once for each of the two
    // labels.
    EXPECT_EQ(rig.urls.opened, QStringList({rig.settings.MakerHomePage, rig.settings.MakerHomePage}));
}

TEST_F(FormMainTest, ClosingEndsARunningTransition) {
    effects->EffectRunning = true;
    window->close();
    EXPECT_FALSE(effects->EffectRunning);
    EXPECT_FALSE(window->isVisible());
}

// The window closed in the middle of the next word's transition: the program ends without
// the word being heard after the window has gone.
TEST_F(FormMainTest, ClosingDuringATransitionEndsItAndTheWordIsNotSpoken) {
    rig.AddWord({1, 1, 1, 0, "w3", "词3"}, true, true);
    // Loads the unit again so that the word just added gets its place as the fourth, lblIndex_3
    // counting from zero.
    QTest::mouseClick(Button("cmdReadWord"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    int pumps = 0;
    rig.timeline.onPump = [&] {
        // Closes the window on the fourth pump: the counter reads 0, 1 and 2 on the first three
        // and 3 on the next, after which it stands at 4. The close thus comes from inside the
        // transition, while the click below has not returned yet.
        if (pumps++ == 3) window->close();
    };
    // Taken after the reload, so that anything spoken by then is left out of the comparison.
    const qsizetype before = rig.audio.played.size();
    QTest::mouseClick(window->ReadWord1->findChild<QLabel*>("lblIndex_3"), Qt::LeftButton);
    rig.timeline.onPump = nullptr;
    EXPECT_GT(pumps, 3);  // it was running
    EXPECT_FALSE(effects->EffectRunning);
    EXPECT_FALSE(window->isVisible());
    // The reader has moved on to the new word all the same; only its sound is held back.
    EXPECT_EQ(rig.db->CurrentEnglish, QStringLiteral("w3"));
    EXPECT_EQ(rig.audio.played.mid(before), QStringList());
    // Shown again, the reader speaks its words as before.
    window->show();
    QTest::mouseClick(window->ReadWord1->findChild<QLabel*>("lblIndex_3"), Qt::LeftButton);
    // Still counted from before the closing, so the single entry proves two things: the word is
    // spoken now, and the one cut off earlier was not played late.
    EXPECT_EQ(rig.audio.played.mid(before), QStringList{rig.Path("voice/w3.wav")});
}

}  // namespace
}  // namespace ws::test
