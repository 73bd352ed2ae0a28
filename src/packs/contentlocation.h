// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program's content folder is. The program converts content files in place, so a
// pack it cannot write (an installed, read-only system folder) is used through a per-user
// copy in the user's data folder, made on first run and refreshed when the installed pack
// changes. A folder the user can write (the build output, a copied folder) is used as is.
//
// A refresh never deletes what a user put into the copy: a copy that holds files the
// installed pack did not have, or files that differ from what was copied, stays whole
// under a dated name beside the fresh one.

#include <QString>

#include <functional>

namespace ws {

class ContentLocation {
public:
    static constexpr const char* kStampName = ".installed-pack";
    // What the copy received: one line "sha1 relative-path" a file.
    static constexpr const char* kManifestName = ".installed-files";
    static constexpr const char* kCopyName = "content";
    static constexpr const char* kFreshName = "content.new";

    // Brings what the user chose in the old copy over to the fresh one before it replaces
    // the old; throws StoreError when the fresh copy cannot be written.
    using Carry = std::function<void(const QString& oldCopy, const QString& freshCopy)>;

    struct Resolved {
        QString folder;
        QString keptCopy;  // an old copy with the user's files, kept under this name by this run
    };

    // `installedPack`: the executable's folder. `userDataHome`: the per-user data folder
    // (XDG data home + "/wordstudy"), whose lock the caller holds. Throws StoreError with
    // the system's reason when a needed copy cannot be made; no half-made copy is left.
    static Resolved Resolve(const QString& installedPack, const QString& userDataHome,
                            const Carry& carry = {});

    // The per-user copy of `installedPack`, made or refreshed when its fingerprint changed.
    static Resolved Refresh(const QString& installedPack, const QString& userDataHome,
                            const Carry& carry = {});

    static bool IsWritablePack(const QString& folder);
    // A fingerprint of the installed pack: changes whenever a file of it is replaced.
    static QString Fingerprint(const QString& pack);
    // Whether the copy holds anything but what it was made with, in either form of the
    // converted files (a copy without a record of what it received counts as changed).
    static bool HoldsUserFiles(const QString& copy);

    // The one-time message about a kept copy.
    static QString KeptCopyNotice(const QString& keptCopy);
};

}  // namespace ws
