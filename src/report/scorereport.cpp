// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/scorereport.h"

#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/twips.h"
#include "platform/services.h"
#include "progress/progressstore.h"
#include "progress/reportreads.h"
#include "report/duechart.h"
#include "report/learnermanager.h"
#include "report/practisewords.h"
#include "report/reportfigures.h"
#include "report/reportwidgets.h"
#include "report/scorechart.h"

#include <QDir>
#include <QHBoxLayout>
#include <QTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QEventLoop>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <chrono>
#include <future>

namespace ws {

namespace {

// The report's tables fill their width and need no row numbers.
QTableWidget* MakeTable(QWidget* parent, const char* name, const QString& title,
                        const QStringList& columns) {
    QTableWidget* t = MakeReportTable(parent, name, title, columns);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return t;
}

// The row must exist already, so callers set the row count first. The table owns the new items and
// deletes those they replace.
void FillRow(QTableWidget* t, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

}  // namespace

// Creates each widget once, from top to bottom, and leaves it to Show to fill them and decide
// which are visible. That is why Show can run again for another learner without building anything
// anew. The dialog is the parent of the widgets and deletes them.
ScoreReport::ScoreReport(ReportBuilder builder, QWidget* parent)
    : QDialog(parent), builder_(builder) {
    setObjectName("ScoreReport");
    setWindowTitle(QStringLiteral("成绩汇报"));
    SetBackColor(this, colours::kBack);
    resize(760, 640);
    const QFont song = DesignFont(QStringLiteral("宋体"), 11);
    setFont(song);
    auto* layout = new QVBoxLayout(this);

    lblEmpty = new QLabel(QStringLiteral("还没有成绩记录：做一次单元测试、单词听写或快乐游戏，这里就会显示你的进步。"),
                          this);
    lblEmpty->setObjectName("lblEmpty");
    lblEmpty->setWordWrap(true);
    lblEmpty->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblEmpty);

    tblUnits = MakeTable(this, "tblUnits", QStringLiteral("各单元的成绩"), UnitColumns());
    // The last argument is a share of the spare height: the unit table takes 3, the review row 1,
    // the chart 4 and the practice list 2.
    layout->addWidget(tblUnits, 3);

    auto* reviewRow = new QHBoxLayout;
    lblReview = new QLabel(this);
    lblReview->setObjectName("lblReview");
    lblReview->setWordWrap(true);
    chtDue = new DueChart(this);
    cmdReview = new QPushButton(QStringLiteral("复习这些单词"), this);
    cmdReview->setObjectName("cmdReview");
    cmdReview->setMinimumSize(TwipsRect(0, 0, 1575, 495).size());
    reviewRow->addWidget(lblReview, 2);
    reviewRow->addWidget(chtDue, 3);
    reviewRow->addWidget(cmdReview);
    layout->addLayout(reviewRow, 1);
    connect(cmdReview, &QPushButton::clicked, this, [this] {
        // The report is closed before the review is asked for. Without onReview the button just
        // closes it.
        accept();
        if (onReview) onReview();
    });

    lblChartTitle = new QLabel(this);
    lblChartTitle->setObjectName("lblChartTitle");
    layout->addWidget(lblChartTitle);
    chtScores = new ScoreChart(this);
    layout->addWidget(chtScores, 4);
    tblPractise = MakeTable(this, "tblPractise", QStringLiteral("需要多练习的单词"),
                            {QStringLiteral("需要多练习的单词"), QStringLiteral("中文"),
                             QStringLiteral("最近一次")});
    layout->addWidget(tblPractise, 2);
    lblNoPractise = new QLabel(NothingToPractiseText(), this);
    lblNoPractise->setObjectName("lblNoPractise");
    lblNoPractise->setAlignment(Qt::AlignCenter);
    // The same share as the table above: one of the two is shown at a time, in the same place.
    layout->addWidget(lblNoPractise, 2);
    lblRecognised = new QLabel(this);
    lblRecognised->setObjectName("lblRecognised");
    lblRecognised->setWordWrap(true);
    lblRecognised->setVisible(false);
    layout->addWidget(lblRecognised);

