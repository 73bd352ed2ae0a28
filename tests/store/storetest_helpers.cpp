// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "storetest.h"

namespace ws::test {

namespace {
// Supplies the patterned files, folder listings and child processes that the store tests rest on.
// The Plain builders differ only in the head they hand to Pattern, which fills the bytes with 7,
// 138, 13 and so on, then lays the head over the start, cut short if the file is smaller.
// RunUnprivileged goes through RunInChild when it must give up root, because the test process
// could not take it back.
QByteArray Pattern(const QByteArray& head, int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    b.replace(0, std::min<int>(head.size(), size), head.left(size));
    return b;
}
}  // namespace

QByteArray PlainJpeg(int size) { return Pattern(QByteArray("\xFF\xD8\xFF\xE0", 4), size); }

QByteArray PlainWav(int size) {
    // The length is passed because the head contains zero bytes, at which a plain C string would
    // end.
    return Pattern(QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16), size);
}

QByteArray PlainJet(int size) {
    return Pattern(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24), size);
}

QByteArray Scrambled(QByteArray plain) {
    for (int i = 0; i < plain.size() && i < 4096; ++i) {
        const auto b = static_cast<unsigned char>(plain[i]);
        unsigned char r = 0;
        // Bit n moves to bit 7 - n: 0xD8 (11011000) becomes 0x1B (00011011).
        for (int bit = 0; bit < 8; ++bit)
            if (b & (1 << bit)) r |= static_cast<unsigned char>(1 << (7 - bit));
        plain[i] = static_cast<char>(r);
    }
    return plain;
}

QStringList FilesBelow(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

int RunInChild(const std::function<int()>& body) {
    // Otherwise the child would inherit unwritten output and could print it a second time.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    // A child ended by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunUnprivileged(const std::function<int()>& body) {
    if (geteuid() != 0) return body();
    return RunInChild([&] {
        // The group goes first: once the user is changed, the process may no longer change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0) return 97;
        return body();
    });
}

void OpenForAll(const QString& dir) {
    // The temporary folders are private to their owner.
    QString d = dir;
    // Opening a file needs search permission on each folder above it, so the walk goes up to the
    // root, turning 0700 into 0705 for example.
    while (!d.isEmpty() && d != QLatin1String("/")) {
        struct stat st {};
        if (::stat(QFile::encodeName(d).constData(), &st) == 0 && (st.st_mode & 0005) != 0005)
            ::chmod(QFile::encodeName(d).constData(), st.st_mode | 0005);
        d = QFileInfo(d).path() == d ? QString() : QFileInfo(d).path();
    }
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        ::chmod(QFile::encodeName(p).constData(), it.fileInfo().isDir() ? 0755 : 0644);
    }
}

}  // namespace ws::test
