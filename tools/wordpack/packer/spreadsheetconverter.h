// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spreadsheet files read through outside converters: words.xlsx with xlsx2csv, words.ods
// with LibreOffice. Both are optional; without them a message names the package to install.
// They run with an argument list (no shell) into a private temporary folder.

#include <QByteArray>
#include <QString>

namespace ws {

class SpreadsheetConverter {
public:
    struct Result {
        QByteArray text;  // the first sheet as comma-separated UTF-8
        QString error;    // empty when converted
        // The error concerns the file as a whole, not a line of it: the file is no
        // spreadsheet, or its converter failed (said in one line).
        bool aboutTheFile = false;
    };
    static bool IsSpreadsheet(const QString& path);
    static Result ToCsv(const QString& path);
    // The converter a file needs ("xlsx2csv", "soffice") and the Debian package holding it.
    static QString ToolFor(const QString& path);
    static QString PackageFor(const QString& path);
};

}  // namespace ws
