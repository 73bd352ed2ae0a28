// SPDX-License-Identifier: GPL-3.0-or-later
// The score report over a fixture store: the unit table's figures, the words to practise,
// the PDF (checked with pdfinfo) and the CSV.
#include "report/scorereport.h"

#include "pdftools.h"

#include "report/duechart.h"
#include "report/reportfigures.h"
#include "report/scorechart.h"
#include "review/reviewplan.h"
#include "text/wordkey.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

Answer At(const QString& english, Outcome outcome, int day) {
    Answer a;
    a.time = QDateTime(QDate(2026, 11, 1), QTime(9, 0), Qt::UTC).addDays(day);
    a.section = 1;
    a.english = english;
    a.chinese = QStringLiteral("义") + english;
    a.outcome = outcome;
    return a;
}

class ScoreReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open());
        // Unit 1/2: tests at 2/4 then 3/4 then 1/4 (latest 25 %, best 75 %), a dictation
        // 1 of 2 at the first try, a game round with two of four words solved alone.
        Round(Activity::UnitTest, 2, 0, {{"cat", Outcome::Right}, {"dog", Outcome::Wrong},
                                         {"pig", Outcome::Right}, {"cow", Outcome::NotKnown}});
        Round(Activity::UnitTest, 2, 1, {{"cat", Outcome::Right}, {"dog", Outcome::Right},
                                         {"pig", Outcome::Right}, {"cow", Outcome::NotKnown}});
        Round(Activity::Dictation, 2, 2, {{"cat", Outcome::RightFirst}, {"pig", Outcome::Missed}});
        Round(Activity::Game, 2, 3, {{"cat", Outcome::Solved}, {"dog", Outcome::SolvedWithHint},
                                     {"cow", Outcome::Solved}}, 4);
        Round(Activity::Game, 2, 4, {{"cat", Outcome::Solved}}, 4);
        Round(Activity::UnitTest, 2, 5, {{"cat", Outcome::Right}, {"dog", Outcome::Wrong},
                                         {"pig", Outcome::Wrong}, {"cow", Outcome::Wrong}});
        // Unit 1/3: one dictation only.
        Round(Activity::Dictation, 3, 1, {{"ice cream", Outcome::RightSecond}});
    }
    // 打印 clicked, the preview printing to `pdf` on A4: what the report then said.
    struct Printed {
        int previews = 0;
        QStringList told, informed;
    };
    static Printed ClickPrint(ScoreReport& report, const QString& pdf) {
        Printed p;
        report.preview = [&p, pdf](QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
            ++p.previews;
            EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            paint(&printer);
            return true;
        };
        report.tell = [&p](const QString& t) { p.told << t; };
        report.inform = [&p](const QString& t) { p.informed << t; };
        QTest::mouseClick(report.cmdPrint, Qt::LeftButton);
        report.preview = {};
        report.tell = {};
        report.inform = {};
        return p;
    }
    void Round(Activity activity, int unit, int day,
               std::vector<std::pair<const char*, Outcome>> answers, int words = 4) {
        ProgressRound round{{activity, 1, unit, words}, {}};
        int minute = 0;
        for (const auto& [english, outcome] : answers) {
            Answer a = At(english, outcome, day);
            a.time = a.time.addSecs(60 * minute++);
            a.familiar = outcome == Outcome::Solved;
            ASSERT_TRUE(store.log().Record(round, a));
        }
    }

    QTemporaryDir tmp;
    ProgressStore store{tmp.path() + "/progress.sqlite"};
};

