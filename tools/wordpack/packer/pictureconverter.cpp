// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/pictureconverter.h"

#include "packer/mediaprobe.h"
#include "packer/qtmessagecapture.h"
#include "packer/safesvg.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace ws {

// The panels' background colour, kBack in controls/colours.h (the packer stays below the widgets).
const QColor PictureConverter::kPadding(192, 192, 255);

namespace {

// A picture before it is fitted: its size as seen (after an EXIF turn) and a way to get it
// at a given seen size (decoded straight to it where the format can, or drawn at it).
struct Source {
    QSize seen;
    bool vector = false;
    // The functions set in Convert refer to its local reader or renderer, so a Source must not
    // outlive that call. A null image means failure.
    std::function<QImage(QSize)> get;
    std::function<QString()> why;  // after get() failed
};

double Scale(QSize seen, bool cover) {
    const double sx = double(PictureConverter::kWidth) / seen.width();
    const double sy = double(PictureConverter::kHeight) / seen.height();
    return cover ? std::max(sx, sy) : std::min(sx, sy);
}

QSize Scaled(QSize seen, double scale) {
    // A very thin picture would round to nothing: 10000 x 10 at 0.04 has a height of 0.4, which is
    // raised to 1.
    return {std::max(1, int(std::lround(seen.width() * scale))), std::max(1, int(std::lround(seen.height() * scale)))};
}

bool FarFromBox(QSize seen) {
    const double shape = double(seen.width()) / seen.height();
    const double box = double(PictureConverter::kWidth) / PictureConverter::kHeight;
    // The box's shape is about 1.54, so the limits are about 2.46 and 0.96. A square (1.0) is
    // still near, while a 3:4 portrait (0.75) or a 1000 x 400 banner (2.5) is far.
    return shape > box * PictureConverter::kFarShape || shape * PictureConverter::kFarShape < box;
}

bool Close(QRgb a, QRgb b) {
    constexpr int kTolerance = 24;  // JPEG noise on a plain colour
    // Alpha is not compared here; PlainBorder tests it separately.
    return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

// The colour of a plain outer ring (transparent when it is see-through), or none for a photo.
std::optional<QColor> PlainBorder(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    std::vector<QRgb> ring;
    for (int x = 0; x < w; ++x) ring.insert(ring.end(), {image.pixel(x, 0), image.pixel(x, h - 1)});
    for (int y = 1; y + 1 < h; ++y) ring.insert(ring.end(), {image.pixel(0, y), image.pixel(w - 1, y)});
    const auto clear = std::count_if(ring.begin(), ring.end(), [](QRgb p) { return qAlpha(p) < 32; });
    // A few stray pixels (a signature, a line touching the edge) still leave a plain border.
    const auto enough = qsizetype(ring.size() * 0.97);
    if (clear >= enough) return QColor(Qt::transparent);
    // A cut-out whose drawing touches the edges (a wing, a tail) is still see-through as a
    // whole; a photo has no transparent pixel at all.
    if (image.hasAlphaChannel()) {
        qint64 seeThrough = 0;
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) seeThrough += qAlpha(line[x]) < 32;
        }
        if (seeThrough * 50 >= qint64(w) * h) return QColor(Qt::transparent);  // 2 % or more
    }
    std::vector<int> r, g, b;
    for (QRgb p : ring) r.push_back(qRed(p)), g.push_back(qGreen(p)), b.push_back(qBlue(p));
    auto median = [](std::vector<int>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const QRgb typical = qRgb(median(r), median(g), median(b));
    const auto same = std::count_if(ring.begin(), ring.end(), [&](QRgb p) { return qAlpha(p) >= 224 && Close(p, typical); });
    if (same >= enough) return QColor(typical);
    return std::nullopt;
}

// By its name, or by its content whatever its name: Qt's SVG image plugin would otherwise draw
// a "hat.png" that is a drawing, uncleaned.
bool IsSvg(const QString& name, const QByteArray& data) {
    const QString ext = name.section(QLatin1Char('.'), -1).toLower();
    if (ext == QLatin1String("svg") || ext == QLatin1String("svgz")) return true;
    if (data.size() >= 2 && uchar(data[0]) == 0x1F && uchar(data[1]) == 0x8B) return true;
    QByteArray copy = data;
    QBuffer probe(&copy);
    probe.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&probe);
    return format == "svg" || format == "svgz";
}

