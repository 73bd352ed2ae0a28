// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/classreportrun.h"

#include "classserver/classreport.h"
#include "classserver/serverconfig.h"
#include "classserver/servertexts.h"
#include "controls/dialogs.h"
#include "platform/programtranslations.h"
#include "progress/progressstore.h"
#include "report/classreportwindow.h"
#include "report/scorereport.h"
#include "shell/fatalstop.h"
#include "shell/fonts.h"

#include <QSqlError>
#include <QTemporaryDir>

namespace ws {

namespace {

// Runs the teacher's report as a program of its own: it loads the server's configuration, opens a
// database connection, reads the class report and shows it in a window until that is closed.
// Opening a learner's row calls ShowLearner, which uses the same reader, so connection and reader
// must live as long as the window. A failure before the window is shown gives exit status 1; one
// in a learner's report is only a warning, and the class window stays open.
const QString kTitle = QStringLiteral("班级成绩");

// Needs the application object to exist, as it opens a message box; the 1 it returns is the exit
// status.
int Fail(const QString& text) {
    ShowMessageBox(text, kTitle, PromptButtons::Ok, PromptIcon::Critical);
    return 1;
}

void ShowLearner(ClassReportReader& reader, const ClassLearnerRow& row, QWidget* parent) {
    const QString& learner = row.learner;
    QString error;
    const auto answers = reader.LearnerAnswers(row.uid, &error);
    if (!answers) {
        ShowMessageBox(error, kTitle, PromptButtons::Ok, PromptIcon::Warning);
        return;
    }
    // The report reads a progress store: a private one, gone with the window.
    QTemporaryDir dir;
    // Declared after `dir`, so it is destroyed first, before the folder that holds its file is
    // removed.
    ProgressStore store(dir.filePath(QStringLiteral("learner.sqlite")));
    if (!dir.isValid() || !store.Open() || !CopyToStore(*answers, store)) {
        ShowMessageBox(QStringLiteral("无法显示 %1 的成绩：%2").arg(learner, store.LastError()), kTitle,
                       PromptButtons::Ok, PromptIcon::Warning);
        return;
    }
    ScoreReport report(ReportBuilder(&store), parent);
    report.setWindowTitle(QStringLiteral("成绩汇报 - %1").arg(learner));
    report.tell = [](const QString& text) {
        ShowMessageBox(text, QStringLiteral("成绩汇报"), PromptButtons::Ok, PromptIcon::Warning);
    };
    // Blocks until the report is closed, which keeps the store and its folder alive while the
    // report reads them.
    report.exec();
}

}  // namespace

int RunClassReport(int argc, char** argv) {
    WordStudyApplication app(argc, argv);
    const ProgramTranslations translations({QString::fromLatin1(ProgramTranslations::kCatalog)},
                                           ProgramTranslations::When::Always);
    InstallFontSubstitutions();
    QString error;
    const std::optional<ServerConfig> config = ServerConfig::LoadDefault(&error);
    // An empty error means there is no configuration at all; otherwise it says why the one found
    // cannot be used.
    if (!config) return Fail(error.isEmpty() ? ServerTexts::NoConfig() : error);
    const QString name = QStringLiteral("ws_class_report");
    int status = 0;
    {
        // The block ends the life of the handle and the reader before removeDatabase() below: Qt
        // wants no QSqlDatabase object left on a connection when it is removed.
        QSqlDatabase d = config->Connection(name);
        if (!d.open()) {
            status = Fail(ServerTexts::OpenFailed(d));
        } else {
            ClassReportReader reader(d, config->className);
            const std::optional<ClassReport> report = reader.Read(&error);
            if (!report) {
                status = Fail(error);
            } else {
                ClassReportWindow window(*report);
                window.openLearner = [&reader, &window](const ClassLearnerRow& learner) {
                    ShowLearner(reader, learner, &window);
                };
                window.tell = [](const QString& text) {
                    ShowMessageBox(text, kTitle, PromptButtons::Ok, PromptIcon::Warning);
                };
                window.exec();
            }
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

}  // namespace ws
