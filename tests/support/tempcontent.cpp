// SPDX-License-Identifier: GPL-3.0-or-later
#include "tempcontent.h"

#include "filebytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <stdexcept>

namespace ws::test {

namespace {
// Gives a test its own copy of a content folder. The constructor copies the source, or the sample
// pack when none is named, into "app" below a temporary folder, and CopyTree throws at the first
// file it cannot copy. Snapshot reads the copy back through FileTree, so two snapshots show what
// changed between them.
void CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = to + "/" + rel;
        // Folders are created as entries of their own, so empty ones are copied too.
        if (it.fileInfo().isDir())
            QDir().mkpath(dst);
        else if (!QFile::copy(src, dst))
            throw std::runtime_error(("cannot copy " + src).toStdString());
    }
}
}  // namespace

QString SampleContentDir() { return QStringLiteral(WS_SAMPLE_CONTENT_DIR); }

QString SharedFixturesDir() { return QStringLiteral(WS_SHARED_FIXTURES_DIR); }

TempContent::TempContent(const QString& source) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    path_ = dir_.path() + "/app";
    CopyTree(source.isEmpty() ? SampleContentDir() : source, path_);
}

QMap<QString, QByteArray> TempContent::Snapshot() const { return FileTree(path_); }

}  // namespace ws::test
