// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/contentkind.h"

#include "jet/jet4header.h"
#include "store/moduledb2.h"

namespace ws {

// Keeps the table of content kinds and finds a row by enum value or by a file's place and name.
// The rows must stand in the order of ContentKind, because FactsOf uses the enum value as the
// index.
const std::array<ContentKindFacts, 3>& ContentKinds() {
    static const std::array<ContentKindFacts, 3> kinds = {{
        {ContentKind::Database, "", ".mdb", ".dae", {{{0, jet4::kMagic, jet4::kMagicLength}}},
         nullptr},
        {ContentKind::Sound, "voice", ".wav", ".abw", {{{0, "RIFF", 4}, {8, "WAVE", 4}}},
         nullptr},
        {ContentKind::Picture, "Pics", ".jpg", ".pet", {{{0, "\xFF\xD8\xFF", 3}}},
         ModuleDB2::kDefaultPicture},
    }};
    return kinds;
}

const ContentKindFacts& FactsOf(ContentKind kind) {
    return ContentKinds()[static_cast<size_t>(kind)];
}

const ContentKindFacts* KindOf(const QString& relative, bool scrambled) {
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    // "voice/a.wav" gives "voice"; "a.mdb" gives an empty folder, which matches the Database row.
    // "Pics/x/a.jpg" gives "Pics/x" and matches none.
    const QString folder = slash < 0 ? QString() : relative.left(slash);
    const QString name = relative.mid(slash + 1);
    for (const ContentKindFacts& k : ContentKinds()) {
        const QLatin1String extension(scrambled ? k.scrambledExtension : k.plainExtension);
        if (folder.compare(QLatin1String(k.folder), Qt::CaseInsensitive) == 0 &&
            name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
            return &k;
    }
    return nullptr;
}

}  // namespace ws
