// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/pictureconverter.h"

#include "packer/mediaprobe.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ws {

// The panels' background colour, kBack in controls/colours.h (the packer stays below the widgets).
const QColor PictureConverter::kPadding(192, 192, 255);

PictureConverter::Outcome PictureConverter::Convert(const QString& path, Fit fit) {
    Outcome out;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.warnings << QStringLiteral("%1 cannot be read (%2); the word gets the default picture")
                            .arg(name, file.errorString());
        return out;
    }
    QByteArray data = file.readAll();
    file.close();

    const auto jpeg = MediaProbe::Jpeg(data);
    const bool truncated = jpeg && MediaProbe::IsTruncatedJpeg(data, *jpeg);
    if (truncated) out.warnings << QStringLiteral("%1 is cut short; its lower part may be grey").arg(name);

    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize raw = reader.size();
    if (!reader.canRead() || !raw.isValid() || raw.isEmpty()) {
        out.warnings << QStringLiteral("%1 is not a picture this packer can read; the word gets the default picture")
                            .arg(name);
        return out;
    }
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (jpeg && jpeg->baseline && !truncated && jpeg->size == QSize(kWidth, kHeight) &&
        reader.transformation() == QImageIOHandler::TransformationNone) {
        out.kind = Outcome::Copied;
        out.jpeg = data;
        return out;
    }

    // The scale from the picture as seen (after its EXIF turn) to the box.
    const QSize seen = turned ? raw.transposed() : raw;
    const double sx = double(kWidth) / seen.width(), sy = double(kHeight) / seen.height();
    const double scale = fit == Fit::Cover ? std::max(sx, sy) : std::min(sx, sy);
    const QSize target(std::max(1, int(std::lround(raw.width() * scale))),
                       std::max(1, int(std::lround(raw.height() * scale))));
    // JPEG decodes straight to a fraction of its size: a photo never needs its full memory.
    if (scale < 1 && reader.supportsOption(QImageIOHandler::ScaledSize)) reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull()) {
        out.warnings << QStringLiteral("%1 is not a picture this packer can read (%2); the word gets the default picture")
                            .arg(name, reader.errorString());
        return out;
    }
    const QSize fitted = turned ? target.transposed() : target;
    if (image.size() != fitted)
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImage box(kWidth, kHeight, QImage::Format_RGB32);
    box.fill(kPadding);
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
        out.warnings << QStringLiteral("%1 could not be converted (%2); the word gets the default picture")
                            .arg(name, writer.errorString());
        out.jpeg.clear();
        return out;
    }
    out.kind = Outcome::Converted;
    return out;
}

}  // namespace ws
