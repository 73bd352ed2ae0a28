// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportexport.h"

#include "controls/designfont.h"
#include "files/csvfile.h"
#include "report/reportfigures.h"
#include "report/scorechart.h"
#include "review/localdays.h"

#include <QFile>

#include <algorithm>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace ws {

namespace {

}  // namespace

// Turns a finished ReportContent into pages, and answer records into CSV. WriteReportPdf only sets
// up a PDF printer and hands over to PrintReport, so file and paper share one layout. PrintReport
// works down the page with a running height and breaks to a new page before a block that would not
// fit. ExportAnswersCsv opens a store of its own, keeps one learner's rows and passes them to
// WriteAnswersCsv. The writers report failure by returning false.
QString NothingToPractiseText(int dueElsewhere) {
    // Beside a review count above nought, "nothing to practise" would contradict it.
    if (dueElsewhere > 0)
        return QStringLiteral("这个单元的单词都记住了，今日复习还有 %1 个别的单元的单词").arg(dueElsewhere);
    return QStringLiteral("没有需要多练习的单词");
}

QString ReportHeading(const ReportContent& content) {
    const QDateTime printed = content.printed.isValid() ? content.printed : QDateTime::currentDateTimeUtc();
    QStringList parts;
    if (!content.learner.isEmpty()) parts << QStringLiteral("学生：%1").arg(content.learner);
    if (!content.packName.isEmpty()) parts << QStringLiteral("词库：%1").arg(content.packName);
    // The date is the local one: 20:00 UTC on the 1st prints as the 2nd where clocks are eight
    // hours ahead.
    parts << QStringLiteral("打印日期：%1").arg(printed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
    return parts.join(QStringLiteral("    "));
}

bool WriteReportPdf(const QString& path, const ReportContent& content) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Margins of 15 mm leave 180 by 267 mm of the A4 sheet to draw on.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    return PrintReport(printer, content);
}

