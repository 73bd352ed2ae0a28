// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files written so that a crash or a power cut leaves the old bytes or the new ones, never a
// mix: written beside, flushed, renamed over in one step, the folder flushed after.

#include "files/fileerror.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <sys/types.h>

namespace ws::files {

// Writes `bytes` as TARGET.XXXXXX`suffix`, flushed, and renames it over `target` in one step;
// the folder's entry is flushed after (a folder that refuses is no failure: the new file is in
// place). The old file's permissions carry over; a first file gets what the umask allows.
// Throws StoreError; every failure removes the temporary file. Hook: "create" and "write" with
// the temporary path, "rename" with `target`.
void WriteReplace(const QString& target, const QByteArray& bytes, const char* suffix = ".tmp",
                  const Hook& hook = {});

// Writes `bytes` to `path` (created or truncated; a link in its place is refused) and flushes
// the file: for a file of a fresh folder that is renamed into place afterwards. Hook: "write".
void WriteSynced(const QString& path, const QByteArray& bytes, const Hook& hook = {});

// Flushes a folder's entries (names created, renamed or removed in it). Hook: "sync".
void SyncFolder(const QString& path, const Hook& hook = {});

// Writes every byte; false with errno set (EIO for a write that took nothing).
bool WriteAll(int fd, const void* data, size_t size) noexcept;

// pread and pwrite: at `offset`, retried on EINTR; the count, or -1 with errno set.
long long ReadAt(int fd, void* data, size_t size, long long offset) noexcept;
long long WriteAt(int fd, const void* data, size_t size, long long offset) noexcept;

// The variant for the way out of the process (the store's exit hook runs after Qt's statics
// are gone): no Qt, no exception, no allocation. Makes ".wordstudy.PID-N.tmp" in the opened
// folder `dirFd` with `mode`, lets `fill` write it (false with errno set on a failure),
// flushes and closes it, and renames it over `name`. Returns 0 or the errno; the temporary
// file is removed on every failure.
using Fill = bool (*)(int out, void* context);
int ReplaceEntry(int dirFd, const char* name, mode_t mode, Fill fill, void* context) noexcept;

// Whether `name` is one ReplaceEntry uses for its temporary file.
bool IsReplaceTemporary(const QString& name);

}  // namespace ws::files
