// SPDX-License-Identifier: GPL-3.0-or-later
// The report is one learner's, and names each unit's pack: two packs may both have a book 1
// unit 1, and two children may share one computer.
#include "report/scorereport.h"

#include "report/reportfigures.h"

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(ReportLearners, ShowsOneLearnersUnitsEachWithItsPack) {
    QTemporaryDir tmp;
    ProgressStore store(tmp.path() + "/progress.sqlite");
    ASSERT_TRUE(store.Open());
    qint64 other = 0;
    ASSERT_EQ(store.learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    auto record = [&](const QString& pack, qint64 learner, const char* english, Outcome o) {
        ProgressRound round{{Activity::UnitTest, 1, 1, 2, pack, learner}, {}};
        Answer a;
        a.time = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
        a.english = QString::fromLatin1(english);  // and no Chinese meaning: still kept
        a.outcome = o;
        ASSERT_TRUE(store.log().Record(round, a));
    };
    record({}, 0, "apple", Outcome::Right);
    record(QStringLiteral("三年级一班"), other, "apple", Outcome::Right);
    record(QStringLiteral("三年级一班"), other, "pear", Outcome::Wrong);

    ScoreReport mine{ReportBuilder(&store)};
    ASSERT_EQ(mine.tblUnits->rowCount(), 1);
    EXPECT_EQ(mine.tblUnits->item(0, 0)->text(), QStringLiteral("第1册 第1单元"));
    EXPECT_EQ(mine.tblPractise->rowCount(), 0);

    ScoreReport theirs{ReportBuilder(&store, other)};
    ASSERT_EQ(theirs.tblUnits->rowCount(), 1);  // two rounds, one unit of one pack
    EXPECT_EQ(theirs.tblUnits->item(0, 0)->text(),
              QStringLiteral("三年级一班 · 第1册 第1单元"));
    ASSERT_EQ(theirs.tblPractise->rowCount(), 1);
    EXPECT_EQ(theirs.tblPractise->item(0, 0)->text(), "pear");

    const QString csv = tmp.path() + "/theirs.csv";
    theirs.chooseSavePath = [&](const QString&, const QString&) { return csv; };
    theirs.cmdExport_Click();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);  // the header and their two answers, not mine
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",词库")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",\"三年级一班\""))) << lines[1].toStdString();
}

// The title bar names the child shown, as the main window's does: only once there are two.
TEST(ReportLearners, TheTitleNamesTheChildOnceThereAreTwo) {
    QTemporaryDir tmp;
    ProgressStore store(tmp.path() + "/progress.sqlite");
    ASSERT_TRUE(store.Open());
    EXPECT_EQ(ScoreReport(ReportBuilder(&store)).windowTitle(), QStringLiteral("成绩汇报"));
    qint64 other = 0;
    ASSERT_EQ(store.learners().Add(QStringLiteral("小明"), &other), LearnerEdit::Done);
    EXPECT_EQ(ScoreReport(ReportBuilder(&store, other)).windowTitle(), QStringLiteral("成绩汇报 - 小明"));
    EXPECT_EQ(ScoreReport(ReportBuilder(&store)).windowTitle(),
              QStringLiteral("成绩汇报 - ") + ProgressStore::FirstLearnerName());
}

}  // namespace
}  // namespace ws::test
