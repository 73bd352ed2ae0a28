// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/imagepluginwarmup.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// What is no library, or no folder at all, is passed over; the warm-up still ends.
TEST(ImagePluginWarmupTest, AMissingFolderOrFilesThatAreNoLibrariesLoadNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile junk(dir.filePath("libjunk.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an ELF file");
    junk.close();
    for (const QString& folder : {dir.path(), dir.filePath("missing")})
        EXPECT_NO_THROW({ const ImagePluginWarmup warmup(folder); }) << folder.toStdString();
    EXPECT_FALSE(ImagePluginWarmup::DefaultFolder().isEmpty());
}

}  // namespace
}  // namespace ws::test
