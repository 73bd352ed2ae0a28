// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/mdu_mycrypto.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "files/durablewrite.h"
#include "store/appfolder.h"
#include "store/contentkind.h"
#include "files/nofollow.h"
#include "store/storeerror.h"
#include "files/uniquefd.h"

namespace ws {

namespace {

constexpr std::array<unsigned char, 256> MakeReverseTable() {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
        int r = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (b & (1 << bit)) r |= 1 << (7 - bit);
        t[b] = static_cast<unsigned char>(r);
    }
    return t;
}
constexpr auto kReverse = MakeReverseTable();

mdu_MyCrypto::FileOperationHook& Hook() {
    // Like every static the conversions use, never destroyed: the exit hook converts after
    // the statics made since its registration are gone.
    static auto* hook = new mdu_MyCrypto::FileOperationHook;
    return *hook;
}

void BeforeChange(const char* operation, const QString& path) {
    if (Hook()) Hook()(operation, path);
}

using files::Native;
using files::Reason;

using nofollow::EntryKind;
using nofollow::Folder;

using Fd = UniqueFd;

enum class Form { Plain, Scrambled, Neither };

// The scrambled head is the plain signature with its bits reversed (every signature lies
// inside the prefix).
Form HeadForm(const ContentKindFacts& sig, const Folder& dir, const QByteArray& name) {
    char head[32] = {};
    Fd fd(dir.OpenEntry(name, Folder::Access::Read));
    if (fd.get() < 0) return Form::Neither;
    const long long n = files::ReadAt(fd.get(), head, sizeof head, 0);
    if (n <= 0) return Form::Neither;
    bool plain = true, scrambled = true;
    for (const auto& part : sig.signature) {
        for (int i = 0; i < part.length; ++i) {
            const int at = part.offset + i;
            if (at >= n) return Form::Neither;
            const auto b = static_cast<unsigned char>(head[at]);
            const auto want = static_cast<unsigned char>(part.bytes[i]);
            plain = plain && b == want;
            scrambled = scrambled && b == kReverse[want];
        }
    }
    return plain ? Form::Plain : scrambled ? Form::Scrambled : Form::Neither;
}

// What the fresh copy of a file with more hard links gets: the transformed prefix, then the
// rest of the old file.
struct FreshCopy {
    int in;
    const unsigned char* prefix;
    size_t length;
};

bool FillFreshCopy(int out, void* context) {
    const auto& copy = *static_cast<const FreshCopy*>(context);
    if (!files::WriteAll(out, copy.prefix, copy.length)) return false;
    unsigned char buf[1 << 16];
    for (long long at = static_cast<long long>(copy.length);;) {
        const long long n = files::ReadAt(copy.in, buf, sizeof buf, at);
        if (n < 0) return false;
        if (n == 0) return true;
        if (!files::WriteAll(out, buf, static_cast<size_t>(n))) return false;
        at += n;
    }
}

// Writes the transformed prefix and the rest of `in` into a new file of the folder and
// renames it over `name`: the old inode, which another name shares, keeps its bytes. The
// file layer's Qt-free replace, since the exit hook runs this too.
void ReplaceWithFreshCopy(const Folder& dir, const QByteArray& name, int in,
                          const struct stat& st, const unsigned char* prefix, size_t length) {
    const QString path = dir.PathOf(name);
    BeforeChange("write", path);
    FreshCopy copy{in, prefix, length};
    if (const int error = files::ReplaceEntry(dir.fd(), name.constData(), st.st_mode & 07777,
                                              &FillFreshCopy, &copy))
        throw StoreError(QCoreApplication::translate("store", "Cannot write \"%1\": %2").arg(Native(path), Reason(error)));
}

// Transforms the prefix of the folder's entry `name` (see ScrambleFile).
void ScrambleEntry(const Folder& dir, const QByteArray& name) {
    const QString path = dir.PathOf(name);
    const nofollow::Entry entry = nofollow::Inspect(dir, name);
    if (entry.kind == EntryKind::Link) nofollow::ReportLink(path);
    if (entry.kind != EntryKind::File) return;
    Fd fd(dir.OpenEntry(name, Folder::Access::ReadWrite));
    if (fd.get() < 0) {
        if (errno == ENOENT) return;
        throw StoreError(QCoreApplication::translate("store", "Cannot open \"%1\": %2").arg(Native(path), Reason(errno)));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw StoreError(QCoreApplication::translate("store", "Cannot open \"%1\": %2").arg(Native(path), Reason(errno)));
    if (!S_ISREG(st.st_mode)) return;
    unsigned char buf[mdu_MyCrypto::kPrefixLength];
    const long long n = files::ReadAt(fd.get(), buf, sizeof buf, 0);
    if (n < 0)
        throw StoreError(QCoreApplication::translate("store", "Cannot read \"%1\": %2").arg(Native(path), Reason(errno)));
    for (ssize_t i = 0; i < n; ++i) buf[i] = kReverse[buf[i]];
    if (st.st_nlink > 1) {
        ReplaceWithFreshCopy(dir, name, fd.get(), st, buf, static_cast<size_t>(n));
        return;
    }
    BeforeChange("write", path);
    const long long written = files::WriteAt(fd.get(), buf, static_cast<size_t>(n), 0);
    if (written != n)
        throw StoreError(QCoreApplication::translate("store", "Cannot write \"%1\": %2")
                             .arg(Native(path), Reason(written < 0 ? errno : EIO)));
    if (::close(fd.release()) != 0)
        throw StoreError(QCoreApplication::translate("store", "Cannot write \"%1\": %2").arg(Native(path), Reason(errno)));
}

void Rename(const Folder& dir, const QByteArray& source, const QByteArray& target) {
    BeforeChange("rename", dir.PathOf(source));
    if (const int error = dir.RenameEntry(source, target))
        throw StoreError(QCoreApplication::translate("store", "Cannot rename \"%1\" to \"%2\": %3")
                             .arg(Native(dir.PathOf(source)), Native(dir.PathOf(target)),
                                  Reason(error)));
}

// Moves `source` to `target` in its `want` form. Returns whether a file now lies at
// `target`. renameat() replaces an existing target entry in one step (a link there is
// replaced, never followed), so the old target is gone exactly when the source has taken
// its place.
bool Convert(const ContentKindFacts& sig, Form want, const Folder& dir, const QByteArray& source,
             const QByteArray& target) {
    if (!dir.valid()) return false;
    const EntryKind sourceKind = nofollow::Inspect(dir, source).kind;
    if (sourceKind == EntryKind::Link) nofollow::ReportLink(dir.PathOf(source));
    if (sourceKind == EntryKind::File) {
        if (want == Form::Plain) {
            Rename(dir, source, target);
            if (HeadForm(sig, dir, target) != Form::Plain) ScrambleEntry(dir, target);
            return true;
        }
        const bool transform = HeadForm(sig, dir, source) != want;
        if (transform) ScrambleEntry(dir, source);
        try {
            Rename(dir, source, target);
        } catch (const StoreError&) {
            if (transform) {
                try {
                    ScrambleEntry(dir, source);  // leave the source as it was
                } catch (const StoreError&) {
                }
            }
            throw;
        }
        return true;
    }
    const EntryKind targetKind = nofollow::Inspect(dir, target).kind;
    if (targetKind == EntryKind::Link) nofollow::ReportLink(dir.PathOf(target));
    if (targetKind != EntryKind::File) return false;
    // Left by an interrupted run: transformed under the target name, never renamed.
    const Form other = want == Form::Plain ? Form::Scrambled : Form::Plain;
    if (HeadForm(sig, dir, target) == other) ScrambleEntry(dir, target);
    return true;
}

std::vector<mdu_MyCrypto*>& Instances() {
    // Never destroyed: the exit hook may run after other statics are gone.
    static auto* instances = new std::vector<mdu_MyCrypto*>;
    return *instances;
}

}  // namespace

mdu_MyCrypto::mdu_MyCrypto(const AppFolder& folder) : folder_(folder) {
    static const bool hooked = [] {
        std::atexit(&mdu_MyCrypto::ScrambleEveryInstance);
        std::at_quick_exit(&mdu_MyCrypto::ScrambleEveryInstance);
        return true;
    }();
    (void)hooked;
    Instances().push_back(this);
}

mdu_MyCrypto::~mdu_MyCrypto() { std::erase(Instances(), this); }

void mdu_MyCrypto::ScrambleEveryInstance() noexcept {
    static bool running = false;
    if (std::exchange(running, true)) return;
    for (mdu_MyCrypto* crypto : Instances()) crypto->ScrambleAllLeftPlain();
    running = false;
}

unsigned char mdu_MyCrypto::ReverseBits(unsigned char b) { return kReverse[b]; }

void mdu_MyCrypto::ScrambleInMemory(QByteArray& bytes) {
    const qsizetype n = std::min<qsizetype>(bytes.size(), kPrefixLength);
    auto* at = reinterpret_cast<unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < n; ++i) at[i] = kReverse[at[i]];
}

