// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report's layout, read back from the PDF: long texts wrap within their columns.
#include "pdftools.h"
#include "report/reportexport.h"

#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ws {
namespace {

// A teacher's long phrase among the words to practise is printed whole, each column's text
// wrapped within it: no word on the page lies over another or past the page's edge.
TEST(ReportPdf, LongWordsToPractiseWrapWithinTheirColumns) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) not installed";
    QTemporaryDir tmp;
    const QString pdf = tmp.path() + "/report.pdf";
    ReportContent content;
    content.units.push_back({});
    content.units[0].book = content.units[0].unit = 1;
    content.chosen = 0;
    const QString phrase = QStringLiteral(
        "Would you like to have a cup of hot chocolate with me in the garden this afternoon?");
    const QString meaning = QStringLiteral("今天下午你愿意和我在花园里喝一杯热巧克力吗？我们一起看看花");
    content.practise = PlainRows({{phrase, meaning, Outcome::Missed}, {"cat", QStringLiteral("猫"), Outcome::Wrong}});
    ASSERT_TRUE(WriteReportPdf(pdf, content));

    const QString plain = Tool("pdftotext", {pdf, "-"}).simplified();
    EXPECT_TRUE(plain.contains(QStringLiteral("garden this afternoon?"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("看看花"))) << plain.toStdString();
    const QString html = Tool("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression pageBox(R"re(<page width="([\d.]+)")re");
    const double pageWidth = pageBox.match(html).captured(1).toDouble();
    ASSERT_GT(pageWidth, 0) << html.toStdString();
    const QRegularExpression wordBox(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re");
    std::vector<std::pair<QRectF, QString>> words;
    for (auto it = wordBox.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        EXPECT_LE(box.right(), pageWidth) << m.captured(5).toStdString() << " leaves the page";
        for (const auto& [other, text] : words)
            EXPECT_FALSE(box.adjusted(0.5, 0.5, -0.5, -0.5).intersects(other))
                << m.captured(5).toStdString() << " lies over " << text.toStdString();
        words.emplace_back(box, m.captured(5));
    }
    EXPECT_GT(words.size(), 20u);
}

// Two units of an own pack with a long name print whole, each on its own row: wrapped within
// the unit column, never cut to the same "…".
TEST(ReportPdf, LongUnitNamesWrapAndStayApart) {
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils (scripts/deps.sh)";
    QTemporaryDir tmp;
    const QString pdf = tmp.path() + "/report.pdf";
    ReportContent content;
    const QString pack = QStringLiteral("三年级一班二〇二六年春季学期补充词库");
    for (int unit : {1, 2}) {
        UnitProgress u;
        u.book = 1;
        u.unit = unit;
        u.pack = pack;
        u.latestTest = 0.5;
        content.units.push_back(u);
    }
    ASSERT_TRUE(WriteReportPdf(pdf, content));
    const QString plain = Tool("pdftotext", {pdf, "-"}).remove(QRegularExpression("\\s"));
    for (int unit : {1, 2}) {
        const QString whole = (pack + QStringLiteral("·第1册第%1单元")).arg(unit);
        EXPECT_TRUE(plain.contains(whole)) << whole.toStdString() << " in " << plain.toStdString();
    }
    EXPECT_FALSE(plain.contains(QStringLiteral("…")));
}

}  // namespace
}  // namespace ws
