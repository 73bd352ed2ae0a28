// SPDX-License-Identifier: GPL-3.0-or-later
// The learner window at start and the report's "孩子…" window: who is learning, and the
// learners kept, added, renamed and removed with their records only.
#include "report/learnermanager.h"
#include "report/learnerwindow.h"

#include "layoutfit.h"
#include "progress/answerlog.h"
#include "progress/learnerlist.h"
#include "progress/progressrecorder.h"
#include "progress/session.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Checks the window that picks who learns at start and the one that manages the list of learners,
// mostly through key presses and button clicks. The first takes a fixed list and is asked for
// chosen() once a key or click has picked. The second works on a real store in a temporary
// directory, with its dialogs replaced by callbacks that note what was asked and return prepared
// answers. Its tests then compare what must agree: the visible list, the stored learners, the
// answer log and the session, whose changes are counted in heard.
const std::vector<Learner> kFour{{11, QStringLiteral("我")},
                                 {12, QStringLiteral("小明")},
                                 {13, QStringLiteral("小红")},
                                 {14, QStringLiteral("Tom")}};

struct KeysCase {
    const char* name;
    std::optional<qint64> lastChosen;
    std::vector<Qt::Key> keys;
    qint64 chosen;
};
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }
class LearnerWindowKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(LearnerWindowKeys, ChooseALearner) {
    LearnerWindow window(kFour, GetParam().lastChosen);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The focus is looked up again for each key, because an arrow key moves it and the next key
    // must go to the button focused by then.
    for (Qt::Key k : GetParam().keys) QTest::keyClick(QApplication::focusWidget(), k);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.chosen(), GetParam().chosen);
}

// Down from 11 lands on 14, so the four names are expected three to a row. Escape ignores the
// focus: Right has moved on from 12 to 13, yet 12 is chosen.
INSTANTIATE_TEST_SUITE_P(
    Keys, LearnerWindowKeys,
    ::testing::Values(KeysCase{"EnterTakesTheLastChosen", 13, {Qt::Key_Return}, 13},
                      KeysCase{"EnterWithoutAChoiceYetTakesTheFirst", std::nullopt, {Qt::Key_Enter}, 11},
                      KeysCase{"RightMovesOn", 11, {Qt::Key_Right, Qt::Key_Return}, 12},
                      KeysCase{"LeftWrapsAround", 11, {Qt::Key_Left, Qt::Key_Return}, 14},
                      KeysCase{"DownGoesToTheNextRow", 11, {Qt::Key_Down, Qt::Key_Return}, 14},
                      KeysCase{"EscapeTakesTheLastChosen", 12, {Qt::Key_Right, Qt::Key_Escape}, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LearnerWindow, AClickChoosesAndTheNamesAreLarge) {
    LearnerWindow window(kFour, 11);
    window.show();
    ASSERT_EQ(window.buttons.size(), 4u);
    EXPECT_EQ(window.buttons[2]->text(), QStringLiteral("小红"));
    EXPECT_GE(window.buttons[2]->height(), 80);
    QTest::mouseClick(window.buttons[2], Qt::LeftButton);
    EXPECT_EQ(window.chosen(), 13);
}

// Runs a LearnerManager on a real recorder and store. A test sets answer, yes and next before a
// click and reads asked, questions, told and whoAsked after it. The callbacks read these members
// when called, so values can change between clicks without a new manager.
class LearnerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(recorder.Open());
        Make();
        heard = 0;  // the store's opening named the first learner
    }
    // Called again by tests that add learners straight to the store, so that the new window starts
    // from the current list.
    void Make() {
        manager = std::make_unique<LearnerManager>(recorder.store()->learners(), recorder.session());
        manager->askName = [this](const QString&, const QString& current) {
            asked.push_back(current);
            return answer;
        };
        manager->confirm = [this](const QString& text) {
            questions.push_back(text);
            return yes;
        };
        manager->tell = [this](const QString& text) { told.push_back(text); };
        manager->askWhoLearns = [this](const std::vector<Learner>& learners) {
            whoAsked.push_back(learners.size());
            return next;
        };
    }
    qint64 Learning() { return recorder.store()->learners().Id(recorder.session().learner()); }
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < manager->lstLearners->count(); ++i)
            names << manager->lstLearners->item(i)->text();
        return names;
    }
    // Starts a fresh round for the learner passed in, whoever the session says is learning, so a
    // test can fill several children's records without switching.
    void Record(qint64 learner, const char* english) {
        ProgressRound round = recorder.StartRound({Activity::UnitTest, 1, 1, 3, {}, learner});
        Answer a;
        a.english = QString::fromLatin1(english);
        recorder.Record(round, a);
    }

    // Members are destroyed in reverse order, so the order here matters: the manager goes before
    // the recorder it works on, and the recorder before the directory holding its database file.
    QTemporaryDir tmp;
    ProgressRecorder recorder{std::make_unique<ProgressStore>(tmp.path() + "/p.sqlite")};
    std::unique_ptr<LearnerManager> manager;
    std::optional<QString> answer;
    bool yes = false;
    QStringList asked, questions, told;
    std::vector<size_t> whoAsked;  // how many learners each "who learns next" offered
    qint64 next = 0;
    int heard = 0;
    // Declared last because it is built from recorder and its callback writes heard; both must
    // exist before it and outlive it.
    Session::Hearing hearing =
        recorder.session().Listen([this](const SessionValue&) { ++heard; });
};

