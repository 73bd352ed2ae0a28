// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace ws {

class AppFolder;
class mdu_MyCrypto;

// Once at start, with the content lock held and before the first word loads: whatever an
// earlier run left plain (killed, or its power cut) goes back into its scrambled form
// through the ordinary conversions, which judge each file by its head; stale temporary
// files of an interrupted write are removed. "appvoice" and "AppPics" are never scrambled
// and never looked at. A clean folder costs one directory read per folder.
class ContentSweep {
public:
    // The settings writer's temporary files: "daradiraz." ... ".tmp" in the content folder.
    static bool IsStaleSettingsTemp(const QString& name);

    // `wordDatabaseName` as the settings file names it. Throws StoreError as a conversion
    // does; returns how many files it put back or removed.
    static int Run(const AppFolder& folder, mdu_MyCrypto& crypto, const QString& wordDatabaseName);
};

}  // namespace ws