TEST_F(ScoreReportTest, FiguresOfTheFixtureStore) {
    const auto units = store.report().Units();
    ASSERT_EQ(units.size(), 2u);
    const UnitProgress& u = units[0];
    EXPECT_EQ(u.unit, 2);
    EXPECT_DOUBLE_EQ(*u.latestTest, 0.25);
    EXPECT_DOUBLE_EQ(*u.bestTest, 0.75);
    EXPECT_DOUBLE_EQ(*u.latestDictation, 0.5);
    EXPECT_EQ(u.familiarWords, 2);  // cat and cow, over both game rounds
    EXPECT_EQ(u.gameWords, 4);
    EXPECT_EQ(u.lastStudied, At("", Outcome::Right, 5).time.addSecs(180));
    // Its dictation answered 2 of the unit's 4 words: the share says so.
    EXPECT_EQ(UnitCells(u), (QStringList{QStringLiteral("第1册 第2单元"), "25%", "75%",
                                         QStringLiteral("50%（2 / 4 个单词）"), "2 / 4",
                                         LocalTimeText(u.lastStudied)}));
    EXPECT_FALSE(units[1].latestTest.has_value());
    EXPECT_EQ(UnitCells(units[1])[1], QStringLiteral("—"));
    EXPECT_EQ(UnitCells(units[1])[4], QStringLiteral("—"));

    // Latest answer per word in any activity: dog, pig and cow were last wrong; cat right.
    const auto words = store.report().WordsToPractise(1, 2);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].english, "cow");
    EXPECT_EQ(words[0].chinese, QStringLiteral("义cow"));
    EXPECT_EQ(words[1].english, "dog");
    EXPECT_EQ(words[2].english, "pig");

    const auto history = store.report().History(1, 2);
    ASSERT_EQ(history.size(), 4u);  // three tests and a dictation, the game not charted
    EXPECT_EQ(history[2].activity, Activity::Dictation);
}

TEST_F(ScoreReportTest, TheWindowShowsTheUnitsTheChartAndTheWordsToPractise) {
    ScoreReport report{ReportBuilder(&store)};
    report.show();
    EXPECT_EQ(report.windowTitle(), QStringLiteral("成绩汇报"));
    EXPECT_FALSE(report.lblEmpty->isVisible());
    EXPECT_EQ(report.tblUnits->rowCount(), 2);
    EXPECT_EQ(report.tblUnits->item(0, 1)->text(), "25%");
    // The unit studied last is chosen first: unit 2 (day 5).
    EXPECT_EQ(report.tblUnits->currentRow(), 0);
    EXPECT_EQ(report.tblPractise->rowCount(), 3);
    EXPECT_EQ(report.chtScores->points().size(), 4u);
    EXPECT_FALSE(report.lblNoPractise->isVisible());
    report.tblUnits->setCurrentCell(1, 0);
    EXPECT_EQ(report.chtScores->points().size(), 1u);
    EXPECT_EQ(report.tblPractise->rowCount(), 0);
    // Nothing to practise is said, not left as an empty list.
    EXPECT_FALSE(report.tblPractise->isVisible());
    EXPECT_TRUE(report.lblNoPractise->isVisible());
    EXPECT_EQ(report.lblNoPractise->text(), QStringLiteral("没有需要多练习的单词"));
}

// Tab leaves the tables (the arrows move in them), so every button is reached; each table has
// a name for a screen reader.
TEST_F(ScoreReportTest, TabReachesEveryButtonPastTheTables) {
    ScoreReport report{ReportBuilder(&store)};
    report.show();
    report.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    report.tblUnits->setFocus();
    QStringList reached;
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
        if (QApplication::focusWidget() == report.tblUnits) break;
    }
    for (const char* button : {"cmdPrint", "cmdExport", "cmdClose"})
        EXPECT_TRUE(reached.contains(button)) << button << ": " << reached.join(' ').toStdString();
    EXPECT_EQ(reached.last(), "tblUnits") << "round to the start: " << reached.join(' ').toStdString();
    EXPECT_EQ(report.tblUnits->accessibleName(), QStringLiteral("各单元的成绩"));
    EXPECT_EQ(report.tblPractise->accessibleName(), QStringLiteral("需要多练习的单词"));
}

