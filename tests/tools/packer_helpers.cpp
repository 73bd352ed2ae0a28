// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer_helpers.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace ws::test {

// Runs outside programs to their end and turns their output into values the tests can compare, and
// also generates word lists and their TSV text. Both database readers go through RunTool, which
// closes standard input after writing so that a tool reading to its end can finish. A failed start
// or a timeout returns empty output with exit code -1; a crash also gives -1 but keeps what was
// printed.
ToolRun RunTool(const QString& program, const QStringList& args, const QByteArray& input) {
    ToolRun run;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) return run;
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

bool HaveTool(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// A missing tool only fills `why`, leaving the caller to decide, while a failed run is also
// recorded as a test failure. Output that is not a JSON object gives an empty result too.
QJsonObject ReadWithMdbReader(const QString& path, QString* why) {
    const QString script = QStringLiteral(WS_SOURCE_DIR "/tests/js/readmdb.mjs");
    if (!HaveTool(QStringLiteral("node"))) {
        *why = QStringLiteral("node is not installed (scripts/deps.sh installs it)");
        return {};
    }
    if (!QFile::exists(QStringLiteral(WS_SOURCE_DIR "/tests/js/node_modules/mdb-reader/package.json"))) {
        *why = QStringLiteral("mdb-reader is not installed in tests/js (scripts/deps.sh runs npm ci)");
        return {};
    }
    const ToolRun run = RunTool(QStringLiteral("node"), {script, path});
    if (run.exitCode != 0) {
        *why = QStringLiteral("mdb-reader failed: ") + QString::fromUtf8(run.err);
        ADD_FAILURE() << why->toStdString();
        return {};
    }
    return QJsonDocument::fromJson(run.out).object();
}

QString ExportTable(const QString& path, const QString& table) {
    return QString::fromUtf8(RunTool(QStringLiteral("mdb-export"), {path, table}).out);
}

QByteArray WordsTsv(const std::vector<WordEntry>& words, const char* lineEnd) {
    QByteArray text = QByteArray("Book\tUnit\tSection\tComposition\tEnglish\tChinese") + lineEnd;
    // Both texts go into one arg call, so a percent sign in a word is not replaced.
    for (const WordEntry& w : words)
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                    .arg(w.Book).arg(w.Unit).arg(w.Section).arg(w.Composition).arg(w.English, w.Chinese)
                    .toUtf8() + lineEnd;
    return text;
}

std::vector<WordEntry> ManyWords(int count) {
    static const char* kMeanings[] = {"苹果", "香蕉", "老师", "早上好", "学校", "朋友"};
    std::vector<WordEntry> words;
    for (int i = 0; i < count; ++i) {
        WordEntry w;
        // Book changes fastest, Unit after every 7 words and Section after every 210. Index 219
        // gives Book 2, Unit 2, Section 2, Composition 0, "word219" and "早上好219".
        w.Book = static_cast<int16_t>(i % 7);
        w.Unit = static_cast<int16_t>(1 + (i / 7) % 30);
        w.Section = static_cast<int16_t>(1 + (i / 210) % 3);
        w.Composition = static_cast<int16_t>(i % 5 == 0 ? 1 : 0);
        w.English = QStringLiteral("word%1").arg(i);
        w.Chinese = QString::fromUtf8(kMeanings[i % 6]) + QString::number(i);
        words.push_back(w);
    }
    return words;
}

}  // namespace ws::test
