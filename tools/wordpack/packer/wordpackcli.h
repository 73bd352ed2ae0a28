#pragma once
// The wordpack command line: build, select, show and --help.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdint>

namespace ws {

class WordpackCli {
public:
    // `sampleAppContent`: the application content packed when a source has no app/ folder.
    WordpackCli(QTextStream& out, QTextStream& err, QString sampleAppContent);

    // `args` without the program name. Returns the exit code: 0 done, 1 failed, 2 bad usage.
    int Run(const QStringList& args);

    static QString Usage();
    // Packs of at least this many words report their count.
    static constexpr int kLongPack = 1000;

private:
    int Build(const QStringList& args);
    int Select(const QStringList& args);
    int Show(const QStringList& args);
    int BadUsage(const QString& why);

    QTextStream& out_;
    QTextStream& err_;
    QString sampleAppContent_;
};

}  // namespace ws
