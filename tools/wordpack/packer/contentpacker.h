// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Packs a teacher's word list and media into a complete content folder: the two databases,
// the word pictures and sounds (scrambled), the application content (plain) and the
// settings file.

#include "packer/mediabatch.h"
#include "packer/packreport.h"
#include "packer/pictureconverter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace ws {

struct PackResult {
    QStringList errors;    // when not empty, nothing was written
    QStringList warnings;  // packed anyway
    QStringList notes;     // what the packer decided, for example the word list's encoding
    std::vector<WordListNotice> lists;  // words without a picture, spoken, silent: whole
    int wordCount = 0, unitCount = 0;
    int16_t book = 0, unit = 0;  // the unit stored for study
    MediaCounts media;
    QStringList synthesised;  // words the packer spoke
    qint64 outputBytes = 0;
    bool ok() const { return errors.isEmpty(); }
};

struct PackOptions {
    QString password;  // empty: one is generated
    PictureConverter::Fit fit = PictureConverter::Fit::Auto;
    bool speakMissing = true;
    int maxSeconds = SoundConverter::kMaxSeconds;  // 1 to SoundConverter::kMaxSecondsLimit
    QString voice = QStringLiteral("en-gb");
    std::function<void(const MediaProgress&)> onProgress;
};

class ContentPacker {
public:
    // The hidden folders a build fills before it renames one into place.
    static constexpr const char* kStagingPrefix = ".wordpack-";

    // The word list's names, in the order they are looked for; a source has exactly one.
    static QStringList WordListNames();
    static constexpr const char* kWordDatabaseName = "ljyword";
    static constexpr const char* kMakerHomePage = "https://qhedu.test/";
    static constexpr const char* kMakerWebHost = "qhedu.test";

    // `sampleAppContent`: the application content (appvoice/, AppPics/, Pics/ljy.jpg) used
    // when the source has no app/ folder.
    explicit ContentPacker(QString sampleAppContent);

    // `out` must not exist or be an empty folder. An empty `password` is replaced by a
    // generated one. The folder appears whole or not at all, with the build's whole report
    // in PackReport::kFileName.
    PackResult Build(const QString& source, const QString& out, const PackOptions& options) const;
    PackResult Build(const QString& source, const QString& out, const QString& password) const;

private:
    QString sampleAppContent_;
};

}  // namespace ws
