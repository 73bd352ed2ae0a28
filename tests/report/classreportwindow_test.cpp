// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/classreportwindow.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ws {
namespace {

// Drives the class report window by mouse and keyboard and checks its tables and the files it
// saves. Both tests start from one small report of two learners and two units, in which a cell has
// both figures, one or none. The window reaches outside through callbacks that the tests replace,
// so opening a learner, picking a path and telling of a failure need no dialog.
ClassReport TwoLearners() {
    ClassReport r;
    r.className = QStringLiteral("三年二班");
    r.units = {{1, 1}, {1, 2}};
    ClassLearnerRow hong{QStringLiteral("小红"), {}};
    // Test share first, dictation share second: 0.5 and 1.0 are shown as “测试 50% / 听写 100%”, and a
    // share without a value is left out of the text.
    hong.cells[{1, 2}] = ClassCell{0.5, 1.0};
    ClassLearnerRow ming{QStringLiteral("小明"), {}};
    ming.cells[{1, 1}] = ClassCell{std::nullopt, 0.8};
    r.learners = {hong, ming};
    r.missed = {{QStringLiteral("apple"), QStringLiteral("苹果"), 5, 2}};
    return r;
}

TEST(ClassReportWindow, ShowsLearnersDownUnitsAcrossAndOpensARow) {
    ClassReportWindow window(TwoLearners());
    QStringList opened;
    window.openLearner = [&](const ClassLearnerRow& learner) { opened << learner.learner; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.tblClass->rowCount(), 2);
    ASSERT_EQ(window.tblClass->columnCount(), 2);
    EXPECT_EQ(window.tblClass->horizontalHeaderItem(1)->text(), QStringLiteral("第1册 第2单元"));
    EXPECT_EQ(window.tblClass->verticalHeaderItem(1)->text(), QStringLiteral("小明"));
    EXPECT_EQ(window.tblClass->item(0, 1)->text(), QStringLiteral("测试 50% / 听写 100%"));
    EXPECT_EQ(window.tblClass->item(1, 0)->text(), QStringLiteral("听写 80%"));
    // The report holds no cell for this learner and unit, yet the table must still have an item
    // there, with empty text.
    EXPECT_EQ(window.tblClass->item(0, 0)->text(), QString());
    EXPECT_EQ(window.tblMissed->item(0, 0)->text(), QStringLiteral("apple"));

    const QRect cell = window.tblClass->visualItemRect(window.tblClass->item(1, 1));
    // What a window system delivers: press, release, double-click, release.
    QTest::mouseClick(window.tblClass->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(window.tblClass->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(window.tblClass->viewport(), Qt::LeftButton, {}, cell.center());
    // The mouse events on row 1 may add 小明 only once; moving to row 0 makes Return add 小红, so the
    // expected list checks both count and order.
    window.tblClass->setCurrentCell(0, 0);
    QTest::keyClick(window.tblClass, Qt::Key_Return);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("小明"), QStringLiteral("小红")}));
    EXPECT_TRUE(window.isVisible());
}

TEST(ClassReportWindow, SavesPdfAndCsvWhereAsked) {
    QTemporaryDir dir;
    ClassReportWindow window(TwoLearners());
    QString told;
    window.tell = [&](const QString& text) { told = text; };
    window.chooseSavePath = [&](const QString& name, const QString&) { return dir.filePath(name); };
    QTest::mouseClick(window.cmdExport, Qt::LeftButton);
    QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    QFile csv(dir.filePath(QStringLiteral("班级成绩.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Unit 1 has no figures for this learner, so its two columns are empty quoted fields before
    // the two of unit 2.
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("\"小红\",\"\",\"\",\"50%\",\"100%\"")));
    QFile pdf(dir.filePath(QStringLiteral("班级成绩.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // An unwritable place is said, not passed over.
    window.chooseSavePath = [](const QString& name, const QString&) {
        return QStringLiteral("/nonexistent/") + name;
    };
    QTest::mouseClick(window.cmdExport, Qt::LeftButton);
    EXPECT_TRUE(told.contains(QStringLiteral("无法保存"))) << told.toStdString();
}

}  // namespace
}  // namespace ws
