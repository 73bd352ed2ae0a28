// SPDX-License-Identifier: GPL-3.0-or-later
#include "media_helpers.h"

#include "packer/pictureconverter.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "storerig.h"
#include "study/picturebox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <sndfile.h>

#include <cmath>
#include <cstdlib>

namespace ws::test {

// Makes media for the packer to read and reads back what it wrote. Tones are computed and written
// through libsndfile, pictures get an EXIF block spliced into an encoded JPEG, and packed files
// are parsed or shown through the store and the picture box. The readers report trouble through
// their result, a Wav without pcm16 or a null image, so the calling test has to check that first.
bool WriteSound(const QString& path, int sfFormat, const Tone& tone) {
    SF_INFO info{};
    info.samplerate = tone.rate;
    info.channels = tone.channels;
    info.format = sfFormat;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    // Multiplying before dividing keeps the whole-number result exact: 400 ms at 22050 Hz give
    // 8820 frames.
    const int lead = tone.rate * tone.leadMs / 1000, body = tone.rate * tone.ms / 1000,
              tail = tone.rate * tone.tailMs / 1000;
    std::vector<float> frames;
    for (int i = 0; i < lead + body + tail; ++i) {
        const bool loud = i >= lead && i < lead + body;
        // The phase runs on from the start of the file, so only the loudness changes where tone
        // and quiet meet.
        const double v = (loud ? tone.amplitude : tone.quiet) * std::sin(2 * M_PI * 440.0 * i / tone.rate);
        for (int c = 0; c < tone.channels; ++c) frames.push_back(static_cast<float>(v));
    }
    const bool ok = sf_writef_float(f, frames.data(), lead + body + tail) == lead + body + tail;
    // Closing comes first in the condition so that the file is closed after a short write too.
    return sf_close(f) == 0 && ok;
}

int Wav::Peak() const {
    int peak = 0;
    // Works in int because the magnitude of -32768 does not fit into 16 bits. Without samples the
    // peak is 0.
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

Wav ParseWav(const QByteArray& b) {
    Wav w;
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return w;
    // Chunks start after the 12 bytes of RIFF, size and WAVE.
    qsizetype i = 12;
    int bits = 0, format = 0;
    while (i + 8 <= b.size()) {
        const QByteArray id = b.mid(i, 4);
        const auto size = qFromLittleEndian<quint32>(b.constData() + i + 4);
        const char* p = b.constData() + i + 8;
        if (id == "fmt ") {
            format = qFromLittleEndian<quint16>(p);
            w.channels = qFromLittleEndian<quint16>(p + 2);
            w.rate = static_cast<int>(qFromLittleEndian<quint32>(p + 4));
            bits = qFromLittleEndian<quint16>(p + 14);
        } else if (id == "data") {
            // Relies on "fmt " coming before "data"; otherwise format and bits are still 0 and the
            // sound counts as not PCM.
            w.pcm16 = format == 1 && bits == 16;
            if (!w.pcm16) return w;
            // Bounded by the chunk's stated size and by the bytes present, so a shortened file
            // yields the samples it has.
            for (qsizetype k = 0; k + 1 < qsizetype(size) && i + 8 + k + 1 < b.size(); k += 2)
                w.samples.push_back(qFromLittleEndian<qint16>(p + k));
            return w;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        i += 8 + size + (size & 1);
    }
    return w;
}

QByteArray JpegWithOrientation(const QImage& image, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    // APP1 "Exif", a big-endian TIFF header and one IFD entry: Orientation (0x0112), SHORT.
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                        // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);      // tag, type SHORT, count 1
    // A SHORT sits at the front of its four-byte value field, high byte first, and zeros fill the
    // rest.
    tiff += char(0) + QByteArray(1, char(orientation)) + QByteArray(2, '\0');
    tiff += QByteArray(4, '\0');                            // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 + 26 + 2 = 34.
    const quint16 length = qToBigEndian<quint16>(static_cast<quint16>(payload.size() + 2));
    QByteArray app1("\xFF\xE1", 2);
    app1.append(reinterpret_cast<const char*>(&length), 2);
    app1 += payload;
    // The new segment goes directly behind the two-byte start marker.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

void MakeTeacherSource(const QString& src) {
    QDir().mkpath(src + "/app/Pics");
    QDir().mkpath(src + "/app/appvoice");
    QDir().mkpath(src + "/app/AppPics");
    WriteJpeg(src + "/app/Pics/ljy.jpg", 0xFFEEEEEE);
}

QImage ShownPicture(const QString& pack, const QString& word) {
    AppFolder folder(pack);
    mdu_MyCrypto crypto(folder);
    // Asked first, so that a word without a picture never reaches the store.
    if (!folder.Exists("Pics/" + word + ".pet")) return QImage();
    crypto.PictureToPlain(word);
    PictureBox box(PictureConverter::kWidth, PictureConverter::kHeight, false);
    const bool loaded = box.LoadPicture(folder.Path("Pics/" + word + ".jpg"));
    // Runs whether or not the picture loaded, and only after the box has read the plain file.
    crypto.PictureToScrambled(word);
    return loaded ? box.picture() : QImage();
}

}  // namespace ws::test
