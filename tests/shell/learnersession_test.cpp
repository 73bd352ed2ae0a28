// SPDX-License-Identifier: GPL-3.0-or-later
// Who is learning: asked at start only when more than one child learns on this computer,
// named in the title bar then, and the one every answer is recorded for.
#include "shell/learnersession.h"

#include "fakes.h"
#include "mainwindowrig.h"
#include "progress/answerlog.h"
#include "progress/learnerlist.h"
#include "progress/progressrecorder.h"
#include "progress/storeproblem.h"
#include "report/learnermanager.h"
#include "report/learnerwindow.h"
#include "shell/formmain.h"
#include "storerig.h"
#include "study/effects/modtranseffects.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Follows the choice of a learner from the title text alone up to a report open over the main
// window. The fixture keeps a progress store in a temporary folder, and a fake modal answers each
// dialog through a handler registered under its class name. ChooseAtStart settles the learner in
// the recorder's session; from there it reaches the title callback and the answers recorded
// afterwards. Several tests open a second recorder on the same database file, to stand for a later
// start or another running copy. The last two tests use a main window, one with learners and one
// with a store that cannot be read.
struct TitleCase {
    const char* name;
    std::vector<Learner> learners;
    qint64 chosen;
    const char* title;
};
// Lets GoogleTest name the case in a failure message instead of printing the bytes of the struct.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }
class LearnerTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(LearnerTitle, NamesTheChildOnlyWhenThereAreSeveral) {
    // Title works from the list and the chosen id alone, so neither a store nor a window is needed
    // here.
    EXPECT_EQ(LearnerSession::Title(GetParam().learners, GetParam().chosen),
              QString::fromUtf8(GetParam().title));
}

// With one learner the name is left out even though that learner is chosen. With two, the name
// belonging to the chosen id follows a dash. An empty list with id 0 gives the plain title.
INSTANTIATE_TEST_SUITE_P(
    Titles, LearnerTitle,
    ::testing::Values(
        TitleCase{"OneLearner", {{1, QStringLiteral("我")}}, 1, "蓝桔英语单词听读"},
        TitleCase{"TwoLearners", {{1, QStringLiteral("我")}, {2, QStringLiteral("小明")}}, 2,
                  "蓝桔英语单词听读 - 小明"},
        TitleCase{"NoneYet", {}, 0, "蓝桔英语单词听读"}),
    [](const auto& info) { return std::string(info.param.name); });

// The order of the members matters. The recorder's path comes from tmp, and the recorder closes
// before the folder is removed; the session comes last because it uses the recorder, the modal and
// the title. It is built before SetUp runs, and so before the store is open.
class LearnerSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recorder.Open()); }
    QTemporaryDir tmp;
    ProgressRecorder recorder{std::make_unique<ProgressStore>(tmp.path() + "/p.sqlite")};
    FakeModal modal;
    QString title;
    LearnerSession session{recorder, modal, [this](const QString& t) { title = t; }};
};

TEST_F(LearnerSessionTest, OneLearnerIsNotAsked) {
    session.ChooseAtStart(nullptr);
    EXPECT_TRUE(modal.shown.isEmpty());
    EXPECT_EQ(title, QStringLiteral("蓝桔英语单词听读"));
    // No learner was added, so a store newly opened already has one of its own, and that one is
    // used without a question.
    EXPECT_EQ(recorder.session().learner(), recorder.store()->learners().First());
}

