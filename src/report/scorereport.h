// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score report window ("成绩汇报"): a row per unit with any record, the chosen unit's
// chart and words to practise, "打印" (the print dialog with a preview: a printer, or a PDF)
// and "导出" (CSV). It shows what a ReportBuilder makes; with no records it says so in one line.

#include "progress/session.h"
#include "report/reportbuilder.h"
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
class LearnerList;
class ModalShower;
class ScoreChart;

class ScoreReport : public QDialog {
    Q_OBJECT
public:
    explicit ScoreReport(ReportBuilder builder, QWidget* parent = nullptr);

    // Shows what `builder` makes, in place of what was shown.
    void Show(ReportBuilder builder);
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
    // Shows "孩子…", the learners of this computer (`modal` shows it; null: the window's
    // own loop). Each change of the session, from there or elsewhere, shows the report again
    // as `rebuild` makes it for the session's learner. All outlive the window.
    void OfferLearners(LearnerList& learners, Session& session,
                       std::function<ReportBuilder()> rebuild, ModalShower* modal = nullptr);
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
    void ShowChosenUnit();

    ReportBuilder builder_;
    bool exporting_ = false;
    QString unreadable_;
    ReportContent content_;
    std::function<QString()> syncMark_;
    Session::Hearing hearing_;
};

}  // namespace ws
