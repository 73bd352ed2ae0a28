// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/worddatabases.h"

#include "files/durablewrite.h"
#include "jet/jet4writer.h"
#include "store/settingswriter.h"
#include "store/storeerror.h"

namespace ws {

namespace {

using jet::Column;
using jet::ColumnType;

// Builds each database as a complete image in memory and only then hands it to WriteImage. An
// exception thrown while building therefore leaves the file at `path` untouched.
constexpr uint8_t kFixed = jet::kFixedLength | jet::kUpdatable;

Column Integer(const char* name) { return Column{QString::fromLatin1(name), ColumnType::Integer, 2, kFixed, 0}; }
// 510 is a size in bytes: 255 characters of two bytes each.
Column Text(const char* name) {
    return Column{QString::fromLatin1(name), ColumnType::Text, 510, jet::kUpdatable, jet::kCompressedUnicode};
}

void WriteImage(const QByteArray& image, const QString& path) {
    files::WriteReplace(path, image);
}

}  // namespace

void WriteWordDatabase(const QString& path, const std::vector<WordEntry>& words, const QString& password) {
    jet::Table t;
    t.name = QStringLiteral("LJYWORD");
    // Row values are matched to columns by position, so this order and the one in the loop below
    // must change together. The numbers are widened to int64_t for the row, though the columns are
    // two bytes wide.
    t.columns = {Integer("Book"), Integer("Unit"), Integer("Section"), Integer("Composition"),
                 Text("English"), Text("Chinese")};
    t.rows.reserve(words.size());
    for (const WordEntry& w : words)
        t.rows.push_back({int64_t{w.Book}, int64_t{w.Unit}, int64_t{w.Section}, int64_t{w.Composition},
                          w.English, w.Chinese});
    jet::Jet4Writer writer({password, 0});
    writer.AddTable(std::move(t));
    WriteImage(writer.Build(), path);
}

void WriteSettingsDatabase(const QString& path, int16_t lastBook, int16_t lastUnit, const QString& password) {
    WriteImage(SettingsWriter::Image(lastBook, lastUnit, password), path);
}

}  // namespace ws
