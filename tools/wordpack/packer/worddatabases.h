// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two databases of a content folder: the word database (table LJYWORD) and the
// settings database (table FeatureTable), written with the project's Jet 4 writer.

#include <QString>

#include <cstdint>
#include <vector>

namespace ws {

struct WordEntry {
    int16_t Book = 0;
    int16_t Unit = 0;
    int16_t Section = 0;
    int16_t Composition = 0;
    QString English;
    QString Chinese;
};

// Also for tests and benchmarks that need a word database. Throws StoreError when the file
// cannot be written and std::invalid_argument when a word does not fit the table (text
// longer than 255 characters).
void WriteWordDatabase(const QString& path, const std::vector<WordEntry>& words, const QString& password);

void WriteSettingsDatabase(const QString& path, int16_t lastBook, int16_t lastUnit, const QString& password);

}  // namespace ws
