// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/settingswriter.h"

#include "jet/jet4writer.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/storeerror.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace ws {

namespace {

SettingsWriter::FileOperationHook& Hook() {
    static SettingsWriter::FileOperationHook hook;
    return hook;
}

void BeforeChange(const char* operation, const QString& path) {
    if (Hook()) Hook()(operation, path);
}

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void Fail(const char* what, const QString& path, int error) {
    throw StoreError(
        QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(what), Native(path), Reason(error)));
}

// The temporary file from its creation until it has been renamed: closed and removed on
// every way out that did not rename it.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& target) {
        name_ = QFile::encodeName(target) + ".XXXXXX" + SettingsWriter::kTemporarySuffix;
        BeforeChange("create", QFile::decodeName(name_));
        fd_ = ::mkostemps(name_.data(), static_cast<int>(std::strlen(SettingsWriter::kTemporarySuffix)),
                          O_CLOEXEC);
        if (fd_ < 0) Fail("Cannot create a file beside", target, errno);
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(name_.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    QString path() const { return QFile::decodeName(name_); }

    void WriteAll(const QByteArray& bytes, mode_t mode) {
        BeforeChange("write", path());
        const char* at = bytes.constData();
        size_t left = static_cast<size_t>(bytes.size());
        while (left > 0) {
            const ssize_t n = ::write(fd_, at, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) Fail("Cannot write", path(), n < 0 ? errno : EIO);
            at += n;
            left -= static_cast<size_t>(n);
        }
        if (::fchmod(fd_, mode) != 0) Fail("Cannot write", path(), errno);
        if (::fsync(fd_) != 0) Fail("Cannot write", path(), errno);
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) Fail("Cannot write", path(), errno);
    }

    void RenameOver(const QString& target) {
        BeforeChange("rename", target);
        if (::rename(name_.constData(), QFile::encodeName(target).constData()) != 0)
            Fail("Cannot replace", target, errno);
        renamed_ = true;
    }

private:
    QByteArray name_;
    int fd_ = -1;
    bool renamed_ = false;
};

// The rename is durable only once the folder's entry is on disk. The new file is in place
// either way, so a folder that cannot be synced (some file systems refuse) is no failure.
void SyncFolder(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The old file's permissions carry over; a first file gets what the umask allows.
mode_t ModeFor(const QString& target) {
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void SettingsWriter::SetFileOperationHook(FileOperationHook hook) { Hook() = std::move(hook); }

QByteArray SettingsWriter::Image(int16_t lastBook, int16_t lastUnit, const QString& password) {
    constexpr uint8_t kFixed = jet::kFixedLength | jet::kUpdatable;
    jet::Table t;
    t.name = QStringLiteral("FeatureTable");
    t.columns = {jet::Column{QStringLiteral("LastBook"), jet::ColumnType::Integer, 2, kFixed, 0},
                 jet::Column{QStringLiteral("LastUnit"), jet::ColumnType::Integer, 2, kFixed, 0}};
    t.rows.push_back({int64_t{lastBook}, int64_t{lastUnit}});
    jet::Jet4Writer writer({password, 0});
    writer.AddTable(std::move(t));
    return writer.Build();
}

void SettingsWriter::Write(const QString& scrambledPath, const QString& password,
                           int16_t lastBook, int16_t lastUnit) {
    QByteArray image;
    try {
        image = Image(lastBook, lastUnit, password);
    } catch (const std::invalid_argument& e) {
        throw StoreError(QStringLiteral("Cannot write \"%1\": %2")
                             .arg(Native(scrambledPath), QString::fromLocal8Bit(e.what())));
    }
    // Scrambled in memory: the file is never plain on disk, not even for a moment.
    const qint64 prefix = std::min<qint64>(image.size(), mdu_MyCrypto::kPrefixLength);
    for (qint64 i = 0; i < prefix; ++i)
        image[i] = static_cast<char>(mdu_MyCrypto::ReverseBits(static_cast<unsigned char>(image[i])));

    // A plain copy left by an interrupted run is, as the conversions see it, the settings
    // database: it is put back first, as the start-up sweep would put it back, so that it
    // can never later replace the file written here.
    const QFileInfo info(scrambledPath);
    const QString plain =
        AppFolder::MatchEntry(info.path(), info.completeBaseName() + QLatin1String(".mdb"));
    struct stat st {};
    if (::lstat(QFile::encodeName(plain).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        const AppFolder folder(info.path());
        mdu_MyCrypto(folder).DatabaseToScrambled(plain);
    }

    const mode_t mode = ModeFor(scrambledPath);
    {
        TemporaryFile fresh(scrambledPath);
        fresh.WriteAll(image, mode);
        fresh.RenameOver(scrambledPath);
    }
    SyncFolder(info.path());
}

}  // namespace ws
