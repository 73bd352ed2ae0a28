// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/wordpicture.h"

#include "files/nofollow.h"
#include "store/appfolder.h"
#include "store/contentkind.h"
#include "store/mdu_mycrypto.h"
#include "store/wordmedia.h"

#include <QFile>

namespace ws {

QByteArray ReadWordPicture(const AppFolder& folder, mdu_MyCrypto& crypto, const QString& english) {
    if (!AppFolder::IsSafeName(english)) return {};
    const ContentKindFacts& facts = FactsOf(ContentKind::Picture);
    const bool plain = facts.KeepsPlain(english);
    // Only the expected state is looked for: a file present only under the other extension misses
    // here and falls through to the conversion below.
    const QLatin1String extension(plain ? facts.plainExtension : facts.scrambledExtension);
    if (std::optional<QByteArray> bytes = nofollow::ReadBelow(
            folder.root(), folder.Path(QLatin1String(facts.folder)), english + extension)) {
        // The same call turns scrambled bytes plain; the default picture is plain already and must
        // skip it.
        if (!plain) mdu_MyCrypto::ScrambleInMemory(*bytes);
        return *bytes;
    }
    WordMedia media(folder, crypto, ContentKind::Picture, english);
    QByteArray picture;
    if (media.exists()) {
        QFile file(media.path());
        if (file.open(QIODevice::ReadOnly)) picture = file.readAll();
    }
    // The file is closed by now. A failure to scramble throws from here, and the picture is not
    // returned.
    media.Scramble();
    return picture;
}

}  // namespace ws
