#include "store/mdu_mycrypto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "store/appfolder.h"
#include "jet/jet4header.h"
#include "store/storeerror.h"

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
    static mdu_MyCrypto::FileOperationHook hook;
    return hook;
}

void BeforeChange(const char* operation, const QString& path) {
    if (Hook()) Hook()(operation, path);
}

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

bool IsFile(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A plain head is a few bytes at fixed offsets; the scrambled head is the same bytes with
// their bits reversed (every signature lies inside the prefix).
struct Signature {
    struct Part {
        int offset;
        QByteArray bytes;
    };
    std::vector<Part> parts;
    const char* plainExtension;
    const char* scrambledExtension;
};

enum class Form { Plain, Scrambled, Neither };

const Signature& SignatureOf(int kind) {
    static const Signature database{
        {{0, QByteArray(jet4::kMagic, jet4::kMagicLength)}}, ".mdb", ".dae"};
    static const Signature sound{{{0, "RIFF"}, {8, "WAVE"}}, ".wav", ".abw"};
    static const Signature picture{{{0, QByteArray("\xFF\xD8\xFF", 3)}}, ".jpg", ".pet"};
    switch (kind) {
        case 0:
            return database;
        case 1:
            return sound;
        default:
            return picture;
    }
}

Form HeadForm(const Signature& sig, const QString& path) {
    char head[32] = {};
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return Form::Neither;
    const ssize_t n = ::pread(fd.get(), head, sizeof head, 0);
    if (n <= 0) return Form::Neither;
    bool plain = true, scrambled = true;
    for (const auto& part : sig.parts) {
        for (int i = 0; i < part.bytes.size(); ++i) {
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

// Moves `source` to `target` in its `want` form. Returns whether a file now lies at
// `target`. rename() replaces an existing target in one step, so the old target is gone
// exactly when the source has taken its place.
bool Convert(const Signature& sig, Form want, const QString& source, const QString& target) {
    const Form other = want == Form::Plain ? Form::Scrambled : Form::Plain;
    if (IsFile(source)) {
        const bool transform = HeadForm(sig, source) != want;
        if (transform) mdu_MyCrypto::ScrambleFile(source);
        BeforeChange("rename", source);
        if (::rename(QFile::encodeName(source).constData(),
                     QFile::encodeName(target).constData()) != 0) {
            const int error = errno;
            if (transform) {
                try {
                    mdu_MyCrypto::ScrambleFile(source);  // leave the source as it was
                } catch (const StoreError&) {
                }
            }
            throw StoreError(QStringLiteral("Cannot rename \"%1\" to \"%2\": %3")
                                 .arg(Native(source), Native(target), Reason(error)));
        }
        return true;
    }
    if (!IsFile(target)) return false;
    // Left by an interrupted run: transformed under the target name, never renamed.
    if (HeadForm(sig, target) == other) mdu_MyCrypto::ScrambleFile(target);
    return true;
}

bool IsDefaultPicture(const QString& base) {
    return base.compare(QLatin1String("ljy"), Qt::CaseInsensitive) == 0;
}

}  // namespace

mdu_MyCrypto::mdu_MyCrypto(const AppFolder& folder) : folder_(folder) {}

unsigned char mdu_MyCrypto::ReverseBits(unsigned char b) { return kReverse[b]; }

void mdu_MyCrypto::SetFileOperationHook(FileOperationHook hook) { Hook() = std::move(hook); }

void mdu_MyCrypto::ScrambleFile(const QString& fullPath) {
    const QByteArray name = QFile::encodeName(fullPath);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return;
    Fd fd(::open(name.constData(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0)
        throw StoreError(
            QStringLiteral("Cannot open \"%1\": %2").arg(Native(fullPath), Reason(errno)));
    unsigned char buf[kPrefixLength];
    ssize_t n;
    do {
        n = ::pread(fd.get(), buf, sizeof buf, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        throw StoreError(
            QStringLiteral("Cannot read \"%1\": %2").arg(Native(fullPath), Reason(errno)));
    for (ssize_t i = 0; i < n; ++i) buf[i] = kReverse[buf[i]];
    BeforeChange("write", fullPath);
    ssize_t written;
    do {
        written = ::pwrite(fd.get(), buf, static_cast<size_t>(n), 0);
    } while (written < 0 && errno == EINTR);
    if (written != n)
        throw StoreError(QStringLiteral("Cannot write \"%1\": %2")
                             .arg(Native(fullPath), Reason(written < 0 ? errno : EIO)));
    if (::close(fd.release()) != 0)
        throw StoreError(
            QStringLiteral("Cannot write \"%1\": %2").arg(Native(fullPath), Reason(errno)));
}

void mdu_MyCrypto::ToPlain(Kind kind, const QString& dir, const QString& base, bool track) {
    const Signature& sig = SignatureOf(static_cast<int>(kind));
    const QString source = AppFolder::MatchEntry(dir, base + QLatin1String(sig.scrambledExtension));
    const QString target = AppFolder::MatchEntry(dir, base + QLatin1String(sig.plainExtension));
    if (Convert(sig, Form::Plain, source, target) && track) plainNow_.insert(target);
}

void mdu_MyCrypto::ToScrambled(Kind kind, const QString& dir, const QString& base) {
    const Signature& sig = SignatureOf(static_cast<int>(kind));
    const QString source = AppFolder::MatchEntry(dir, base + QLatin1String(sig.plainExtension));
    const QString target = AppFolder::MatchEntry(dir, base + QLatin1String(sig.scrambledExtension));
    Convert(sig, Form::Scrambled, source, target);
    plainNow_.remove(source);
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
    if (SplitDatabasePath(path, dir, base)) ToPlain(Kind::Database, dir, base, true);
}

void mdu_MyCrypto::DatabaseToScrambled(const QString& path) {
    QString dir, base;
    if (SplitDatabasePath(path, dir, base)) ToScrambled(Kind::Database, dir, base);
}

void mdu_MyCrypto::SoundToPlain(const QString& english) {
    if (AppFolder::IsSafeName(english))
        ToPlain(Kind::Sound, folder_.Path(QStringLiteral("voice")), english, true);
}

void mdu_MyCrypto::SoundToScrambled(const QString& english) {
    if (AppFolder::IsSafeName(english))
        ToScrambled(Kind::Sound, folder_.Path(QStringLiteral("voice")), english);
}

void mdu_MyCrypto::PictureToPlain(const QString& english) {
    if (AppFolder::IsSafeName(english))
        ToPlain(Kind::Picture, folder_.Path(QStringLiteral("pics")), english,
                !IsDefaultPicture(english));
}

void mdu_MyCrypto::PictureToScrambled(const QString& english) {
    if (AppFolder::IsSafeName(english))
        ToScrambled(Kind::Picture, folder_.Path(QStringLiteral("pics")), english);
}

void mdu_MyCrypto::ScrambleAllLeftPlain() noexcept {
    const QSet<QString> left = std::exchange(plainNow_, {});
    for (const QString& plain : left) {
        const QFileInfo info(plain);
        const QString suffix = QLatin1Char('.') + info.suffix().toLower();
        for (int kind = 0; kind < 3; ++kind) {
            const Signature& sig = SignatureOf(kind);
            if (suffix != QLatin1String(sig.plainExtension)) continue;
            try {
                const QString target = AppFolder::MatchEntry(
                    info.path(), info.completeBaseName() + QLatin1String(sig.scrambledExtension));
                Convert(sig, Form::Scrambled, plain, target);
            } catch (...) {
                // Best effort on the way out: the next run repairs what is left.
            }
        }
    }
}

}  // namespace ws
