// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copies a folder tree file by file, every file and folder flushed to disk before it
// returns, so that a copy renamed into place afterwards survives a crash or a power cut.
// Links and other special files are not followed and not copied.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace ws {

class FolderCopy {
public:
    // Relative path ('/'-separated) -> SHA-1 of the bytes copied.
    using Digests = QMap<QString, QByteArray>;
    // True for an entry (a file or a whole folder) that is to be left out.
    using Skip = std::function<bool(const QString& relative, bool isFolder)>;

    // Copies the tree below `from` into `to`, which is created and must not exist yet.
    // Throws StoreError naming the file and the system's reason; what was copied so far
    // stays for the caller to remove. `skipped` receives the special files left out.
    static Digests Copy(const QString& from, const QString& to, const Skip& skip = {},
                        QStringList* skipped = nullptr);

    // SHA-1 of every regular file below `root` (links and special files left out).
    static Digests DigestTree(const QString& root);

    // Writes `bytes` to `path` (created or truncated) and flushes the file.
    static void WriteSynced(const QString& path, const QByteArray& bytes);
    // Flushes a folder's entries (names created, renamed or removed in it).
    static void SyncFolder(const QString& path);

    // Test seam: runs before every change on disk ("mkdir", "write", "sync"), with the
    // path it is about to change. Empty by default.
    using FileOperationHook = std::function<void(const char* operation, const QString& path)>;
    static void SetFileOperationHook(FileOperationHook hook);
    static void BeforeChange(const char* operation, const QString& path);
};

}  // namespace ws
