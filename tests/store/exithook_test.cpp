// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever ends the process through exit() or quick_exit() (Qt calls exit(1) when the
// display's connection breaks, past every guard on the stack) first scrambles every file
// that is plain at that moment; the hook is safe against running after a clean-up.
#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <cstdlib>

#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "storetest.h"

namespace ws::test {
namespace {

TEST(ExitHook, ExitAndQuickExitScrambleWhatIsPlainFirst) {
    const QByteArray jpg = PlainJpeg(6000), wav = PlainWav(6000), jet = PlainJet(3 * 4096);
    enum class End { Exit, QuickExit, ExitAfterCleanUp, DestroyedFirst };
    for (End end : {End::Exit, End::QuickExit, End::ExitAfterCleanUp, End::DestroyedFirst}) {
        SCOPED_TRACE(static_cast<int>(end));
        QTemporaryDir tmp;
        const QString root = tmp.path() + "/app";
        for (const char* sub : {"Pics", "voice"}) QDir().mkpath(root + "/" + sub);
        WriteBytes(root + "/Pics/cat.pet", Scrambled(jpg));
        WriteBytes(root + "/voice/cat.abw", Scrambled(wav));
        WriteBytes(root + "/words.dae", Scrambled(jet));
        WriteBytes(root + "/Pics/ljy.jpg", jpg);  // the default picture stays plain
        const QStringList atRest = FilesBelow(root);

        const int status = RunInChild([&] {
            AppFolder folder(root);
            // Two stores alive at once, as a test or the packer may have them.
            auto* crypto = new mdu_MyCrypto(folder);
            mdu_MyCrypto other(folder);
            crypto->PictureToPlain("cat");
            crypto->PictureToPlain("ljy");
            other.SoundToPlain("cat");
            crypto->DatabaseToPlain(root + "/words.dae");
            if (FilesBelow(root).filter(".abw").size() + FilesBelow(root).filter(".pet").size() != 0)
                return 2;
            switch (end) {
                case End::Exit:
                    std::exit(7);
                case End::QuickExit:
                    std::quick_exit(7);
                case End::ExitAfterCleanUp:
                    crypto->ScrambleAllLeftPlain();
                    other.ScrambleAllLeftPlain();
                    std::exit(7);
                case End::DestroyedFirst:
                    // A store that is gone no longer answers for its files.
                    delete crypto;
                    std::exit(7);
            }
            return 0;
        });
        EXPECT_EQ(status, 7);
        if (end == End::DestroyedFirst) {
            EXPECT_TRUE(QFile::exists(root + "/Pics/cat.jpg"));
            EXPECT_TRUE(QFile::exists(root + "/voice/cat.abw"));
            continue;
        }
        EXPECT_EQ(FilesBelow(root), atRest);
        EXPECT_EQ(ReadBytes(root + "/Pics/cat.pet"), Scrambled(jpg));
        EXPECT_EQ(ReadBytes(root + "/voice/cat.abw"), Scrambled(wav));
        EXPECT_EQ(ReadBytes(root + "/words.dae"), Scrambled(jet));
    }
}

}  // namespace
}  // namespace ws::test
