// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/classreportwindow.h"

#include "controls/colours.h"
#include "controls/designfont.h"
#include "report/reportwidgets.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace ws {

namespace {

// Shows a class report in two tables and writes the same report to a file on request. The
// constructor fills the tables once from the window's own copy, so they show the report as it was
// handed in. The screen and the PDF take unit headings and cells from the same helpers, which
// keeps the two alike. Row r of the class table is learner r of the report, and that is how an
// activated row finds its learner. The print and export buttons ask for a path, stop if it is
// empty, and report a failed write through `tell` when it is set.
QStringList UnitColumns(const ClassReport& report) {
    QStringList columns;
    for (const ClassUnit& unit : report.units) columns << UnitTitle(unit);
    return columns;
}

// A learner with no entry for the unit gets an empty cell. Looking up with find() leaves the const
// row as it is, where operator[] would have to insert an entry.
QString Cell(const ClassLearnerRow& row, const ClassUnit& unit) {
    const auto it = row.cells.find(unit);
    return it == row.cells.end() ? QString() : CellText(it->second);
}

}  // namespace

ClassReportWindow::ClassReportWindow(ClassReport report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)) {
    setObjectName("ClassReportWindow");
    setWindowTitle(QStringLiteral("班级成绩 - %1").arg(report_.className));
    SetBackColor(this, colours::kBack);
    resize(900, 640);
    setFont(DesignFont(QStringLiteral("宋体"), 11));
    auto* layout = new QVBoxLayout(this);

    // Reads report_, not the parameter `report`, which was moved from in the initialiser list.
    tblClass = MakeReportTable(this, "tblClass", QStringLiteral("全班成绩"), UnitColumns(report_));
    // The rows must exist before the items and header labels below are set: QTableWidget ignores
    // an item put outside its row and column counts.
    tblClass->setRowCount(static_cast<int>(report_.learners.size()));
    QStringList names;
    for (int r = 0; r < tblClass->rowCount(); ++r) {
        const ClassLearnerRow& row = report_.learners[size_t(r)];
        names << row.learner;
        for (int c = 0; c < int(report_.units.size()); ++c)
            tblClass->setItem(r, c, new QTableWidgetItem(Cell(row, report_.units[size_t(c)])));
    }
    tblClass->setVerticalHeaderLabels(names);
    // Columns take the width of their contents, so a class with many units scrolls sideways
    // instead of squeezing its results. The missed words below have four fixed columns and stretch
    // to fill the width.
    tblClass->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The stretch factors 3 here and 2 for tblMissed share spare height: of 500 spare pixels the
    // class table gets about 300.
    layout->addWidget(tblClass, 3);

    auto* missedTitle = new QLabel(QStringLiteral("全班最常错的单词"), this);
    missedTitle->setObjectName("lblMissed");
    layout->addWidget(missedTitle);
    tblMissed = MakeReportTable(this, "tblMissed", QStringLiteral("全班最常错的单词"),
                          {QStringLiteral("单词"), QStringLiteral("中文"), QStringLiteral("错的次数"),
                           QStringLiteral("错过的学生")});
    tblMissed->verticalHeader()->hide();
    tblMissed->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tblMissed->setRowCount(static_cast<int>(report_.missed.size()));
    for (int r = 0; r < tblMissed->rowCount(); ++r) {
        const MissedWord& w = report_.missed[size_t(r)];
        const QStringList cells{w.english, w.chinese, QString::number(w.misses),
                                QString::number(w.learners)};
        for (int c = 0; c < cells.size(); ++c) tblMissed->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    layout->addWidget(tblMissed, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdPrint = new QPushButton(QStringLiteral("打印"), this);
    cmdPrint->setObjectName("cmdPrint");
    cmdExport = new QPushButton(QStringLiteral("导出"), this);
    cmdExport->setObjectName("cmdExport");
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName("cmdClose");
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them. Enter is needed here to open a learner's row.
    for (QPushButton* b : {cmdPrint, cmdExport, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmdPrint, &QPushButton::clicked, this, &ClassReportWindow::cmdPrint_Click);
    connect(cmdExport, &QPushButton::clicked, this, &ClassReportWindow::cmdExport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // A double-click or Enter on a cell, as item views activate.
    connect(tblClass, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { OpenRow(index.row()); });
    // The learner's name stands in the vertical header, which is no cell and so never raises the
    // table's activated signal. The section number it sends is the row.
    connect(tblClass->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &ClassReportWindow::OpenRow);
}

// Does nothing for a row outside the report or while no openLearner is set, so it can be called
// with any number.
void ClassReportWindow::OpenRow(int row) {
    if (row < 0 || row >= int(report_.learners.size()) || !openLearner) return;
    openLearner(report_.learners[size_t(row)]);
}

// A chooseSavePath set by the owner takes the place of the save dialog. Both callers treat an
// empty path as cancelled.
QString ClassReportWindow::AskPath(const QString& name, const QString& filter) {
    if (chooseSavePath) return chooseSavePath(name, filter);
    return AskSavePath(this, name, filter);
}

void ClassReportWindow::cmdPrint_Click() {
    const QString path = AskPath(QStringLiteral("班级成绩.pdf"), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    if (!WriteClassReportPdf(path, report_) && tell)
        tell(QStringLiteral("无法保存 %1").arg(QDir::toNativeSeparators(path)));
}

void ClassReportWindow::cmdExport_Click() {
    const QString path = AskPath(QStringLiteral("班级成绩.csv"), QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) return;
    if (!WriteClassReportCsv(path, report_) && tell)
        tell(QStringLiteral("无法保存 %1").arg(QDir::toNativeSeparators(path)));
}

// Builds the whole report as one HTML text and leaves layout and page breaks to QTextDocument.
// Learner names, cells and words are escaped, so a < or & in them prints as written and doesn't
// break the table.
bool WriteClassReportPdf(const QString& path, const ClassReport& report) {
    QString html = QStringLiteral("<h2>班级成绩 - %1</h2><table border=1 cellspacing=0 cellpadding=3>"
                                  "<tr><th>学生</th>")
                       .arg(report.className.toHtmlEscaped());
    for (const QString& c : UnitColumns(report)) html += QStringLiteral("<th>%1</th>").arg(c);
    html += QStringLiteral("</tr>");
    for (const ClassLearnerRow& row : report.learners) {
        html += QStringLiteral("<tr><td>%1</td>").arg(row.learner.toHtmlEscaped());
        for (const auto& unit : report.units)
            html += QStringLiteral("<td>%1</td>").arg(Cell(row, unit).toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><h3>全班最常错的单词</h3><table border=1 cellspacing=0 cellpadding=3>"
                           "<tr><th>单词</th><th>中文</th><th>错的次数</th><th>错过的学生</th></tr>");
    for (const MissedWord& w : report.missed)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                    .arg(w.english.toHtmlEscaped(), w.chinese.toHtmlEscaped())
                    .arg(w.misses)
                    .arg(w.learners);
    html += QStringLiteral("</table>");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&printer);
    // QTextDocument::print returns nothing, so success is read from the printer's state together
    // with a file at `path` that has something in it.
    return printer.printerState() != QPrinter::Error && QFileInfo(path).size() > 0;
}

}  // namespace ws
