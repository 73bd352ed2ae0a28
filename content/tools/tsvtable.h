#pragma once
// A tab-separated table with a header line, read as UTF-8 (BOM and CRLF tolerated).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ws::content {

class TsvTable {
public:
    // False, with `error` set, when the file cannot be read or has no header.
    bool Load(const QString& path, QString* error);
    int RowCount() const { return int(rows_.size()); }
    // The field of `column` in row `row`; empty when the column or the field is absent.
    QString Value(int row, const QString& column) const;
    bool HasColumn(const QString& column) const { return columns_.contains(column); }

private:
    QHash<QString, int> columns_;
    QVector<QStringList> rows_;
};

}  // namespace ws::content