    auto* buttons = new QHBoxLayout;
    // The class server's quiet mark, shown only on a computer that is in a class.
    lblSync = new QLabel(this);
    lblSync->setObjectName("lblSync");
    lblSync->setVisible(false);
    buttons->addWidget(lblSync);
    buttons->addStretch();
    cmdLearners = new QPushButton(QStringLiteral("孩子…"), this);
    cmdLearners->setObjectName("cmdLearners");
    cmdLearners->setVisible(false);
    buttons->addWidget(cmdLearners);
    cmdPrint = new QPushButton(QStringLiteral("打印"), this);
    cmdPrint->setObjectName("cmdPrint");
    cmdExport = new QPushButton(QStringLiteral("导出"), this);
    cmdExport->setObjectName("cmdExport");
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName("cmdClose");
    barExport = new QProgressBar(this);
    barExport->setObjectName("barExport");
    barExport->setRange(0, 100);
    barExport->hide();
    buttons->addWidget(barExport);
    for (QPushButton* b : {cmdPrint, cmdExport, cmdClose}) {
        b->setMinimumSize(TwipsRect(0, 0, 1335, 495).size());  // the panels' buttons
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmdPrint, &QPushButton::clicked, this, &ScoreReport::cmdPrint_Click);
    connect(cmdExport, &QPushButton::clicked, this, &ScoreReport::cmdExport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // The signal comes for clicks and arrow keys alike. It is connected before Show fills the
    // table, which is why Show blocks the table's signals.
    connect(tblUnits, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { SelectUnit(row); });

    // Last, since Show touches the widgets made above.
    Show(std::move(builder));
}

// Replaces all that is shown with what the given builder reads. It runs at the end of the
// constructor and again whenever the session that OfferLearners listens to reports a change.
void ScoreReport::Show(ReportBuilder builder) {
    builder_ = builder;
    // The builder does not fill in the pack's name, so it is carried over from the old content.
    const QString pack = content_.packName;
    content_ = builder_.Build();
    content_.packName = pack;
    setWindowTitle(content_.title);
    {
        // Filling the table moves its current cell: the builder has chosen already.
        const QSignalBlocker quiet(tblUnits);
        tblUnits->setRowCount(static_cast<int>(content_.units.size()));
        for (size_t i = 0; i < content_.units.size(); ++i)
            FillRow(tblUnits, static_cast<int>(i), UnitCells(content_.units[i]));
        // The table's highlight follows the builder's choice while signals are still blocked, so
        // the unit is not chosen a second time.
        if (content_.chosen >= 0) tblUnits->setCurrentCell(content_.chosen, 0);
    }
    ShowReview();
    const bool empty = content_.units.empty();
    // Without a store there are no units, so this label is what the window shows. A reason given
    // through SetUnreadableText goes before the general sentence.
    if (!builder_.store())
        lblEmpty->setText(unreadable_.isEmpty() ? QStringLiteral("成绩记录无法打开，这次不能显示成绩。")
                                                : unreadable_);
    lblEmpty->setVisible(empty);
    for (QWidget* w : std::initializer_list<QWidget*>{tblUnits, lblChartTitle, chtScores,
                                                      tblPractise, cmdPrint, cmdExport})
        w->setVisible(!empty);
    // The review row needs both a unit to report on and a review plan.
    for (QWidget* w : std::initializer_list<QWidget*>{lblReview, chtDue, cmdReview})
        w->setVisible(!empty && content_.review.has_value());
    // Both are hidden first, because the empty report returns before ShowChosenUnit could decide
    // about them.
    lblNoPractise->setVisible(false);
    lblRecognised->setVisible(false);
    if (empty) {
        resize(520, 160);
        return;
    }
    // Build has chosen a row whenever there are units, so the index ShowChosenUnit uses is valid
    // here.
    ShowChosenUnit();
}

void ScoreReport::SelectUnit(int row) {
    // The table sends row -1 when it has no current cell.
    if (row < 0 || row >= static_cast<int>(content_.units.size()) || !builder_.store()) return;
    // A move to another column of the same row sends the signal too; the store is not read again
    // for it.
    if (content_.chosen == row) return;
    builder_.Choose(content_, row);
    ShowChosenUnit();
}

// Shows the unit that content_.chosen points at and reads nothing itself. The index must be valid,
// as it is used unchecked; both callers see to that.
void ScoreReport::ShowChosenUnit() {
    const UnitProgress& u = content_.units[static_cast<size_t>(content_.chosen)];
    lblChartTitle->setText(UnitLabel(u) + QStringLiteral("：每次的正确率"));
    chtScores->SetPoints(content_.history);
    tblPractise->setRowCount(static_cast<int>(content_.practise.size()));
    // An empty list would look like a fault; the report says there is nothing to practise.
    tblPractise->setVisible(!content_.practise.empty());
    lblNoPractise->setVisible(content_.practise.empty());
    for (size_t i = 0; i < content_.practise.size(); ++i) {
        const PractiseRow& row = content_.practise[i];
        FillRow(tblPractise, static_cast<int>(i), {row.word.english, row.word.chinese, PractiseNote(row)});
    }
    lblNoPractise->setText(NothingToPractiseText(content_.dueElsewhere));
    lblRecognised->setText(content_.recognised);
    lblRecognised->setVisible(!content_.recognised.isEmpty());
}

// Shows the button for managing learners and keeps the report in step with the session. Both
// references are held by the button's handler, so they must outlive the dialog. Call it once: a
// second call would connect the button again, and one click would open two managers in turn.
// Without a store or a rebuild function the button stays hidden.
void ScoreReport::OfferLearners(LearnerList& learners, Session& session,
                                std::function<ReportBuilder()> rebuild, ModalShower* modal) {
    if (!builder_.store() || !rebuild) return;
    cmdLearners->setMinimumSize(cmdClose->minimumSize());
    cmdLearners->setVisible(true);
    // The listener keeps its own copy of rebuild, and calls it at each notice so that the figures
    // are read afresh.
    hearing_ = session.Listen([this, rebuild](const SessionValue&) { Show(rebuild()); });
    connect(cmdLearners, &QPushButton::clicked, this, [this, &learners, &session, modal] {
        // The manager lives for this one click. A caller's modal shower runs it where there is
        // one, otherwise its own exec does.
        LearnerManager manager(learners, session, this);
        if (modal)
            modal->ShowModal(&manager);
        else
            manager.exec();
    });
}

void ScoreReport::ShowReview() {
    // Without figures the old texts stay, but Show has the whole row hidden then.
    if (!content_.review) return;
    const ReviewFigures& r = *content_.review;
    QString text = QStringLiteral("今日复习：今天 %1 个单词，本周 %2 个。").arg(r.today).arg(r.week);
    // With nothing due, the plan's own sentence goes on a second line and the review button is
    // greyed out below.
    if (r.today == 0) text += QLatin1Char('\n') + r.nothingDue;
    lblReview->setText(text);
    chtDue->SetCounts(r.perDay);
    cmdReview->setEnabled(r.today > 0);
}

// The constructor has already shown a text by the time this can be called, so the label is changed
// at once. The text is also kept for a later Show.
void ScoreReport::SetUnreadableText(const QString& text) {
    unreadable_ = text;
    if (!builder_.store()) lblEmpty->setText(text);
}

// A chooseSavePath function, when set, takes the place of the save dialog. An empty answer means
// cancelled, and callers stop there.
QString ScoreReport::AskPath(const QString& name, const QString& filter) {
    if (chooseSavePath) return chooseSavePath(name, filter);
    return AskSavePath(this, name, filter);
}

void ScoreReport::Saved(const QString& path) {
    if (inform) inform(QStringLiteral("已保存到 %1").arg(QDir::toNativeSeparators(path)));
}

// Returns whether the user went through with printing. The dialog calls paint each time it needs
// the pages, so paint must be able to run more than once.
bool ScoreReport::RunPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
    if (preview) return preview(printer, paint);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    dialog.resize(820, 900);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, paint);
    return dialog.exec() == QDialog::Accepted;
}

