// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score report window ("成绩汇报"): a row per unit with any record, the chosen unit's
// chart and words to practise, "打印" (a PDF on A4) and "导出" (CSV). It reads the
// progress store only; with no records it says so in one line.

#include "report/reportexport.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace ws {

class DueChart;
class ScoreChart;
class ReviewPlan;

class ScoreReport : public QDialog {
    Q_OBJECT
public:
    // `store` may be null (no store this run): the report then has no records.
    // `review`: the learner's review as of today (absent: no review figures). It must outlive
    // the window.
    explicit ScoreReport(const ProgressStore* store, QWidget* parent = nullptr,
                         const ReviewPlan* review = nullptr);

    void SelectUnit(int row);
    void cmdPrint_Click();
    void cmdExport_Click();

    // Asks where to save; empty for cancelled. Tests answer it themselves.
    std::function<QString(const QString& suggested, const QString& filter)> chooseSavePath;
    // "复习这些单词": the window closes and the review starts.
    std::function<void()> onReview;
    // Tells the user a file could not be written.
    std::function<void(const QString& text)> tell;

    const ReportContent& content() const { return content_; }
    // Shows "已同步" / "未同步: N" beside the buttons, read again every second.
    void ShowSyncMark(std::function<QString()> mark);

    QLabel* lblEmpty = nullptr;
    QTableWidget* tblUnits = nullptr;
    ScoreChart* chtScores = nullptr;
    QLabel* lblChartTitle = nullptr;
    QTableWidget* tblPractise = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReview = nullptr;
    DueChart* chtDue = nullptr;
    QPushButton* cmdReview = nullptr;
    QLabel* lblSync = nullptr;
    QProgressBar* barExport = nullptr;  // while the CSV is written

    // Escape: closes, except while an export runs.
    void reject() override;

private:
    QString AskPath(const QString& name, const QString& filter);

    void ShowReview();

    const ProgressStore* store_;
    const ReviewPlan* review_;
    bool exporting_ = false;
    ReportContent content_;
    std::function<QString()> syncMark_;
};

}  // namespace ws
