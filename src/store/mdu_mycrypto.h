// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QSet>
#include <QString>
#include <functional>

namespace ws {

class AppFolder;
enum class ContentKind;

// Scrambled content files: the first kPrefixLength bytes of a file have their bit order
// reversed; the transform is its own inverse. Each kind has a plain and a scrambled name.
// Failures (cannot open, write, rename) throw StoreError with the system's reason.
//
// A conversion judges the file by its head (JPEG, WAV or Jet signature, plain or
// bit-reversed), so a run interrupted between transforming and renaming is repaired by the
// next conversion instead of being inverted again. To plain renames first and transforms
// under the plain name, to scrambled transforms first: whatever a kill leaves half done
// carries the plain name, which the start-up sweep looks for.
//
// Content files are reached without following a link: a link in place of a content file is
// a missing file, reported once and left as it is. A file with more than one hard link is
// transformed into a fresh copy renamed over its name, so its other names keep their bytes.
class mdu_MyCrypto {
public:
    static constexpr qint64 kPrefixLength = 4096;  // one file-system block

    // While it lives, the instance's plain files are scrambled again by exit() and
    // quick_exit() as well (the display's connection breaking ends the program through
    // exit(), past every guard on the stack).
    explicit mdu_MyCrypto(const AppFolder& folder);
    ~mdu_MyCrypto();
    mdu_MyCrypto(const mdu_MyCrypto&) = delete;
    mdu_MyCrypto& operator=(const mdu_MyCrypto&) = delete;

    static unsigned char ReverseBits(unsigned char b);
    // The prefix transformed as ScrambleFile transforms a file's (either way).
    static void ScrambleInMemory(QByteArray& bytes);
    // Transforms the prefix in place; a missing file, a link or a folder is left alone. The
    // prefix is read in one read and written back in one write; a shorter file keeps its
    // length. A file with more than one link is replaced by a transformed fresh copy.
    static void ScrambleFile(const QString& fullPath);
    // Name pattern of the fresh copies (".wordstudy.PID-N.tmp"): one left by a kill is
    // removed by the start-up sweep.
    static bool IsFreshCopyName(const QString& name);

    // `path`: a database file path with any 4-character extension (".dae" or ".mdb").
    void DatabaseToPlain(const QString& path);
    void DatabaseToScrambled(const QString& path);
    // `english`: the word as the caller passes it; an unsafe name is treated as missing.
    void SoundToPlain(const QString& english);
    void SoundToScrambled(const QString& english);
    void PictureToPlain(const QString& english);
    void PictureToScrambled(const QString& english);
    // The same for either kind of word file (ContentKind::Sound or Picture).
    void WordFileToPlain(ContentKind kind, const QString& english);
    void WordFileToScrambled(ContentKind kind, const QString& english);

    // Every file this run turned plain (or found plain and used) and has not scrambled
    // again, the default picture "ljy" excepted, which stays plain by design. Used to
    // clean up before a fatal exit. Safe to call again: a second call finds nothing.
    const QSet<QString>& PlainNow() const { return plainNow_; }
    void ScrambleAllLeftPlain() noexcept;

    // Test seam: runs before every change on disk ("write" of a prefix, "rename"), with
    // the path it is about to change. Empty by default.
    using FileOperationHook = std::function<void(const char* operation, const QString& path)>;
    static void SetFileOperationHook(FileOperationHook hook);

private:
    void ToPlain(ContentKind kind, const QString& dir, const QString& base);
    void ToScrambled(ContentKind kind, const QString& dir, const QString& base);
    static void ScrambleEveryInstance() noexcept;

    const AppFolder& folder_;
    QSet<QString> plainNow_;  // absolute plain paths
};

}  // namespace ws
