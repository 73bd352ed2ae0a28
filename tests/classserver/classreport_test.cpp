// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/classreport.h"
#include "progress/progressstore.h"
#include "progress/reportreads.h"
#include "serverrig.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws {
namespace {

using test::ServerRig;

// A round of `outcomes` (one answer each, words w0, w1, … unless `words`), `day` days ago.
void Round(ServerRig& rig, int classId, const QString& learner, const QString& uid,
           const QString& activity, int book, int unit, int day, const QStringList& outcomes,
           const QStringList& words = {}, const QString& pack = {}) {
    // Each arg() call fills the lowest-numbered places left, so the calls must follow the order of
    // the numbers. The learner fills both %3 places, the name and the "name:" key that
    // LearnerAnswers is asked for. The texts are pasted in as they are, so none may contain a
    // single quote.
    QString sql = QStringLiteral("INSERT INTO wordstudy.study_round VALUES ('%1', %2, '%3', '%4', 'pc',"
                                 " '%5', %6, %7, 10, now() - interval '%8 days', 'name:%3');")
                      .arg(uid)
                      .arg(classId)
                      .arg(learner, pack, activity)
                      .arg(book)
                      .arg(unit)
                      .arg(day);
    // The index i makes the uid, the order in time and the fallback word: r3's third answer is
    // "r3-2", two seconds after its first. Where words is shorter than outcomes, the remaining
    // answers get w names.
    for (int i = 0; i < outcomes.size(); ++i)
        sql += QStringLiteral("INSERT INTO wordstudy.answer (uid, round_uid, class_id, answered_at,"
                              " section, english, chinese, outcome, familiar) VALUES ('%1-%2', '%1',"
                              " %3, now() - interval '%4 days' + interval '%2 seconds', 1, '%5',"
                              " '词', '%6', false);")
                   .arg(uid)
                   .arg(i)
                   .arg(classId)
                   .arg(day)
                   .arg(words.value(i, QStringLiteral("w%1").arg(i)), outcomes[i]);
    // The second Scalar runs only after a failure and repeats the statements to get the error
    // text. The ASSERT leaves just this function; in SetUp, the fatal failure then keeps
    // GoogleTest from running the test body.
    ASSERT_FALSE(rig.Scalar(sql).startsWith(QLatin1String("error"))) << rig.Scalar(sql).toStdString();
}

// Each test starts with four rounds of two children in class 1 and one round in class 2, written
// through the rig; teacher_ is a separate connection of the role ws_t for reading.
class ClassReportRead : public test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 小明: an old and a new unit test of 1-1 (the new one counts), a dictation of 1-2.
        Round(*rig_, 1, QStringLiteral("小明"), QStringLiteral("r1"), QStringLiteral("unit_test"), 1, 1, 3,
              {QStringLiteral("wrong"), QStringLiteral("wrong")});
        // Three right of four is the 0.75 expected below; the older r1 would give 0.
        Round(*rig_, 1, QStringLiteral("小明"), QStringLiteral("r2"), QStringLiteral("unit_test"), 1, 1, 1,
              {QStringLiteral("right"), QStringLiteral("right"), QStringLiteral("right"),
               QStringLiteral("not_known")});
        // One of three is right at the first try, and the tests expect 1/3: right_second does not
        // count as right.
        Round(*rig_, 1, QStringLiteral("小明"), QStringLiteral("r3"), QStringLiteral("dictation"), 1, 2, 1,
              {QStringLiteral("right_first"), QStringLiteral("right_second"), QStringLiteral("missed")},
              {QStringLiteral("cat"), QStringLiteral("dog"), QStringLiteral("Apple")});
        // The name begins with = and holds double quotes for the CSV test; the blank after apple
        // tests that spellings are merged.
        Round(*rig_, 1, QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("r4"), QStringLiteral("dictation"),
              1, 2, 0, {QStringLiteral("missed"), QStringLiteral("right_first")},
              {QStringLiteral("apple "), QStringLiteral("dog")});
        // Another class's child, whose answers are no part of this class's report.
        Round(*rig_, 2, QStringLiteral("小红"), QStringLiteral("r5"), QStringLiteral("unit_test"), 3, 3, 0,
              {QStringLiteral("wrong")}, {QStringLiteral("apple")});
        teacher_ = rig_->Connect(QStringLiteral("ws_t"));
    }
    QSqlDatabase teacher_;
};

TEST_F(ClassReportRead, LatestRoundsPerLearnerAndUnitAndTheMostMissedWords) {
    ClassReportReader reader(teacher_, QStringLiteral("三年二班"));
    QString error;
    const auto report = reader.Read(&error);
    ASSERT_TRUE(report) << error.toStdString();
    ASSERT_EQ(report->units, (std::vector<ClassUnit>{{1, 1}, {1, 2}}));
    ASSERT_EQ(report->learners.size(), 2u);
    // The name that begins with = sorts before 小明, so 小明 is the second row.
    const ClassLearnerRow& ming = report->learners[1];
    EXPECT_EQ(ming.learner, QStringLiteral("小明"));
    EXPECT_EQ(ming.cells.at({1, 1}).test, 0.75);
    EXPECT_FALSE(ming.cells.at({1, 1}).dictation);
    EXPECT_NEAR(*ming.cells.at({1, 2}).dictation, 1.0 / 3, 1e-9);
    ASSERT_GE(report->missed.size(), 1u);
    // "Apple" and "apple " are one word, missed by two children; 小红's miss is not counted.
    EXPECT_EQ(report->missed[0].english.trimmed().toLower(), QStringLiteral("apple"));
    // One miss from r3 and one from r4; r5 in class 2 would make it three.
    EXPECT_EQ(report->missed[0].misses, 2);
    EXPECT_EQ(report->missed[0].learners, 2);
}