// The most one picture may take in memory while it is decoded. Every core decodes one at a
// time; a phone's photo takes 48 MB at full size, and JPEG decodes straight to the box's size.
constexpr int kDecodeMegabytes = 128;

QString TooBig(const QString& name, QSize size) {
    return QCoreApplication::translate("wordpack", "%1 is %2 x %3 pixels, more than the packer decodes (at most %4 MB "
                                                   "in memory); save it smaller (the word gets the default picture)")
        .arg(name)
        .arg(size.width())
        .arg(size.height())
        .arg(kDecodeMegabytes);
}

}  // namespace

PictureConverter::Outcome PictureConverter::Convert(const QString& path, Fit fit) {
    static const bool limited = [] {
        QImageReader::setAllocationLimit(kDecodeMegabytes);
        return true;
    }();
    Q_UNUSED(limited);
    Outcome out;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.warnings << QCoreApplication::translate("wordpack", "%1 cannot be read (%2); the word gets the default picture")
                            .arg(name, file.errorString());
        return out;
    }
    QByteArray data = file.readAll();
    file.close();

    Source source;
    QBuffer buffer(&data);
    QImageReader reader;
    std::optional<QSvgRenderer> svg;
    if (IsSvg(name, data)) {
        const SafeSvg::Result safe = SafeSvg::Clean(data);
        if (safe.svg.isEmpty()) {
            out.warnings << QCoreApplication::translate("wordpack", "%1: cannot be read here: %2; save it again as plain SVG or PNG "
                                                                    "(the word gets the default picture)")
                                .arg(name, safe.why);
            return out;
        }
        if (!safe.outside.isEmpty())
            out.warnings << QCoreApplication::translate("wordpack", "%1 names files outside itself (%2); they are not read, "
                                                                    "the drawing is packed without them")
                                .arg(name, safe.outside.join(QStringLiteral(", ")));
        QStringList parser;
        {
            const QtMessageCapture capture("qt.svg");
            svg.emplace(safe.svg);
            parser = capture.messages();
        }
        QSize size = svg->isValid() ? svg->defaultSize() : QSize();
        // The viewBox is drawn whole at its own shape inside width x height (SVG's default
        // "xMidYMid meet"); Qt SVG would stretch it to the rectangle it is given.
        if (const QRectF box = svg->isValid() ? svg->viewBoxF() : QRectF(); !size.isEmpty() && box.isValid() && !box.isEmpty())
            size = QSizeF(box.size()).scaled(QSizeF(size), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
        if (!svg->isValid() || size.isEmpty()) {
            const QString why = parser.isEmpty() ? QCoreApplication::translate("wordpack", "it is not a drawing Qt SVG understands")
                                                 : parser.front().trimmed();
            out.warnings << QCoreApplication::translate("wordpack", "%1: cannot be read here: %2; save it again as plain SVG or PNG "
                                           "(the word gets the default picture)")
                                .arg(name, why);
            return out;
        }
        source.seen = size;
        source.vector = true;
        source.get = [&svg](QSize at) {
            QImage image(at, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            // A drawing's own parse notes were already heard at loading; drawing repeats them.
            const QtMessageCapture quiet("qt.svg");
            svg->render(&p, QRectF(QPointF(0, 0), QSizeF(at)));
            return image;
        };
        source.why = [] { return QCoreApplication::translate("wordpack", "it could not be drawn"); };
    } else {
        const auto jpeg = MediaProbe::Jpeg(data);
        const bool truncated = jpeg && MediaProbe::IsTruncatedJpeg(data, *jpeg);
        if (truncated) out.warnings << QCoreApplication::translate("wordpack", "%1 is cut short; its lower part may be grey").arg(name);

        // libpng prints its own "libpng error: …" on a damaged file, past Qt: such a file is
        // not given to it, and is named here instead.
        if (MediaProbe::IsDamagedPng(data)) {
            out.warnings << QCoreApplication::translate(
                                "wordpack", "%1 is not a picture this packer can read; the word gets the default picture")
                                .arg(name);
            return out;
        }
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(true);
        const QSize raw = reader.size();
        if (!reader.canRead() || !raw.isValid() || raw.isEmpty()) {
            out.warnings << QCoreApplication::translate("wordpack", "%1 is not a picture this packer can read; the word gets the default picture")
                                .arg(name);
            return out;
        }
        // Only JPEG decodes straight to a reduced size (PNG's handler scales what it decoded
        // whole); every other format takes its whole size in memory first.
        if (reader.format() != "jpeg" &&
            qint64(raw.width()) * raw.height() * 4 > qint64(kDecodeMegabytes) * 1024 * 1024) {
            out.warnings << TooBig(name, raw);
            return out;
        }
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        if (jpeg && jpeg->baseline && !truncated && jpeg->size == QSize(kWidth, kHeight) &&
            reader.transformation() == QImageIOHandler::TransformationNone) {
            out.kind = Outcome::Copied;
            out.jpeg = data;
            return out;
        }
        source.seen = turned ? raw.transposed() : raw;
        source.get = [&reader, raw, turned](QSize at) {
            const QSize target = turned ? at.transposed() : at;
            // JPEG decodes straight to a fraction of its size: a photo never needs its full memory.
            if (target.width() < raw.width() && reader.supportsOption(QImageIOHandler::ScaledSize))
                reader.setScaledSize(target);
            QImage image = reader.read();
            if (!image.isNull() && image.size() != at)
                image = image.scaled(at, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return image;
        };
        source.why = [&reader] { return reader.errorString(); };
    }

    if (!source.vector && source.seen.width() < kWidth / 2 && source.seen.height() < kHeight / 2)
        out.warnings << QCoreApplication::translate("wordpack", "%1 is only %2 x %3 pixels, much smaller than the %4 x %5 picture box; "
                                       "it will look blurred")
                            .arg(name)
                            .arg(source.seen.width())
                            .arg(source.seen.height())
                            .arg(kWidth)
                            .arg(kHeight);

    const bool far = FarFromBox(source.seen);
    // Auto decodes as a cover would, unless the shape already decides; its border decides the rest.
    const bool decodeCover = fit == Fit::Cover || (fit == Fit::Auto && !far);
    QImage image = source.get(Scaled(source.seen, Scale(source.seen, decodeCover)));
    if (image.isNull()) {
        out.warnings << QCoreApplication::translate("wordpack", "%1 is not a picture this packer can read (%2); the word gets the default picture")
                            .arg(name, source.why());
        return out;
    }
    QColor fill = kPadding;
    out.contained = fit == Fit::Contain;
    if (fit == Fit::Auto) {
        const std::optional<QColor> border = PlainBorder(image);
        out.contained = far || border.has_value();
        fill = border && border->alpha() == 255 ? *border : QColor(Qt::white);
        if (out.contained && decodeCover) {
            const QSize whole = Scaled(source.seen, Scale(source.seen, false));
            image = source.vector ? source.get(whole)
                                  : image.scaled(whole, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }

    QImage box(kWidth, kHeight, QImage::Format_RGB32);
    box.fill(fill);
    {
        QPainter p(&box);
        p.drawImage((kWidth - image.width()) / 2, (kHeight - image.height()) / 2, image);
    }
    QBuffer sink(&out.jpeg);
    sink.open(QIODevice::WriteOnly);
    QImageWriter writer(&sink, "jpeg");
    writer.setQuality(kQuality);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(box)) {
        out.warnings << QCoreApplication::translate("wordpack", "%1 could not be converted (%2); the word gets the default picture")
                            .arg(name, writer.errorString());
        out.jpeg.clear();
        return out;
    }
    out.kind = Outcome::Converted;
    return out;
}

}  // namespace ws
