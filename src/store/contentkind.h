// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three kinds of content file, in one table: where each lies, its plain and scrambled
// extensions, the head that tells a plain file from a scrambled one, and the one file that
// stays plain by design (the default picture).

#include <QString>

#include <array>

namespace ws {

enum class ContentKind { Database, Sound, Picture };

struct ContentKindFacts {
    struct Part {
        int offset;
        const char* bytes;
        int length;
    };

    ContentKind kind;
    const char* folder;              // below the content folder; "" for the folder itself
    const char* plainExtension;      // with the dot
    const char* scrambledExtension;  // with the dot
    std::array<Part, 2> signature;   // parts with length 0 are unused
    const char* keptPlain;           // base name that stays plain, or nullptr

    bool KeepsPlain(const QString& base) const {
        return keptPlain && base.compare(QLatin1String(keptPlain), Qt::CaseInsensitive) == 0;
    }
};

const std::array<ContentKindFacts, 3>& ContentKinds();
const ContentKindFacts& FactsOf(ContentKind kind);

// The kind a file is by its place and name ('/'-separated, relative to the content folder,
// letter case aside), in its plain (`scrambled` false) or scrambled form; nullptr for none.
const ContentKindFacts* KindOf(const QString& relative, bool scrambled);

}  // namespace ws