// Every child of the class is a row, also one who has not answered yet, in a teacher's
// order: numbers in names as numbers.
// The teacher's own pack has a 第1册 第1单元 too: its test is a unit of its own, and the
// sample pack's figures stay as they were.
TEST_F(ClassReportRead, TwoPacksWithTheSameBookAndUnitAreTwoColumns) {
    // As the newest unit test of book 1, unit 1, this round would turn 0.75 into 0 if the pack
    // were not part of the unit's key.
    Round(*rig_, 1, QStringLiteral("小明"), QStringLiteral("r6"), QStringLiteral("unit_test"), 1, 1, 0,
          {QStringLiteral("wrong")}, {}, QStringLiteral("三年级单词"));
    QString error;
    const auto report = ClassReportReader(teacher_, QStringLiteral("三年二班")).Read(&error);
    ASSERT_TRUE(report) << error.toStdString();
    ASSERT_EQ(report->units, (std::vector<ClassUnit>{{1, 1}, {1, 2}, {1, 1, "三年级单词"}}));
    const ClassLearnerRow& ming = report->learners[1];
    EXPECT_EQ(ming.cells.at({1, 1}).test, 0.75);
    EXPECT_EQ(ming.cells.at({1, 1, "三年级单词"}).test, 0.0);
    EXPECT_EQ(UnitTitle(report->units[2]), QStringLiteral("三年级单词 · 第1册 第1单元"));
    EXPECT_EQ(UnitTitle(ClassUnit{1, 2, {}}), QStringLiteral("第1册 第2单元"));
}

TEST_F(ClassReportRead, EveryLearnerIsARowInATeachersOrder) {
    rig_->Scalar(QStringLiteral("INSERT INTO wordstudy.learner (class_id, uid, name) VALUES (1, 'u10', '学生10'), (1, 'u2', '学生2')"));
    ClassReportReader reader(teacher_, QStringLiteral("三年二班"));
    QString error;
    const auto report = reader.Read(&error);
    ASSERT_TRUE(report) << error.toStdString();
    QStringList names;
    for (const ClassLearnerRow& row : report->learners) names << row.learner;
    // 学生2 must stand directly before 学生10, which a plain text comparison would put first. Were
    // both names absent, 0 would be compared with -1 and fail.
    EXPECT_EQ(names.indexOf(QStringLiteral("学生2")) + 1, names.indexOf(QStringLiteral("学生10")))
        << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(names.size(), 4);
}

TEST_F(ClassReportRead, ALearnersOwnReportShowsWhatTheServerHas) {
    ClassReportReader reader(teacher_, QStringLiteral("三年二班"));
    QString error;
    const auto answers = reader.LearnerAnswers(QStringLiteral("name:小明"), &error);
    ASSERT_TRUE(answers) << error.toStdString();
    // All of r1, r2 and r3 come, 2 + 4 + 3, not only the latest rounds.
    EXPECT_EQ(answers->size(), 9u);
    QTemporaryDir dir;
    ProgressStore store(dir.filePath(QStringLiteral("copy.sqlite")));
    ASSERT_TRUE(store.Open());
    // Copied into a fresh store, the answers go through the local report, which must reach the
    // same figures as the class report.
    ASSERT_TRUE(CopyToStore(*answers, store));
    const std::vector<UnitProgress> units = store.report().Units();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].latestTest, 0.75);
    EXPECT_EQ(units[0].bestTest, 0.75);
    EXPECT_NEAR(*units[1].latestDictation, 1.0 / 3, 1e-9);
}

// A refused read gives no report and an error text, so it cannot pass for a class without answers.
TEST_F(ClassReportRead, TheComputersRoleCannotReadTheReport) {
    QSqlDatabase computer = rig_->Connect(QStringLiteral("ws_c2"));
    ClassReportReader reader(computer, QStringLiteral("三年二班"));
    QString error;
    EXPECT_FALSE(reader.Read(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ClassReportRead, TheCsvKeepsAChildsNameAsText) {
    ClassReportReader reader(teacher_, QStringLiteral("三年二班"));
    QString error;
    const auto report = reader.Read(&error);
    ASSERT_TRUE(report) << error.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("class.csv"));
    ASSERT_TRUE(WriteClassReportCsv(path, *report));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("\"学生\",\"第1册 第1单元 单元测试\",\"第1册 第1单元 听写\","
                                       "\"第1册 第2单元 单元测试\",\"第1册 第2单元 听写\""));
    // The leading apostrophe keeps a spreadsheet from taking the name as a formula, and inner
    // quotes are doubled as CSV asks. Kinds of work not done stay blank, not 0%.
    EXPECT_EQ(lines[1], QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\",\"\",\"\",\"\",\"50%\""));
    EXPECT_EQ(lines[2], QStringLiteral("\"小明\",\"75%\",\"\",\"\",\"33%\""));
}

}  // namespace
}  // namespace ws
