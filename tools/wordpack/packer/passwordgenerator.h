// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace ws {

// Database passwords for new content: nine lower-case letters from the system's
// cryptographic random source, like the shipped content's.
class PasswordGenerator {
public:
    static QString Generate();
    // 1 to 20 characters that fit a Jet 4 header and one line of the settings file.
    static bool IsAcceptable(const QString& password);
};

}  // namespace ws
