#pragma once
// Where the program's content folder is. The program converts content files in place, so a
// pack it cannot write (an installed, read-only system folder) is used through a per-user
// copy in the user's data folder, made on first run and refreshed when the installed pack
// is newer. A folder the user can write (the build output, a copied folder) is used as is.

#include <QString>

namespace ws {

class ContentLocation {
public:
    static constexpr const char* kStampName = ".installed-pack";

    // `installedPack`: the executable's folder. `userDataHome`: the per-user data folder
    // (XDG data home + "/wordstudy"). Throws StoreError when a needed copy cannot be made.
    static QString Resolve(const QString& installedPack, const QString& userDataHome);

    static bool IsWritablePack(const QString& folder);
    // A fingerprint of the installed pack: changes whenever a file of it is replaced.
    static QString Fingerprint(const QString& pack);
};

}  // namespace ws