void ScoreReport::cmdPrint_Click() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    printer.setDocName(QStringLiteral("成绩汇报"));
    // The preview paints too; what counts is the last painting, the one on the printer.
    bool painted = true;
    // The moment is fixed once, so the preview and the paper carry the same date even when the
    // preview stays open past midnight.
    content_.printed = QDateTime::currentDateTimeUtc();
    const bool printed = RunPreview(printer, [&](QPrinter* target) {
        painted = PrintReport(*target, content_);
    });
    if (!printed) return;
    // Read after the preview, because the user can turn the printer to a PDF file there. It
    // decides which message is shown.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!painted) {
        if (tell)
            tell(toFile ? QStringLiteral("无法保存 %1").arg(QDir::toNativeSeparators(printer.outputFileName()))
                        : QStringLiteral("无法打印成绩汇报。"));
        return;
    }
    if (toFile) Saved(printer.outputFileName());
}

// The export reads and writes on a thread of its own; the window stays responsive and shows
// how far it is, and this returns when the file is written.
void ScoreReport::cmdExport_Click() {
    // The loop below keeps handling events, so this could be entered again before the first export
    // is done.
    if (exporting_) return;
    const QString path = AskPath(QStringLiteral("成绩记录.csv"), QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty() || !builder_.store()) return;
    exporting_ = true;
    // Close is disabled with the rest, as it goes through accept and not through reject, which has
    // its own check.
    for (QPushButton* b : {cmdPrint, cmdExport, cmdClose, cmdReview, cmdLearners})
        b->setEnabled(false);
    barExport->setValue(0);
    barExport->show();
    // Declared before the job, and so destroyed after it: the thread writes to this variable until
    // it ends.
    std::atomic<int> percent{0};
    // The answers of the learner whose report this is.
    std::future<bool> job = std::async(std::launch::async, [&percent, store = builder_.store()->path(),
                                                            learner = builder_.learner(), path] {
        // The path and the learner were copied before the thread started, so it touches neither
        // the window nor the builder.
        return ExportAnswersCsv(store, learner, path, &percent);
    });
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        barExport->setValue(percent.load());
        // Waiting for no time only asks whether the job is done. The async launch above matters
        // here: a deferred job would never report ready, and the loop would not end.
        if (job.wait_for(std::chrono::seconds(0)) == std::future_status::ready) loop.quit();
    });
    poll.start(30);
    // Stays here until the timer finds the job done, while the window goes on painting and taking
    // input.
    loop.exec();
    poll.stop();  // the message box below runs events, and the future is spent by get()
    const bool written = job.get();
    barExport->hide();
    exporting_ = false;
    for (QPushButton* b : {cmdPrint, cmdExport, cmdClose, cmdLearners}) b->setEnabled(true);
    // The review button follows the rule of ShowReview and is not simply switched on again: with 0
    // words due it stays grey.
    cmdReview->setEnabled(content_.review && content_.review->today > 0);
    if (!written) {
        if (tell) tell(QStringLiteral("无法保存 %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    Saved(path);
}

// Closing waits for a running export: its thread writes into the chosen file.
void ScoreReport::reject() {
    // Escape and the window's close button both come through here, and the window stays open when
    // this does nothing.
    if (!exporting_) QDialog::reject();
}

// The mark is asked for at once and then every second, so it must be quick and stay callable as
// long as the dialog lives. An empty function leaves the label hidden. Call it once, as each call
// with a mark starts another timer.
void ScoreReport::ShowSyncMark(std::function<QString()> mark) {
    syncMark_ = std::move(mark);
    if (!syncMark_) return;
    lblSync->setText(syncMark_());
    lblSync->setVisible(true);
    // The timer belongs to the dialog and stops with it, so it cannot reach a label that is gone.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { lblSync->setText(syncMark_()); });
    timer->start(1000);
}

}  // namespace ws
