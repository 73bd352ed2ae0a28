// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The teacher's class report ("班级成绩"): learners down, units across, each cell the latest
// unit test and dictation; the class's most missed words; "打印" (PDF) and "导出" (CSV).
// A learner's row (double-click or Enter) asks for that learner's own report.

#include "classserver/classreport.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

namespace ws {

class ClassReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ClassReportWindow(ClassReport report, QWidget* parent = nullptr);

    void cmdPrint_Click();
    void cmdExport_Click();
    void OpenRow(int row);

    // Opens the learner's own report.
    std::function<void(const ClassLearnerRow& learner)> openLearner;
    std::function<QString(const QString& suggested, const QString& filter)> chooseSavePath;
    std::function<void(const QString& text)> tell;

    const ClassReport& report() const { return report_; }

    QTableWidget* tblClass = nullptr;
    QTableWidget* tblMissed = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    QString AskPath(const QString& name, const QString& filter);

    ClassReport report_;
};

// The class table and the missed words on A4.
bool WriteClassReportPdf(const QString& path, const ClassReport& report);

}  // namespace ws
