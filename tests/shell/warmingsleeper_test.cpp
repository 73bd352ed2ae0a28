// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/warmingsleeper.h"

#include <QThread>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

struct RecordingSleeper : Sleeper {
    void Sleep(int ms) override { slept.push_back(ms); }
    std::vector<int> slept;
};

// The first wait is spent warming and sleeps only what is left of it; later ones sleep.
TEST(WarmingSleeperTest, TheFirstWaitWarmsOnceAndLastsAtLeastAsAsked) {
    struct Case {
        int warmMs;
        bool firstSleeps;
    };
    for (const Case c : {Case{0, true}, Case{40, false}}) {
        RecordingSleeper inner;
        int warmed = 0;
        WarmingSleeper sleeper(inner, [&] {
            ++warmed;
            QThread::msleep(static_cast<unsigned long>(c.warmMs));
        });
        sleeper.Sleep(10);
        sleeper.Sleep(10);
        EXPECT_EQ(warmed, 1) << c.warmMs;
        ASSERT_EQ(inner.slept.size(), c.firstSleeps ? 2u : 1u) << c.warmMs;
        EXPECT_EQ(inner.slept.back(), 10) << c.warmMs;
        if (c.firstSleeps) {
            EXPECT_GT(inner.slept.front(), 0);
            EXPECT_LE(inner.slept.front(), 10);
        }
    }
}

}  // namespace
}  // namespace ws::test