void mdu_MyCrypto::SetFileOperationHook(FileOperationHook hook) { Hook() = std::move(hook); }

void mdu_MyCrypto::ScrambleFile(const QString& fullPath) {
    const QFileInfo info(fullPath);
    const Folder dir = Folder::Open(info.path());
    if (!dir.valid() && errno != ENOENT && errno != ENOTDIR)
        throw StoreError(
            QCoreApplication::translate("store", "Cannot open \"%1\": %2").arg(Native(fullPath), Reason(errno)));
    if (dir.valid()) ScrambleEntry(dir, QFile::encodeName(info.fileName()));
}

bool mdu_MyCrypto::IsFreshCopyName(const QString& name) { return files::IsReplaceTemporary(name); }

void mdu_MyCrypto::ToPlain(ContentKind kind, const QString& dir, const QString& base) {
    const ContentKindFacts& sig = FactsOf(kind);
    const bool track = !sig.KeepsPlain(base);
    const Folder folder = Folder::OpenBelow(folder_.root(), dir);
    if (!folder.valid()) return;
    const QByteArray source = folder.Match(base + QLatin1String(sig.scrambledExtension));
    const QByteArray target = folder.Match(base + QLatin1String(sig.plainExtension));
    // Recorded before the change: a failure half way still leaves the file to clean up.
    const QString plain = folder.PathOf(target);
    const bool known = plainNow_.contains(plain);
    if (track) plainNow_.insert(plain);
    if (!Convert(sig, Form::Plain, folder, source, target) && !known) plainNow_.remove(plain);
}

