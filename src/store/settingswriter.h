// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the settings database (table FeatureTable: LastBook, LastUnit) with the project's
// Jet 4 writer, crash-safe: the complete file, already scrambled, goes under a temporary
// name beside it and is renamed over "daradiraz.dae" in one step. At every moment there is
// a valid settings database holding the old or the new unit, and nothing plain is left.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace ws {

class SettingsWriter {
public:
    // The temporary name ends neither in ".mdb" nor in ".dae", so no conversion takes it for
    // a database; the start-up sweep removes a stale one ("daradiraz.*.tmp").
    static constexpr const char* kTemporarySuffix = ".tmp";

    // The plain database image of FeatureTable with one row.
    static QByteArray Image(int16_t lastBook, int16_t lastUnit, const QString& password);

    // Replaces the scrambled settings database at `scrambledPath` ("…/daradiraz.dae"). A
    // plain copy left beside it by an interrupted run ("daradiraz.mdb") is first scrambled
    // back by the ordinary conversion. Throws StoreError with the system's reason; on every
    // failure the temporary file is gone and the old database is as it was.
    static void Write(const QString& scrambledPath, const QString& password, int16_t lastBook,
                      int16_t lastUnit);

    // Test seam: runs before every change on disk of the write itself ("create", "write",
    // "rename") with the path it is about to change. Empty by default.
    using FileOperationHook = std::function<void(const char* operation, const QString& path)>;
    static void SetFileOperationHook(FileOperationHook hook);
};

}  // namespace ws
