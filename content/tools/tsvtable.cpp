/*
 * Reads a tab-separated file into a map from header name to column index and a list of rows, so
 * that fields can be fetched by column name. Once the file opens, Load() discards the earlier
 * table, so a file without a header leaves it empty. Value() needs a row from 0 to RowCount() - 1.
 */
#include "tsvtable.h"

#include <QFile>

namespace ws::content {

bool TsvTable::Load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return false;
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList lines = text.split('\n');
    columns_.clear();
    rows_.clear();
    bool header = true;
    for (QString line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        const QStringList fields = line.split('\t');
        if (header) {
            // Header names are trimmed, while data fields keep their blanks.
            for (int i = 0; i < fields.size(); ++i) columns_.insert(fields[i].trimmed(), i);
            header = false;
        } else {
            rows_.append(fields);
        }
    }
    if (header) {
        *error = path + ": no header line";
        return false;
    }
    return true;
}

QString TsvTable::Value(int row, const QString& column) const {
    const auto it = columns_.constFind(column);
    if (it == columns_.constEnd()) return QString();
    const QStringList& fields = rows_[row];
    return *it < fields.size() ? fields[*it] : QString();
}

}  // namespace ws::content
