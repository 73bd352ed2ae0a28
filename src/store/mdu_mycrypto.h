#pragma once
#include <QSet>
#include <QString>

namespace ws {

class AppFolder;

// Scrambled content files: the first kPrefixLength bytes of a file have their bit order
// reversed; the transform is its own inverse. Each kind has a plain and a scrambled name.
// Failures (cannot open, delete, rename) throw StoreError.
class mdu_MyCrypto {
public:
    static constexpr qint64 kPrefixLength = 4096;  // one file-system block

    explicit mdu_MyCrypto(const AppFolder& folder);

    static unsigned char ReverseBits(unsigned char b);
    // Transforms the prefix in place; a missing file is left alone. The prefix is read in
    // one read and written back in one write.
    static void ScrambleFile(const QString& fullPath);

    // `path`: a database file path with any 4-character extension (".dae" or ".mdb").
    void DatabaseToPlain(const QString& path);
    void DatabaseToScrambled(const QString& path);
    // `english`: the word as the caller passes it; an unsafe name is treated as missing.
    void SoundToPlain(const QString& english);
    void SoundToScrambled(const QString& english);
    void PictureToPlain(const QString& english);
    void PictureToScrambled(const QString& english);

    // Every file this run turned plain and has not scrambled again (the default picture
    // "ljy" excepted, which stays plain by design). Used to clean up before a fatal exit.
    const QSet<QString>& PlainNow() const { return plainNow_; }
    void ScrambleAllLeftPlain() noexcept;

private:
    const AppFolder& folder_;
    QSet<QString> plainNow_;  // absolute plain paths
};

}  // namespace ws