// The learner's review beside the units: today's and this week's counts, the chart of the
// next 14 days, the words to practise the likeliest forgotten first, and the way to the review.
TEST_F(ScoreReportTest, TheReviewFiguresAndTheWayToTheReview) {
    LocalDays days(QTimeZone("Asia/Shanghai"));
    const std::vector<LearnerWord> words = LearnerWords(store.review().LearnerHistory(0), days);
    ASSERT_EQ(words.size(), 5u);
    const ReviewPlan plan(words, QDate(2026, 11, 8));
    ScoreReport report{ReportBuilder(&store, 0, &plan)};
    bool reviewAsked = false;
    report.onReview = [&] { reviewAsked = true; };
    report.show();
    ASSERT_TRUE(report.lblReview->isVisible());
    EXPECT_TRUE(report.lblReview->text().startsWith(
        QStringLiteral("今日复习：今天 %1 个单词，本周 %2 个。").arg(plan.DueCount()).arg(plan.DueWithin(7))))
        << report.lblReview->text().toStdString();
    EXPECT_GT(plan.DueCount(), 0);
    int charted = 0;
    for (int n : report.chtDue->counts()) charted += n;
    EXPECT_EQ(charted, plan.DueWithin(14));
    EXPECT_EQ(report.chtDue->counts()[0], plan.DueCount());

    // Unit 2's three words last answered wrong and those whose spelling is due, the
    // likeliest forgotten spelling first, the words never spelt last.
    QHash<QString, double> chance;
    for (const ReviewPlan::Entry& e : plan.Weakest(100)) chance.insert(WordKey(e.word->english), e.retrievability);
    QStringList due;
    for (const ReviewPlan::Entry& e : plan.Due(100))
        if (e.place->unit == 2) due << e.word->english;
    ASSERT_FALSE(due.isEmpty());
    QStringList listed;
    for (int row = 0; row < report.tblPractise->rowCount(); ++row) {
        const QString english = report.tblPractise->item(row, 0)->text();
        listed << english;
        if (row > 0)
            EXPECT_LE(chance.value(WordKey(report.tblPractise->item(row - 1, 0)->text()), 2.0),
                      chance.value(WordKey(english), 2.0));
        if (report.tblPractise->item(row, 2)->text() == QStringLiteral("今天该复习"))
            EXPECT_TRUE(due.contains(english)) << english.toStdString();
    }
    for (const QString& w : due) EXPECT_TRUE(listed.contains(w)) << w.toStdString();
    for (const char* miss : {"cow", "dog", "pig"}) EXPECT_TRUE(listed.contains(miss)) << miss;
    EXPECT_EQ(listed.removeDuplicates(), 0);

    ASSERT_TRUE(report.cmdReview->isEnabled());
    QTest::mouseClick(report.cmdReview, Qt::LeftButton);
    EXPECT_TRUE(reviewAsked);
    EXPECT_FALSE(report.isVisible());
}

// Both memories in the report: a unit whose words are all right says so without denying the
// review's due count, and a meaning recognised but never spelt is named as such.
TEST_F(ScoreReportTest, TheWordsRecognisedButNotYetSpeltAndNoNothingBesideADueCount) {
    Round(Activity::UnitTest, 3, 6, {{"hat", Outcome::Right}, {"ice cream", Outcome::Right}});
    LocalDays days(QTimeZone("Asia/Shanghai"));
    const std::vector<LearnerWord> words = LearnerWords(store.review().LearnerHistory(0), days);
    const ReviewPlan plan(words, QDate(2026, 11, 8));
    ASSERT_GT(plan.DueCount(), 0);
    ScoreReport report{ReportBuilder(&store, 0, &plan)};
    report.show();
    int unit3 = -1;
    for (int row = 0; row < report.tblUnits->rowCount(); ++row)
        if (report.tblUnits->item(row, 0)->text() == QStringLiteral("第1册 第3单元")) unit3 = row;
    ASSERT_GE(unit3, 0);
    report.tblUnits->setCurrentCell(unit3, 0);
    ASSERT_TRUE(report.lblRecognised->isVisible());
    EXPECT_EQ(report.lblRecognised->text(), QStringLiteral("认识但还不会写：hat、ice cream"));  // ice cream's spelling is due
    if (report.lblNoPractise->isVisible())
        EXPECT_FALSE(report.lblNoPractise->text().contains(QStringLiteral("没有")))
            << report.lblNoPractise->text().toStdString();
    else
        EXPECT_GT(report.tblPractise->rowCount(), 0);
}

