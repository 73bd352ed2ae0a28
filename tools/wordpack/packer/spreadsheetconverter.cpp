// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/spreadsheetconverter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace ws {

namespace {

// Turns an .xlsx or .ods file into CSV bytes by running an outside converter and reading the file
// it leaves behind. ToCsv checks the file's signature, finds the program, runs it in a temporary
// folder and loads the result; the first step that fails fills `error` and ends the work. The
// extension alone chooses the program, its package and its arguments, so callers ask IsSpreadsheet
// first: ToolFor takes any name not ending in .ods for xlsx2csv's.
constexpr int kTimeoutMs = 120000;

bool IsOds(const QString& path) { return path.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive); }

}  // namespace

bool SpreadsheetConverter::IsSpreadsheet(const QString& path) {
    return IsOds(path) || path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

QString SpreadsheetConverter::ToolFor(const QString& path) {
    return IsOds(path) ? QStringLiteral("soffice") : QStringLiteral("xlsx2csv");
}

QString SpreadsheetConverter::PackageFor(const QString& path) {
    return IsOds(path) ? QStringLiteral("libreoffice-calc") : QStringLiteral("xlsx2csv");
}

SpreadsheetConverter::Result SpreadsheetConverter::ToCsv(const QString& path) {
    Result r;
    const QString name = QFileInfo(path).fileName();
    // Both kinds are ZIP archives; anything else would only make the converter print a traceback.
    {
        // A file that cannot be opened passes this check and is left for the converter to report.
        // The block closes the file before the converter starts.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && !file.read(4).startsWith("PK\x03\x04")) {
            r.error = QCoreApplication::translate("wordpack", "%1 is not a spreadsheet file; save the list again from the "
                                                              "spreadsheet program, or as words.csv")
                          .arg(name);
            r.aboutTheFile = true;
            return r;
        }
    }
    const QString program = QStandardPaths::findExecutable(ToolFor(path));
    if (program.isEmpty()) {
        r.error = QCoreApplication::translate("wordpack", "%1 needs %2 to be read; install the Debian package %3, or save the list "
                                 "from the spreadsheet as words.csv")
                      .arg(name, ToolFor(path), PackageFor(path));
        // `aboutTheFile` stays false here: a missing program says nothing about the file.
        return r;
    }
    // Deleted with all it holds when this method returns, so the CSV has to be read into `r.text`
    // before then.
    QTemporaryDir work;
    if (!work.isValid()) {
        r.error = QCoreApplication::translate("wordpack", "cannot make a temporary folder: %1").arg(work.errorString());
        return r;
    }
    QString csv;
    QStringList args;
    // soffice is given only a folder and names its output after the input, so the name is worked
    // out here: "my.list.ods" gives "my.list.csv". xlsx2csv is told its output path.
    if (IsOds(path)) {
        // Its own profile in the temporary folder: the user's LibreOffice settings stay as they are.
        // Filter options 44,34,76: comma, double quote, UTF-8.
        csv = work.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv"));
        args << QStringLiteral("-env:UserInstallation=%1").arg(QUrl::fromLocalFile(work.filePath("profile")).toString())
             << QStringLiteral("--headless") << QStringLiteral("--convert-to")
             << QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76") << QStringLiteral("--outdir") << work.path()
             << QFileInfo(path).absoluteFilePath();
    } else {
        csv = work.filePath(QStringLiteral("sheet.csv"));
        // The input path is made absolute because the converter runs in another working directory.
        args << QFileInfo(path).absoluteFilePath() << csv;
    }
    QProcess p;
    // Error output joins normal output, so `said` below holds whatever the converter printed.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), work.path());
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted()) {
        r.error = QCoreApplication::translate("wordpack", "cannot start %1: %2").arg(program, p.errorString());
        return r;
    }
    if (!p.waitForFinished(kTimeoutMs)) {
        // Waits again after the kill, so that the process has ended before `p` and the temporary
        // folder are destroyed.
        p.kill();
        p.waitForFinished();
        r.error = QCoreApplication::translate("wordpack", "%1 did not finish converting %2").arg(ToolFor(path), name);
        return r;
    }
    // A converter's own last line may say what went wrong; a Python traceback says nothing
    // a teacher can act on.
    const QString said = QString::fromLocal8Bit(p.readAll());
    const QStringList lines = said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString last =
        lines.isEmpty() || said.contains(QLatin1String("Traceback")) ? QString() : lines.back().trimmed();
    QFile out(csv);
    // Exit code 0 is not enough: a run that left no CSV to open also counts as failed.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !out.open(QIODevice::ReadOnly)) {
        // Passing the values to one arg() call fills them in a single pass, so a "%1" inside a
        // file name or the converter's message stays as it is.
        r.error = QCoreApplication::translate("wordpack", "%1 could not read %2%3; save the list again from the "
                                                          "spreadsheet program, or as words.csv")
                      .arg(ToolFor(path), name, last.isEmpty() ? QString() : QStringLiteral(" (") + last + QLatin1Char(')'));
        r.aboutTheFile = true;
        return r;
    }
    r.text = out.readAll();
    return r;
}

}  // namespace ws