TEST_F(LearnerManagerTest, AddsAndRenamesUnderTheNameRule) {
    EXPECT_EQ(Names(), QStringList{QStringLiteral("我")});
    EXPECT_FALSE(manager->cmdRemove->isEnabled());  // the last learner stays
    // The spaces around the name are dropped before it is kept, so the list shows 小明 alone.
    answer = QStringLiteral("  小明 ");
    QTest::mouseClick(manager->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("我"), QStringLiteral("小明")}));
    EXPECT_EQ(manager->lstLearners->currentItem()->text(), QStringLiteral("小明"));
    EXPECT_TRUE(manager->cmdRemove->isEnabled());

    QTest::mouseClick(manager->cmdAdd, Qt::LeftButton);  // the same name again
    answer = QString(21, QLatin1Char('x'));
    QTest::mouseClick(manager->cmdAdd, Qt::LeftButton);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0], QStringLiteral("已经有叫“小明”的孩子了。"));
    EXPECT_EQ(told[1], QStringLiteral("名字要有 1 到 20 个字。"));
    EXPECT_EQ(Names().size(), 2);

    answer = QStringLiteral("小红");
    // The added learner is still the selected row after both refusals, so the rename acts on 小明
    // and not on the first learner.
    QTest::mouseClick(manager->cmdRename, Qt::LeftButton);
    EXPECT_EQ(asked.last(), QStringLiteral("小明"));  // renaming starts from the old name
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("我"), QStringLiteral("小红")}));
    answer.reset();  // cancelled
    QTest::mouseClick(manager->cmdRename, Qt::LeftButton);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("我"), QStringLiteral("小红")}));
}

TEST_F(LearnerManagerTest, RemovingAsksAndTakesOnlyThatChildsRecords) {
    qint64 other = 0;
    ASSERT_EQ(recorder.store()->learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    Record(Learning(), "apple");
    Record(other, "pear");
    Record(other, "cat");
    // The new learner went into the store without the window, so it is rebuilt to have a row 1 to
    // select.
    Make();
    manager->lstLearners->setCurrentRow(1);

    QTest::mouseClick(manager->cmdRemove, Qt::LeftButton);  // answered No
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("“小明”"))) << questions[0].toStdString();
    // Two of the three recorded answers are this child's; the count must leave out the one of the
    // child learning.
    EXPECT_TRUE(questions[0].contains(QStringLiteral("2 条答题记录"))) << questions[0].toStdString();
    EXPECT_EQ(recorder.store()->log().AnswerCount(), 3);

    yes = true;
    QTest::mouseClick(manager->cmdRemove, Qt::LeftButton);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("我")});
    ASSERT_EQ(recorder.store()->log().AnswerCount(), 1);
    EXPECT_EQ(recorder.store()->log().Answers()[0].answer.english, "apple");
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(whoAsked.empty());  // another child went: the one learning stays
}

// A child added can learn at once; the session, and so the title and the report, hear it.
TEST_F(LearnerManagerTest, AChildAddedCanBeChosenAtOnce) {
    const qint64 first = Learning();
    EXPECT_FALSE(manager->cmdChoose->isEnabled());  // the one learning is selected
    answer = QStringLiteral("小明");
    QTest::mouseClick(manager->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(heard, 1);  // two children now: the title names the one learning
    // Adding selects the new row but does not switch the learner; that takes the click on
    // cmdChoose.
    EXPECT_EQ(Learning(), first);
    ASSERT_TRUE(manager->cmdChoose->isEnabled());
    QTest::mouseClick(manager->cmdChoose, Qt::LeftButton);
    const qint64 added = recorder.store()->learners().All().back().id;
    EXPECT_EQ(recorder.session().learner(), added);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(recorder.store()->learners().LastChosen(), added);  // offered first next start
    EXPECT_FALSE(manager->cmdChoose->isEnabled());
    // Key() is not told the learner, so this shows that rounds started from now on belong to the
    // child just chosen.
    Record(recorder.Key(1, 1).learner, "apple");
    EXPECT_EQ(recorder.store()->log().Answers().at(0).learner, added);
}

// Removing the child who is learning asks who learns next among those left; with one left,
// that one learns.
struct NextCase {
    const char* name;
    int children;       // besides the first
    int removedIndex;   // of the list; the one learning
    int answeredIndex;  // who "who learns next" answers, of those left; -1: not asked
    size_t offered;
};
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }
class RemovingTheLearningChild : public LearnerManagerTest,
                                 public ::testing::WithParamInterface<NextCase> {};