// The CSV is written on a thread of its own: the window goes on drawing, shows how far the
// export is, and cannot be closed under it.
TEST_F(ScoreReportTest, TheExportRunsBesideTheWindowWithItsProgress) {
    const QString csv = tmp.path() + "/records.csv";
    ScoreReport report{ReportBuilder(&store)};
    report.show();
    report.chooseSavePath = [&](const QString&, const QString&) { return csv; };
    bool barShown = false, closeLocked = false, stayedOpen = false;
    QTimer::singleShot(0, &report, [&] {
        barShown = report.barExport->isVisible();
        closeLocked = !report.cmdClose->isEnabled();
        report.reject();  // Escape
        stayedOpen = report.isVisible();
    });
    // "已保存到 …" is a message box: its own event loop runs while the child reads it.
    QStringList informed;
    report.inform = [&](const QString& text) {
        informed << text;
        QTest::qWait(100);
    };
    QTest::mouseClick(report.cmdExport, Qt::LeftButton);
    EXPECT_EQ(informed, QStringList{QStringLiteral("已保存到 ") + QDir::toNativeSeparators(csv)});
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(closeLocked);
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(report.barExport->isVisible());
    EXPECT_TRUE(report.cmdClose->isEnabled());
    EXPECT_GT(QFile(csv).size(), 100);
}

// "打印" goes through the print dialog with its preview; printed to a file, the report is an
// A4 PDF that names the learner, the pack and the day, and the program says where it went.
TEST_F(ScoreReportTest, PrintToAFileMakesAnA4PdfAndSaysWhere) {
    const QString pdf = tmp.path() + "/report.pdf";
    ScoreReport report{ReportBuilder(&store)};
    report.SetPackName(QStringLiteral("三年级一班"));
    const Printed printed = ClickPrint(report, pdf);
    EXPECT_EQ(printed.previews, 1);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(printed.told.isEmpty());
    EXPECT_EQ(printed.informed, QStringList{QStringLiteral("已保存到 ") + QDir::toNativeSeparators(pdf)});
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() ||
        QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdfinfo, pdftotext (poppler-utils) not installed";
    const QString info = Tool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+[1-9]"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    const QString text = Tool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("学生：") + ProgressStore::FirstLearnerName() +
                                                 QStringLiteral("\\s+词库：三年级一班"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("打印日期：") +
                              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
        << text.toStdString();
    // The headers stand apart: each is a word of its own on the page.
    const QString headerLine = text.split('\n').filter(QStringLiteral("最近一次测试")).value(0);
    const QStringList words = headerLine.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    EXPECT_EQ(words, UnitColumns()) << headerLine.toStdString();
}

TEST_F(ScoreReportTest, APrintThatCannotBeWrittenSaysSoAndNothingElse) {
    ScoreReport report{ReportBuilder(&store)};
    const Printed printed = ClickPrint(report, tmp.path() + "/no such folder/report.pdf");
    ASSERT_EQ(printed.told.size(), 1);
    EXPECT_TRUE(printed.told[0].startsWith(QStringLiteral("无法保存 "))) << printed.told[0].toStdString();
    EXPECT_TRUE(printed.informed.isEmpty());
}

// Without a stand-in, "打印" opens Qt's preview (its print button is the print dialog).
TEST_F(ScoreReportTest, PrintOpensThePreview) {
    ScoreReport report{ReportBuilder(&store)};
    QString opened;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w)) {
            opened = d->windowTitle();
            d->reject();
        } else if (w) {
            w->close();
        }
    });
    QStringList informed;
    report.inform = [&](const QString& t) { informed << t; };
    QTest::mouseClick(report.cmdPrint, Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("打印预览"));
    EXPECT_TRUE(informed.isEmpty());  // cancelled: nothing printed, nothing said
}

TEST_F(ScoreReportTest, ExportWritesTheAnswersAsCsvWithTheChineseIntact) {
    const QString csv = tmp.path() + "/records.csv";
    ScoreReport report{ReportBuilder(&store)};
    report.chooseSavePath = [&](const QString&, const QString&) { return csv; };
    QStringList informed;
    report.inform = [&](const QString& t) { informed << t; };
    QTest::mouseClick(report.cmdExport, Qt::LeftButton);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 19);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("时间,册,单元,部分,单词,中文,活动,结果")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"cat\",\"义cat\",\"单元测试\",\"答对\"")))
        << lines[1].toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("\"ice cream\",\"义ice cream\",\"单词听写\",\"第二次写对\"")).size(), 1);
    EXPECT_EQ(informed, QStringList{QStringLiteral("已保存到 ") + QDir::toNativeSeparators(csv)});
}

