#include "shell/widgetservices.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(DesktopUrlOpener, OpensOnlyWebAddresses) {
    struct Case {
        const char* target;
        bool web;
    };
    const Case cases[] = {
        {"https://qhedu.test/", true},
        {"http://example.org/a?b=c", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopUrlOpener::IsWebAddress(QString::fromUtf8(c.target)), c.web) << c.target;
}

}  // namespace
}  // namespace ws::test
