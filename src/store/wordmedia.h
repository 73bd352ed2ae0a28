// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A word's picture or sound, plain only while the guard lives, as PlainDatabase keeps a
// database. The two rules are applied here once: a word that is no safe file name has no
// file, and a link in place of the file is a missing file.

#include "store/contentkind.h"

#include <QString>

namespace ws {

class AppFolder;
class mdu_MyCrypto;

class WordMedia {
public:
    // `kind`: ContentKind::Picture or ContentKind::Sound.
    WordMedia(const AppFolder& folder, mdu_MyCrypto& crypto, ContentKind kind,
              const QString& english);
    // Scrambled again (only tried: a failure leaves it to the exit hook and the next start's
    // sweep); the default picture stays plain by design.
    ~WordMedia();
    WordMedia(const WordMedia&) = delete;
    WordMedia& operator=(const WordMedia&) = delete;

    // The plain file to read, or empty when the word has none.
    const QString& path() const { return path_; }
    bool exists() const { return !path_.isEmpty(); }
    // Scrambles now, letting a failure propagate; the path is gone afterwards.
    void Scramble();

private:
    mdu_MyCrypto& crypto_;
    ContentKind kind_;
    QString english_;
    QString path_;
    bool scrambleAgain_ = false;
};

}  // namespace ws
