#pragma once
// Packs a teacher's word list and media into a complete content folder: the two databases,
// the word pictures and sounds (scrambled), the application content (plain) and the
// settings file.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ws {

struct PackResult {
    QStringList errors;    // when not empty, nothing was written
    QStringList warnings;  // packed anyway
    int wordCount = 0;
    int16_t book = 0, unit = 0;  // the unit stored for study
    bool ok() const { return errors.isEmpty(); }
};

class ContentPacker {
public:
    static constexpr const char* kWordListName = "words.tsv";
    static constexpr const char* kWordDatabaseName = "ljyword";
    static constexpr const char* kMakerHomePage = "https://qhedu.test/";
    static constexpr const char* kMakerWebHost = "qhedu.test";
    static constexpr int kPictureWidth = 400, kPictureHeight = 260;

    // `sampleAppContent`: the application content (appvoice/, AppPics/, Pics/ljy.jpg) used
    // when the source has no app/ folder.
    explicit ContentPacker(QString sampleAppContent);

    // `out` must not exist or be an empty folder. An empty `password` is replaced by a
    // generated one. The folder appears whole or not at all.
    PackResult Build(const QString& source, const QString& out, const QString& password) const;

private:
    QString sampleAppContent_;
};

}  // namespace ws
