// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three kinds of content file with their conversions, for tables that run over every
// kind: the database `<database>.mdb`/`.dae` of `jetSize` bytes, a sound and a picture of
// `mediaSize` bytes, each named by its path below the content folder.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "store/mdu_mycrypto.h"
#include "storetest.h"

namespace ws::test {

struct ConversionKind {
    const char* name;
    QString plainName, scrambledName;
    QByteArray plain;
    std::function<void(mdu_MyCrypto&, const QString& root)> toPlain, toScrambled;
};

inline std::vector<ConversionKind> ConversionKinds(const QString& database, int jetSize,
                                                   int mediaSize) {
    return {
        {"database", database + ".mdb", database + ".dae", PlainJet(jetSize),
         [database](mdu_MyCrypto& c, const QString& r) {
             c.DatabaseToPlain(r + "/" + database + ".dae");
         },
         [database](mdu_MyCrypto& c, const QString& r) {
             c.DatabaseToScrambled(r + "/" + database + ".mdb");
         }},
        {"sound", "voice/w.wav", "voice/w.abw", PlainWav(mediaSize),
         [](mdu_MyCrypto& c, const QString&) { c.SoundToPlain("w"); },
         [](mdu_MyCrypto& c, const QString&) { c.SoundToScrambled("w"); }},
        {"picture", "Pics/w.jpg", "Pics/w.pet", PlainJpeg(mediaSize),
         [](mdu_MyCrypto& c, const QString&) { c.PictureToPlain("w"); },
         [](mdu_MyCrypto& c, const QString&) { c.PictureToScrambled("w"); }},
    };
}

}  // namespace ws::test