TEST_P(RemovingTheLearningChild, AsksWhoLearnsNext) {
    const NextCase& c = GetParam();
    for (int i = 0; i < c.children; ++i)
        ASSERT_EQ(recorder.store()->learners().Add(QStringLiteral("孩子%1").arg(i)), LearnerEdit::Done);
    const std::vector<Learner> all = recorder.store()->learners().All();
    const qint64 removed = all[static_cast<size_t>(c.removedIndex)].id;
    recorder.session().ChangeLearner(removed);
    std::vector<Learner> left = all;
    // answeredIndex counts in this shortened list: with three learners and removedIndex 1, an
    // answeredIndex of 1 means the former third.
    left.erase(left.begin() + c.removedIndex);
    next = c.answeredIndex >= 0 ? left[static_cast<size_t>(c.answeredIndex)].id : 0;
    Make();
    manager->lstLearners->setCurrentRow(c.removedIndex);
    yes = true;
    // The switch of learner above can be heard too; resetting just before the click leaves only
    // what the removal itself sends.
    heard = 0;
    QTest::mouseClick(manager->cmdRemove, Qt::LeftButton);
    ASSERT_EQ(Names().size(), static_cast<qsizetype>(left.size()));
    // whoAsked gets one entry per question, so {2} means asked once with two learners offered, and
    // an empty vector means not asked.
    EXPECT_EQ(whoAsked, c.offered ? std::vector<size_t>{c.offered} : std::vector<size_t>{});
    const qint64 learning = c.answeredIndex >= 0 ? next : left.front().id;
    EXPECT_EQ(recorder.session().learner(), learning);
    EXPECT_EQ(heard, 1);  // one change, heard once
    EXPECT_EQ(manager->lstLearners->currentItem()->data(Qt::UserRole).toLongLong(), learning);
    EXPECT_EQ(recorder.store()->learners().LastChosen(), learning);
}

// The first learner is not counted in children: 2 gives a list of three, so a removal leaves two
// to choose from; 1 gives two, and the one left learns unasked.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovingTheLearningChild,
    ::testing::Values(NextCase{"TwoLeftTheSecondChosen", 2, 1, 1, 2},
                      NextCase{"TheFirstRemovedTheLastChosen", 2, 0, 1, 2},
                      NextCase{"OneLeft", 1, 1, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LearnerManagerTest, AnAnswerOfARemovedChildOnItsWayGoesWithThem) {
    qint64 other = 0;
    ASSERT_EQ(recorder.store()->learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    recorder.session().ChangeLearner(other);
    // A round begun for them on a panel now hidden, then they are removed.
    ProgressRound open = recorder.StartRound(recorder.Key(1, 1));
    Answer first;
    first.english = QStringLiteral("pear");
    recorder.Record(open, first);
    ASSERT_EQ(recorder.store()->learners().Remove(other), LearnerEdit::Done);
    Answer late;
    late.english = QStringLiteral("cat");
    // The round still carries the removed learner's id. Its late answer must be dropped without
    // making the recorder unusable, which the next recording and the checks below show.
    recorder.Record(open, late);
    Record(recorder.store()->learners().First(), "apple");
    EXPECT_TRUE(recorder.usable());  // no answer of theirs broke recording for the rest
    ASSERT_EQ(recorder.store()->log().AnswerCount(), 1);
    EXPECT_EQ(recorder.store()->log().Answers()[0].answer.english, "apple");
}

// Opened from the report over the main window, whose button style it inherits.
TEST_F(LearnerManagerTest, EveryButtonShowsItsWholeCaption) {
    // Declared before the manager window, so that child is destroyed first; otherwise main would
    // try to delete a child that lives on the stack.
    QWidget main;
    main.setStyleSheet(QString::fromLatin1(kMainWindowButtons));
    LearnerManager over(recorder.store()->learners(), recorder.session(), &main);
    // Shown first so that the layout has given the buttons their sizes before the captions are
    // measured against them.
    over.show();
    for (QPushButton* b : {over.cmdAdd, over.cmdRename, over.cmdRemove, over.cmdChoose, over.cmdClose})
        EXPECT_TRUE(CaptionFits(b));
}

}  // namespace
}  // namespace ws::test
