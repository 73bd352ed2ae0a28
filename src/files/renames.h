// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renames of whole files and folders in one step, with what a file system that lacks the
// one-step form gets instead.

#include "files/fileerror.h"

#include <QString>

namespace ws::files {

// Renames `from` to `to`, replacing a file there. Throws StoreError. Hook: "rename" (from).
void Rename(const QString& from, const QString& to, const Hook& hook = {});

// Renames `from` to `to` only when nothing is at `to` (EEXIST otherwise). Where the file
// system has no such rename (EINVAL, ENOSYS), the check and the rename are two steps.
void RenameNoReplace(const QString& from, const QString& to, const Hook& hook = {});

// Swaps the two names in one step: afterwards `b` holds what `a` held and the other way
// round. Where the file system cannot (EINVAL, ENOSYS) the swap goes through `a`.old in three
// renames; a kill between them leaves both trees whole under one of the three names.
void Exchange(const QString& a, const QString& b, const Hook& hook = {});
// Where that fallback keeps `b`'s tree between its renames.
QString ExchangeAside(const QString& a);

// Test seam: the one-step forms fail with EINVAL, as on a file system without them.
void ForceRenameFallback(bool force);

// Removes a folder tree, or a link itself (never what it leads to). Missing is no error.
void RemoveTree(const QString& path);

}  // namespace ws::files