void mdu_MyCrypto::ToScrambled(ContentKind kind, const QString& dir, const QString& base) {
    const ContentKindFacts& sig = FactsOf(kind);
    const Folder folder = Folder::OpenBelow(folder_.root(), dir);
    if (!folder.valid()) return;
    const QByteArray source = folder.Match(base + QLatin1String(sig.plainExtension));
    const QByteArray target = folder.Match(base + QLatin1String(sig.scrambledExtension));
    Convert(sig, Form::Scrambled, folder, source, target);
    plainNow_.remove(folder.PathOf(source));
}

namespace {
// Splits a database path into its folder and its name without the 4-character extension.
bool SplitDatabasePath(const QString& path, QString& dir, QString& base) {
    if (path.size() <= 4) return false;
    const QFileInfo info(path.left(path.size() - 4));
    dir = info.path();
    base = info.fileName();
    return AppFolder::IsSafeName(base);
}
}  // namespace

void mdu_MyCrypto::DatabaseToPlain(const QString& path) {
    QString dir, base;
    if (SplitDatabasePath(path, dir, base)) ToPlain(ContentKind::Database, dir, base);
}

void mdu_MyCrypto::DatabaseToScrambled(const QString& path) {
    QString dir, base;
    if (SplitDatabasePath(path, dir, base)) ToScrambled(ContentKind::Database, dir, base);
}

void mdu_MyCrypto::WordFileToPlain(ContentKind kind, const QString& english) {
    if (AppFolder::IsSafeName(english))
        ToPlain(kind, folder_.Path(QLatin1String(FactsOf(kind).folder)), english);
}

void mdu_MyCrypto::WordFileToScrambled(ContentKind kind, const QString& english) {
    if (AppFolder::IsSafeName(english))
        ToScrambled(kind, folder_.Path(QLatin1String(FactsOf(kind).folder)), english);
}

void mdu_MyCrypto::SoundToPlain(const QString& english) {
    WordFileToPlain(ContentKind::Sound, english);
}
void mdu_MyCrypto::SoundToScrambled(const QString& english) {
    WordFileToScrambled(ContentKind::Sound, english);
}
void mdu_MyCrypto::PictureToPlain(const QString& english) {
    WordFileToPlain(ContentKind::Picture, english);
}
void mdu_MyCrypto::PictureToScrambled(const QString& english) {
    WordFileToScrambled(ContentKind::Picture, english);
}

void mdu_MyCrypto::ScrambleAllLeftPlain() noexcept {
    const QSet<QString> left = std::exchange(plainNow_, {});
    for (const QString& plain : left) {
        const QFileInfo info(plain);
        const QString suffix = QLatin1Char('.') + info.suffix().toLower();
        for (const ContentKindFacts& kind : ContentKinds()) {
            if (suffix != QLatin1String(kind.plainExtension)) continue;
            try {
                ToScrambled(kind.kind, info.path(), info.completeBaseName());
            } catch (...) {
                // Best effort on the way out: the next run's sweep repairs what is left.
            }
        }
    }
    plainNow_.clear();
}

}  // namespace ws
