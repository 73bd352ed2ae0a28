// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace ws {

class AppFolder;

// The four settings the content pack supplies, from "wordstudy.ini" in the application
// folder: UTF-8 lines "Key=Value", '#' starts a comment line, no sections.
// A missing file or key throws StoreError naming it. The password is never logged.
struct AppSettings {
    static constexpr const char* kFileName = "wordstudy.ini";

    QString WordDatabaseName;
    QString DatabasePassword;
    QString MakerHomePage;
    QString MakerWebHost;

    static AppSettings Load(const AppFolder& folder);
};

}  // namespace ws