// The caller sets the page layout and the output beforehand; this reads the size from the printer,
// so all positions below are in that printer's pixels.
bool PrintReport(QPrinter& printer, const ReportContent& content) {
    printer.setDocName(QStringLiteral("成绩汇报"));
    QPainter p;
    if (!p.begin(&printer)) return false;
    // The painter's origin is the paint rectangle's corner.
    const QRectF page(QPointF(), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const QFont body = DesignFont(QStringLiteral("宋体"), 10.5);
    QFont title = body;
    title.setPointSizeF(18);
    title.setBold(true);
    // The top of the next block. Each block adds its own height after it is drawn.
    qreal y = 0;
    // Call this before drawing at y, with the full height of the block. On a page 1000 high, a
    // block of 100 at y 950 moves to the top of a new page, while one of 50 still fits.
    auto newPageIfNeeded = [&](qreal need) {
        if (y + need <= page.height()) return;
        printer.newPage();
        y = 0;
    };

    p.setFont(title);
    // Metrics are taken for the printer, as its resolution is far from the screen's and screen
    // sizes would not match the drawn text.
    const qreal titleH = QFontMetricsF(title, &printer).height();
    p.drawText(QRectF(0, y, page.width(), titleH), Qt::AlignLeft, QStringLiteral("成绩汇报"));
    y += titleH * 1.2;
    p.setFont(body);
    const QFontMetricsF fm(body, &printer);
    const qreal line = fm.height() * 1.4;
    p.drawText(QRectF(0, y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter, ReportHeading(content));
    y += line * 1.5;
    // Without units the paper carries just the heading and this one sentence.
    if (content.units.empty()) {
        p.drawText(QPointF(0, y + fm.ascent()), QStringLiteral("还没有成绩记录。"));
        return p.end();
    }

    const QStringList columns = UnitColumns();
    // Shares of the page width, adding up to 1. They go by the same index as UnitColumns and
    // UnitCells, so a column added there needs a width here.
    const qreal widths[] = {0.18, 0.13, 0.13, 0.13, 0.18, 0.25};
    // Each cell keeps a gap to the next; a header too wide for its column is set smaller
    // rather than running into its neighbour.
    const qreal gap = fm.horizontalAdvance(QStringLiteral("  "));
    QFont header = body;
    header.setBold(true);
    // One header font serves all columns: it shrinks in half points from 10.5 until the tightest
    // title fits, and stops at 6.
    for (int i = 0; i < columns.size(); ++i) {
        const qreal room = widths[i] * page.width() - gap;
        while (header.pointSizeF() > 6 &&
               QFontMetricsF(header, &printer).horizontalAdvance(columns[i]) > room)
            header.setPointSizeF(header.pointSizeF() - 0.5);
    }
    // A long unit name (an own pack's "三年级一班 · 第1册 第2单元") wraps within its column, so
    // two units never print as the same cut row.
    auto row = [&](const QStringList& cells, bool isHeader) {
        const QFont f = isHeader ? header : body;
        const QFontMetricsF cellMetrics(f, &printer);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        qreal height = line;
        // The tallest cell sets the row's height, with the same padding a single line gets. For a
        // text height of 20, line is 28, so a cell wrapped to 40 gives a row of 48.
        for (int i = 0; i < cells.size(); ++i) {
            const QRectF room(0, 0, widths[i] * page.width() - gap, page.height());
            height = std::max(height, cellMetrics.boundingRect(room, flags, cells[i]).height() +
                                          line - cellMetrics.height());
        }
        // The height is measured first, so the break falls between rows and not inside one.
        newPageIfNeeded(height);
        p.setFont(f);
        qreal x = 0;
        for (int i = 0; i < cells.size(); ++i) {
            const qreal w = widths[i] * page.width();
            p.drawText(QRectF(x, y, w - gap, height), flags, cells[i]);
            x += w;
        }
        y += height;
        // A pen of width 0 draws a line one pixel wide at any resolution. Pen and font are put
        // back afterwards, because the text that follows relies on them.
        p.setPen(QPen(QColor(160, 160, 160), 0));
        p.drawLine(QPointF(0, y), QPointF(page.width(), y));
        p.setPen(Qt::black);
        p.setFont(body);
    };
    row(columns, true);
    for (const UnitProgress& u : content.units) row(UnitCells(u), false);
    y += line;

    // With chosen at -1, or beyond the table, the report ends after the unit table.
    if (content.chosen >= 0 && content.chosen < static_cast<int>(content.units.size())) {
        const UnitProgress& u = content.units[static_cast<size_t>(content.chosen)];
        const qreal chartH = page.width() * 0.5;
        newPageIfNeeded(line + chartH);
        p.setFont(title);
        p.drawText(QPointF(0, y + fm.ascent()), UnitLabel(u));
        p.setFont(body);
        y += line * 1.5;
        PaintScoreChart(p, QRectF(0, y, page.width(), chartH), content.history);
        y += chartH + line;
        // Room for the heading and one line below it, so the heading is not the last thing on a
        // page.
        newPageIfNeeded(line * 2);
        QFont bold = body;
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(QPointF(0, y + fm.ascent()), QStringLiteral("需要多练习的单词"));
        p.setFont(body);
        y += line;
        if (content.practise.empty()) {
            p.drawText(QPointF(0, y + fm.ascent()), NothingToPractiseText(content.dueElsewhere));
            y += line;
        }
        // A long phrase or meaning wraps within its column, never over the next one.
        const qreal starts[] = {0, page.width() * 0.35, page.width() * 0.75, page.width()};
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        for (const PractiseRow& row : content.practise) {
            const QString cells[] = {row.word.english, row.word.chinese, PractiseNote(row)};
            qreal height = line;
            // The fourth entry of starts is the page's right edge, so starts[i + 1] bounds the
            // last column too.
            for (int i = 0; i < 3; ++i) {
                const QRectF room(starts[i], 0, starts[i + 1] - starts[i] - gap, page.height());
                height = std::max(height, fm.boundingRect(room, flags, cells[i]).height() +
                                              line - fm.height());
            }
            newPageIfNeeded(height);
            for (int i = 0; i < 3; ++i)
                p.drawText(QRectF(starts[i], y, starts[i + 1] - starts[i] - gap, height), flags,
                           cells[i]);
            y += height;
        }
        if (!content.recognised.isEmpty()) {
            const QRectF room(0, 0, page.width(), page.height());
            const qreal height = fm.boundingRect(room, flags, content.recognised).height();
            // The extra line covers the half line of space set above the text.
            newPageIfNeeded(height + line);
            y += line * 0.5;
            p.drawText(QRectF(0, y, page.width(), height), flags, content.recognised);
            y += height;
        }
    }
    // Pages may fail to reach the printer or file at the very end, so the result of end() is the
    // answer.
    return p.end();
}

// The whole text is built in memory and written in one go at the end. The cells below must keep
// the order of the eleven titles in the first line.
bool WriteAnswersCsv(const QString& path, const std::vector<AnswerRow>& answers,
                     std::atomic<int>* percent) {
    QString text = QStringLiteral("时间,册,单元,部分,单词,中文,活动,结果,剩余秒数,熟悉,词库\r\n");
    // One look at the time-zone rules per quarter hour, not one per row.
    LocalDays clock;
    // Progress is stored about a hundred times, not once per row: 250 answers give a step of 2,
    // and row 200 stores 80. Fewer than 100 answers give a step of 1. With no answers the loop
    // does not run, so nothing is divided by nought.
    const size_t step = std::max<size_t>(1, answers.size() / 100);
    for (size_t i = 0; i < answers.size(); ++i) {
        if (percent && i % step == 0) percent->store(static_cast<int>(i * 100 / answers.size()));
        const AnswerRow& r = answers[i];
        const Answer& a = r.answer;
        // An absent time left gives an empty cell, not 0. The familiar mark is filled for games
        // only, and an empty pack name is written as the sample pack.
        QStringList cells{clock.LocalText(r.time.toMSecsSinceEpoch()),
                          QString::number(r.book),
                          QString::number(r.unit),
                          QString::number(a.section),
                          a.english,
                          a.chinese,
                          ActivityName(r.activity),
                          OutcomeName(a.outcome),
                          a.secondsLeft ? QString::number(*a.secondsLeft) : QString(),
                          r.activity == Activity::Game ? (a.familiar ? QStringLiteral("是")
                                                                     : QStringLiteral("否"))
                                                       : QString(),
                          r.pack.isEmpty() ? QStringLiteral("示例词库") : r.pack};
        // Each cell is treated before the join, so the commas and line ends added afterwards
        // remain the separators.
        for (QString& c : cells) c = files::SpreadsheetField(c);
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    if (!files::WriteCsvFile(path, text)) return false;
    // The loop stores 99 at most; 100 comes only once the file is written, and a failed write
    // never shows it.
    if (percent) percent->store(100);
    return true;
}

bool ExportAnswersCsv(const QString& storePath, qint64 learner, const QString& csvPath,
                      std::atomic<int>* percent) {
    // The store is opened here from its path, so the connection belongs to the thread that runs
    // this.
    ProgressStore store(storePath);
    if (!store.OpenReadOnly()) return false;
    std::vector<AnswerRow> rows = store.log().Answers();
    const qint64 whose = learner > 0 ? learner : store.learners().First();
    // Other learners' rows go before the writing starts, so the percentage counts this learner's
    // rows alone. It does not move while the log is being read.
    std::erase_if(rows, [whose](const AnswerRow& r) { return r.learner != whose; });
    return WriteAnswersCsv(csvPath, rows, percent);
}

}  // namespace ws
