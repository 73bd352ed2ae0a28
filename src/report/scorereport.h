// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score report window ("成绩汇报"): a row per unit with any record, the chosen unit's
// chart and words to practise, "打印" (the print dialog with a preview: a printer, or a PDF)
// and "导出" (CSV). It reads the progress store only; with no records it says so in one line.

#include "report/reportexport.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace ws {

class DueChart;
class ScoreChart;
class ReviewPlan;

class ScoreReport : public QDialog {
    Q_OBJECT
public:
    // `store` may be null (no store this run): the report then has no records. Only
    // `learner`'s records are shown (0: the store's first learner). `review`: that learner's
    // review as of today (absent: no review figures); it must outlive the window.
    explicit ScoreReport(const ProgressStore* store, QWidget* parent = nullptr,
                         qint64 learner = 0, const ReviewPlan* review = nullptr);

    void SelectUnit(int row);
    // Without a store: why the records cannot be shown, in place of them.
    void SetUnreadableText(const QString& text);
    // The pack the report's paper names.
    void SetPackName(const QString& name) { content_.packName = name; }
    void cmdPrint_Click();
    void cmdExport_Click();

    // Asks where to save; empty for cancelled. Tests answer it themselves.
    std::function<QString(const QString& suggested, const QString& filter)> chooseSavePath;
    // "复习这些单词": the window closes and the review starts.
    std::function<void()> onReview;
    // Shows the preview and the print dialog; true when the report was printed. Tests
    // answer it themselves, calling `paint` on the printer as the dialog would.
    std::function<bool(QPrinter& printer, const std::function<void(QPrinter*)>& paint)> preview;
    // Tells the user a file could not be written.
    std::function<void(const QString& text)> tell;
    // Tells the user where a file was saved.
    std::function<void(const QString& text)> inform;

    const ReportContent& content() const { return content_; }
    // Shows "孩子…", which calls `manage` (the learners of this computer).
    void OfferLearners(std::function<void()> manage);
    // Shows "已同步" / "未同步: N" beside the buttons, read again every second.
    void ShowSyncMark(std::function<QString()> mark);

    QLabel* lblEmpty = nullptr;
    QTableWidget* tblUnits = nullptr;
    ScoreChart* chtScores = nullptr;
    QLabel* lblChartTitle = nullptr;
    QTableWidget* tblPractise = nullptr;
    QLabel* lblNoPractise = nullptr;
    QLabel* lblRecognised = nullptr;  // the unit's words recognised but not yet spelt
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReview = nullptr;
    DueChart* chtDue = nullptr;
    QPushButton* cmdReview = nullptr;
    QLabel* lblSync = nullptr;
    QPushButton* cmdLearners = nullptr;
    QProgressBar* barExport = nullptr;  // while the CSV is written

    // Escape: closes, except while an export runs.
    void reject() override;

private:
    QString AskPath(const QString& name, const QString& filter);
    bool RunPreview(QPrinter& printer, const std::function<void(QPrinter*)>& paint);
    void Saved(const QString& path);

    void ShowReview();

    const ProgressStore* store_;
    const ReviewPlan* review_;
    bool exporting_ = false;
    qint64 learner_ = 0;
    ReportContent content_;
    std::function<QString()> syncMark_;
};

}  // namespace ws
