// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The independent references the test command installs (node with tests/js's packages, a
// PostgreSQL server) are part of the run: without one the test fails, so a machine that lacks
// them cannot pass by skipping. WS_ALLOW_MISSING_REFERENCES=1 makes it a skip instead, for a
// machine that goes without them on purpose.

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace ws::test {

inline bool MissingReferencesAllowed() {
    return qEnvironmentVariable("WS_ALLOW_MISSING_REFERENCES") == QLatin1String("1");
}

// Marks the running test failed (fatally, so a fixture's SetUp stops its body too) or, opted
// out, skipped; the caller returns after it.
inline void MissingReference(const std::string& why) {
    if (MissingReferencesAllowed()) GTEST_SKIP() << why << " (skipped: WS_ALLOW_MISSING_REFERENCES=1)";
    GTEST_FAIL() << why << " (WS_ALLOW_MISSING_REFERENCES=1 skips instead)";
}

}  // namespace ws::test