TEST_F(LearnerSessionTest, TheChosenChildRecordsAndIsOfferedFirstNextTime) {
    qint64 other = 0;
    ASSERT_EQ(recorder.store()->learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    // Plays the child's part: while the dialog is up, it clicks the second button, the one of the
    // learner just added.
    modal.handlers["ws::LearnerWindow"] = [](QDialog* d) {
        QTest::mouseClick(static_cast<LearnerWindow*>(d)->buttons[1], Qt::LeftButton);
    };
    session.ChooseAtStart(nullptr);
    EXPECT_EQ(modal.shown, QStringList{"ws::LearnerWindow"});
    EXPECT_EQ(recorder.session().learner(), other);
    EXPECT_EQ(title, QStringLiteral("蓝桔英语单词听读 - 小明"));
    // The round is started after the choice, and the answer itself names no learner; the recorder
    // has to put in the chosen one.
    ProgressRound round = recorder.StartRound(recorder.Key(1, 2));
    Answer a;
    a.english = QStringLiteral("apple");
    recorder.Record(round, a);
    EXPECT_EQ(recorder.store()->log().Answers().at(0).learner, other);
    // The choice is kept in the store and not just in this session, which is what the next start
    // relies on.
    EXPECT_EQ(recorder.store()->learners().LastChosen(), other);

    // Next start, Escape: the child chosen last.
    modal.handlers["ws::LearnerWindow"] = [](QDialog* d) {
        QTest::keyClick(static_cast<LearnerWindow*>(d)->buttons[0], Qt::Key_Escape);
    };
    // Takes the session off the chosen child. The learner found after the next question then comes
    // from the answer to the dialog and is not merely left over.
    recorder.session().ChangeLearner(0);
    session.ChooseAtStart(nullptr);
    EXPECT_EQ(recorder.session().learner(), other);
}

TEST_F(LearnerSessionTest, AfterAPackSwitchTheChildIsNotAskedAgain) {
    qint64 other = 0;
    ASSERT_EQ(recorder.store()->learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    // Lives outside both sessions and hands the choice from one to the next. Zero means that
    // nobody has been chosen yet in this process.
    qint64 carried = 0;
    modal.handlers["ws::LearnerWindow"] = [](QDialog* d) {
        QTest::mouseClick(static_cast<LearnerWindow*>(d)->buttons[1], Qt::LeftButton);
    };
    // The title callback is empty here, which a session has to accept.
    LearnerSession first(recorder, modal, {}, &carried);
    first.ChooseAtStart(nullptr);
    EXPECT_EQ(carried, other);
    // The next run on another pack: a recorder of its own, the same process.
    ProgressRecorder next(std::make_unique<ProgressStore>(tmp.path() + "/p.sqlite"));
    ASSERT_TRUE(next.Open());
    LearnerSession second(next, modal, {}, &carried);
    second.ChooseAtStart(nullptr);
    // Both sessions share the modal, so one dialog in all means that the second did not ask. Its
    // learner came from the carried id, although its recorder is new.
    EXPECT_EQ(modal.shown.size(), 1);
    EXPECT_EQ(next.session().learner(), other);
}

// The store opens after the session began (after the first paint): its naming a learner is
// no choice, and the child is still asked.
TEST_F(LearnerSessionTest, TheStoreOpeningLaterStillAsks) {
    ASSERT_EQ(recorder.store()->learners().Add(QStringLiteral("小明")), LearnerEdit::Done);
    ProgressRecorder later(std::make_unique<ProgressStore>(tmp.path() + "/p.sqlite"));
    qint64 carried = 0;
    // The session is built while its recorder is still closed, and Open follows. Swapping these
    // two lines would leave the case untested.
    LearnerSession start(later, modal, {}, &carried);
    ASSERT_TRUE(later.Open());
    modal.handlers["ws::LearnerWindow"] = [](QDialog* d) {
        QTest::mouseClick(static_cast<LearnerWindow*>(d)->buttons[1], Qt::LeftButton);
    };
    start.ChooseAtStart(nullptr);
    EXPECT_EQ(modal.shown, QStringList{"ws::LearnerWindow"});
    EXPECT_EQ(later.session().learner(), later.store()->learners().All().back().id);
    // Holds the child who was clicked. Had the opening of the store already filled it with the
    // first learner, the session would have taken that for a choice and not asked.
    EXPECT_EQ(carried, later.session().learner());
}

// Another copy of the program holds the store's lock at start: the child is asked all the
// same, and their answers wait for the store under their name.
TEST_F(LearnerSessionTest, AStoreBusyAtStartStillAsksWhoIsLearning) {
    qint64 other = 0;
    ASSERT_EQ(recorder.store()->learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    const QString path = tmp.path() + "/p.sqlite";
    QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
    holder.setDatabaseName(path);
    ASSERT_TRUE(holder.open());
    // Locks the file through a separate connection, after the second child has been saved. The
    // recorder opened next finds the store in use and reports Busy, which is another matter than a
    // damaged file.
    ASSERT_TRUE(QSqlQuery(holder).exec("BEGIN EXCLUSIVE"));
    ProgressRecorder busy(std::make_unique<ProgressStore>(
        StoreTarget{StoreDriver::SQLite, path, {}, StoreTarget::kWindowBusyTimeoutMs}));
    EXPECT_FALSE(busy.Open());
    ASSERT_EQ(busy.problem(), StoreProblem::Busy);
    modal.handlers["ws::LearnerWindow"] = [](QDialog* d) {
        QTest::mouseClick(static_cast<LearnerWindow*>(d)->buttons[1], Qt::LeftButton);
    };
    LearnerSession session2(busy, modal, [this](const QString& t) { title = t; });
    session2.ChooseAtStart(nullptr);
    // The right child is chosen although the store could not be opened, and the title names them
    // too.
    EXPECT_EQ(busy.session().learner(), other);
    EXPECT_EQ(title, QStringLiteral("蓝桔英语单词听读 - 小明"));
    ProgressRound round = busy.StartRound(busy.Key(1, 1));
    Answer a;
    a.english = QStringLiteral("apple");
    busy.Record(round, a);
    // The answer is held in memory while the lock lasts; it is neither lost nor written yet.
    EXPECT_EQ(busy.Waiting(), 1u);
    QSqlQuery(holder).exec("ROLLBACK");
    holder.close();
    // Qt wants no handle left on a connection when its name is removed, so the variable is emptied
    // first; otherwise it warns that the connection is still in use.
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase("holder");
    busy.Retry();
    EXPECT_EQ(busy.Waiting(), 0u);
    // Read through the other recorder, which shows that the answer reached the file, under the
    // child chosen while it was locked.
    EXPECT_EQ(recorder.store()->log().Answers().at(0).learner, other);
}

// Removed by another way than 孩子… (which asks who is next): the first learns, and the
// title follows each change the session hears.
TEST_F(LearnerSessionTest, AChildRemovedWhileChosenLeavesTheFirst) {
    qint64 other = 0;
    session.ChooseAtStart(nullptr);  // one child then: not asked
    ASSERT_EQ(recorder.store()->learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    // Changes the learner without the dialog. The title follows because the session listens to the
    // recorder, and it carries a name now that there are two children.
    recorder.session().ChangeLearner(other);
    EXPECT_EQ(title, QStringLiteral("蓝桔英语单词听读 - 小明"));
    ASSERT_EQ(recorder.store()->learners().Remove(other), LearnerEdit::Done);
    // The id no longer exists in the store. Asking for it falls back to the first learner, and
    // with one child left the title loses its name again.
    recorder.session().ChangeLearner(other);
    EXPECT_EQ(recorder.session().learner(), recorder.store()->learners().First());
    EXPECT_EQ(title, QStringLiteral("蓝桔英语单词听读"));
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

// 孩子… in the report: the learners change and the report, still open, shows the child
// chosen there; the main window's title names them once there are two.
TEST(LearnersFromTheReport, TheOpenReportFollowsTheChildrenChanged) {
    RecordingRig recording;
    ASSERT_TRUE(recording.progress.Open());
    StoreRig& rig = recording.rig;
    ProgressRecorder& progress = recording.progress;
    FormMainDeps deps = recording.Deps();
    std::unique_ptr<FormMain> window;
    // The session must exist before the window, which gets a pointer to it, yet the callback needs
    // the window. It therefore captures the still empty pointer by reference and does nothing
    // until the window is there.
    LearnerSession session(progress, rig.modal, [&window](const QString& t) {
        if (window) window->setWindowTitle(t);
    });
    deps.learners = &session;
    window = std::make_unique<FormMain>(deps);
    window->Form_Initialize();
    session.ChooseAtStart(window.get());  // one child: not asked
    QStringList reportTitles;
    // Runs while the report is open. The click on the learners' button returns only when the
    // second dialog is done, so the titles are noted in order: before it, from inside it, and
    // after it.
    rig.modal.handlers["ws::ScoreReport"] = [&reportTitles](QDialog* d) {
        auto* learners = d->findChild<QPushButton*>("cmdLearners");
        ASSERT_NE(learners, nullptr);
        EXPECT_TRUE(learners->isVisible());
        reportTitles << d->windowTitle();
        QTest::mouseClick(learners, Qt::LeftButton);
        reportTitles << d->windowTitle();
    };
    rig.modal.handlers["ws::LearnerManager"] = [&window, &reportTitles](QDialog* d) {
        auto* manager = static_cast<LearnerManager*>(d);
        // Replaces the question for a name, so that adding a child opens no further prompt.
        manager->askName = [](const QString&, const QString&) {
            return std::optional<QString>(QStringLiteral("小明"));
        };
        QTest::mouseClick(manager->cmdAdd, Qt::LeftButton);
        // Adding alone does not change who is learning: the title still has the first child, but
        // names them now because there are two.
        EXPECT_EQ(window->windowTitle(), QStringLiteral("蓝桔英语单词听读 - 我"));
        QTest::mouseClick(manager->cmdChoose, Qt::LeftButton);  // the child added, at once
        // The parent is the report behind this dialog. It shows the new child already while the
        // manager is still being handled, not only after it has closed.
        reportTitles << d->parentWidget()->windowTitle();
    };
    window->cmdScore_Click();
    EXPECT_EQ(rig.modal.shown, (QStringList{"ws::ScoreReport", "ws::LearnerManager"}));
    EXPECT_EQ(progress.store()->learners().All().size(), 2u);
    EXPECT_EQ(reportTitles, (QStringList{QStringLiteral("成绩汇报"), QStringLiteral("成绩汇报 - 小明"),
                                         QStringLiteral("成绩汇报 - 小明")}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("蓝桔英语单词听读 - 小明"));
    ProgressRound round = progress.StartRound(progress.Key(1, 1));
    Answer a;
    a.english = QStringLiteral("apple");
    progress.Record(round, a);
    // The change made from the report also decides whom later answers belong to, here the learner
    // added last.
    EXPECT_EQ(progress.store()->log().Answers().at(0).learner, progress.store()->learners().All().back().id);
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

// A damaged store: the report says the records cannot be read and where the file is, not
// that there are none.
TEST(ReportOfAnUnusableStore, SaysWhyAndWhere) {
    StoreRig rig;
    rig.AddWord({1, 1, 1, 0, QStringLiteral("w0"), QStringLiteral("词0")});
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/progress.sqlite";
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // One byte repeated 8192 times is no SQLite database, so the file exists and has a size but
    // cannot be read as a store. It is written and closed before the store is given its path.
    junk.write(QByteArray(8192, '\x17'));
    junk.close();
    ProgressRecorder progress(std::make_unique<ProgressStore>(path));
    modTransEffects effects(rig.timeline, rig.timeline, rig.random);
    FormMainDeps deps{*rig.db, *rig.sound, effects, *rig.folder, *rig.crypto, rig.settings,
                      rig.services};
    deps.progress = &progress;
    FormMain window(deps);
    window.Form_Initialize();
    QString said;
    rig.modal.handlers["ws::ScoreReport"] = [&said](QDialog* d) {
        // Takes the text the report shows in place of results; it has to be copied while the
        // dialog still exists.
        said = d->findChild<QLabel*>("lblEmpty")->text();
    };
    window.cmdScore_Click();
    EXPECT_TRUE(said.contains(QStringLiteral("文件已损坏"))) << said.toStdString();
    EXPECT_TRUE(said.contains(path)) << said.toStdString();
    // The usual text for a child without results must not appear, since it would say that nothing
    // was ever recorded when the records merely cannot be read.
    EXPECT_FALSE(said.contains(QStringLiteral("还没有成绩记录")));
}

}  // namespace
}  // namespace ws::test
