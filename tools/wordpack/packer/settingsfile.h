// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "store/appsettings.h"

#include <QString>

namespace ws {

// Writes the content folder's settings file (the format AppSettings reads).
class SettingsFile {
public:
    // Throws StoreError when the file cannot be written.
    static void Write(const QString& folder, const AppSettings& settings);
};

}  // namespace ws
