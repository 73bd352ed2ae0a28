// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/stylepixmaps.h"

#include <QPixmap>
#include <QPixmapCache>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(StylePixmapsTest, TheKeyIsTheOneQPixmapLoadCachesUnder) {
    const QString frame =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    // The cache is shared by the whole process, so it is emptied first; a hit below can then come
    // from this load alone.
    QPixmapCache::clear();
    const QPixmap loaded(frame);
    ASSERT_FALSE(loaded.isNull());
    QPixmap cached;
    EXPECT_TRUE(QPixmapCache::find(PixmapLoadCacheKey(frame), &cached));
    // Equal cache keys mean the same pixmap data, not just some entry under that name.
    EXPECT_EQ(cached.cacheKey(), loaded.cacheKey());
    EXPECT_FALSE(QPixmapCache::find(PixmapLoadCacheKey(QStringLiteral(":/no/such.png")), &cached));
}

}  // namespace
}  // namespace ws::test