// A word or pack name that a spreadsheet would run as a formula comes out as text.
TEST_F(ScoreReportTest, ExportKeepsAFormulaLikeWordAsText) {
    Round(Activity::Dictation, 4, 1, {{"=HYPERLINK(\"x\")", Outcome::RightFirst}});
    const QString csv = tmp.path() + "/records.csv";
    ScoreReport report{ReportBuilder(&store)};
    report.chooseSavePath = [&](const QString&, const QString&) { return csv; };
    report.inform = [](const QString&) {};
    QTest::mouseClick(report.cmdExport, Qt::LeftButton);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\",\"义=HYPERLINK")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(",\"=HYPERLINK"))) << text.toStdString();
}

struct DayLabelCase {
    const char* name;
    std::vector<std::pair<int, int>> points;  // day of December, local hour
    bool room;
    std::vector<std::pair<Qt::Alignment, const char*>> labels;
};

void PrintTo(const DayLabelCase& c, std::ostream* os) { *os << c.name; }

class ChartDays : public ::testing::TestWithParam<DayLabelCase> {};

TEST_P(ChartDays, EachDayIsLabelledOnce) {
    std::vector<RoundShare> points;
    for (const auto& [day, hour] : GetParam().points) {
        RoundShare s;
        s.time = QDateTime(QDate(2026, 12, day), QTime(hour, 0)).toUTC();
        points.push_back(s);
    }
    std::vector<std::pair<Qt::Alignment, QString>> got, want;
    for (const ChartDayLabel& l : ChartDayLabels(points, GetParam().room)) got.emplace_back(l.align, l.text);
    for (const auto& [align, text] : GetParam().labels) want.emplace_back(align, QString::fromUtf8(text));
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChartDays,
    ::testing::Values(
        DayLabelCase{"OnePoint", {{3, 9}}, true, {{Qt::AlignHCenter, "2026-12-03"}}},
        DayLabelCase{"ThreePointsOneDay", {{3, 9}, {3, 10}, {3, 17}}, true,
                     {{Qt::AlignHCenter, "2026-12-03"}}},
        DayLabelCase{"TwoDaysMiddleOnTheFirst", {{3, 9}, {3, 20}, {4, 8}}, true,
                     {{Qt::AlignLeft, "2026-12-03"}, {Qt::AlignRight, "2026-12-04"}}},
        DayLabelCase{"ThreeDays", {{1, 12}, {2, 12}, {9, 12}}, true,
                     {{Qt::AlignLeft, "2026-12-01"}, {Qt::AlignRight, "2026-12-09"},
                      {Qt::AlignHCenter, "2026-12-05"}}},
        DayLabelCase{"NoRoomBetween", {{1, 12}, {9, 12}}, false,
                     {{Qt::AlignLeft, "2026-12-01"}, {Qt::AlignRight, "2026-12-09"}}}),
    [](const ::testing::TestParamInfo<DayLabelCase>& info) { return std::string(info.param.name); });

TEST(ScoreReportEmpty, SaysSoInOneFriendlyLine) {
    // Also without a store this run (it could not be opened), with its own line.
    QTemporaryDir tmp;
    ProgressStore store(tmp.path() + "/progress.sqlite");
    ASSERT_TRUE(store.Open());
    for (const ProgressStore* s : std::initializer_list<const ProgressStore*>{&store, nullptr}) {
        ScoreReport report{ReportBuilder(s)};
        report.show();
        EXPECT_TRUE(report.lblEmpty->isVisible());
        EXPECT_FALSE(report.tblUnits->isVisible());
        EXPECT_FALSE(report.cmdPrint->isVisible());
        EXPECT_TRUE(report.lblEmpty->text().startsWith(s ? QStringLiteral("还没有成绩记录")
                                                         : QStringLiteral("成绩记录无法打开")));
    }
}

}  // namespace
}  // namespace ws::test
