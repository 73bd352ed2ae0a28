// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/wordsheets.h"

#include "controls/designfont.h"
#include "platform/services.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace ws {

namespace {

// Printed text must read as typed when a PDF is searched or copied: without shaping, the
// fonts' ligatures ("ﬁreworks" for "fireworks") are left out; Chinese and Latin need none.
QFont Printed(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

// The reader's faces: Verdana for the English, the regular script for the Chinese.
QFont EnglishFace(double points) { return Printed(DesignFont(QStringLiteral("Verdana"), points)); }
QFont ChineseFace(double points) { return Printed(DesignFont(QStringLiteral("楷体_GB2312"), points)); }

// Below this a child cannot read a card or a sheet from a desk.
constexpr double kFloorPoints = 9;

void SetUpA4(QPagedPaintDevice& device) {
    // Called before the painter begins, so that the first page has this layout too. Ten
    // millimetres off each side of 210 x 297 leave 190 x 277 mm to draw on; the callers measure
    // the page only afterwards.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
}

// Converts to device pixels: 4 mm at 300 dpi are 4 / 25.4 * 300, about 47.
double Millimetres(const QPagedPaintDevice& device, double mm) { return mm / 25.4 * device.logicalDpiX(); }

constexpr int kWrapped = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

// The height `text` takes in `font`, wrapped between words at `width`.
double Height(const QFont& font, const QString& text, double width, QPaintDevice* device) {
    return QFontMetricsF(font, device).boundingRect(QRectF(0, 0, width, 1e6), kWrapped, text).height();
}

// The largest size up to the designed one, in steps, at which `text` fits `width` on one line
// (down to half the size); else the largest at which it fits `height` wrapped over as many
// lines as it needs; never below the floor, where it takes what height it needs.
QFont Fitted(QFont font, const QString& text, double width, double height, QPaintDevice* device) {
    const double points = font.pointSizeF();
    const double step = points / 20;
    for (double p = points; p >= std::max(points / 2, kFloorPoints) - 1e-9; p -= step) {
        font.setPointSizeF(p);
        if (QFontMetricsF(font, device).horizontalAdvance(text) <= width) return font;
    }
    for (double p = points; p >= kFloorPoints - 1e-9; p -= step) {
        font.setPointSizeF(p);
        if (Height(font, text, width, device) <= height) return font;
    }
    font.setPointSizeF(std::min(points, kFloorPoints));
    return font;
}

void CutLines(QPainter& p, const QRectF& page) {
    QPen pen(QColor(180, 180, 180));
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(0);  // a hairline at any resolution
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(page);
    for (int c = 1; c < WordSheets::kColumns; ++c) {
        const double x = page.left() + page.width() * c / WordSheets::kColumns;
        p.drawLine(QPointF(x, page.top()), QPointF(x, page.bottom()));
    }
    for (int r = 1; r < WordSheets::kRows; ++r) {
        const double y = page.top() + page.height() * r / WordSheets::kRows;
        p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    }
}

QRectF Cell(const QRectF& page, int column, int row) {
    const double w = page.width() / WordSheets::kColumns, h = page.height() / WordSheets::kRows;
    // Columns and rows count from 0 at the top left; the edges fall on the lines that CutLines
    // draws.
    return {page.left() + column * w, page.top() + row * h, w, h};
}

void DrawCard(QPainter& p, const QRectF& cell, const SheetWord& word, double pad) {
    const QRectF inner = cell.adjusted(pad, pad, -pad, -pad);
    QPaintDevice* device = p.device();
    // The picture keeps the reader's 400 : 260 box, as wide as the card allows.
    QSizeF box(inner.width(), inner.width() * 260 / 400);
    if (box.height() > inner.height() * 0.62) box = QSizeF(inner.height() * 0.62 * 400 / 260, inner.height() * 0.62);
    const double gap = pad / 2;
    const double rest = inner.height() - box.height() - gap;
    const QFont english = Fitted(EnglishFace(20), word.english, inner.width(), rest * 0.55, device);
    const double englishHeight = Height(english, word.english, inner.width(), device);
    const QFont chinese = Fitted(ChineseFace(16), word.chinese, inner.width(), rest - std::min(englishHeight, rest), device);
    const double chineseHeight = Height(chinese, word.chinese, inner.width(), device);
    // A phrase too long for the card at the floor size takes room from the picture, never
    // from its own lines.
    if (englishHeight + chineseHeight > rest) {
        const double h = std::max(0.0, inner.height() - gap - englishHeight - chineseHeight);
        box = QSizeF(h * 400 / 260, h);
    }
    const QRectF picture(inner.left() + (inner.width() - box.width()) / 2, inner.top(), box.width(), box.height());
    if (!word.picture.isNull()) {
        p.drawImage(picture, word.picture);
    } else if (!box.isEmpty()) {
        // An empty frame where the word has no picture of its own: the program's default
        // picture would read as the word's.
        QPen frame(QColor(160, 160, 160));
        frame.setWidthF(0);
        p.setPen(frame);
        p.setBrush(Qt::NoBrush);
        p.drawRect(picture);
    }
    const double below = picture.bottom() + gap;
    // The Chinese at its designed place unless the English needs the room.
    const double englishRoom = std::max(englishHeight, std::min(rest * 0.55, inner.bottom() - below - chineseHeight));
    p.setPen(Qt::black);
    p.setFont(english);
    p.drawText(QRectF(inner.left(), below, inner.width(), englishHeight), kWrapped, word.english);
    p.setFont(chinese);
    p.drawText(QRectF(inner.left(), below + englishRoom, inner.width(), chineseHeight), kWrapped, word.chinese);
}

}  // namespace

bool WordSheets::DrawCards(QPagedPaintDevice& device, const std::vector<SheetWord>& words, bool chineseOnBack) {
    SetUpA4(device);
    QPainter p;
    if (!p.begin(&device)) return false;
    const QRectF page(0, 0, device.width(), device.height());
    const double pad = Millimetres(device, 4);
    const int pages = std::max(1, int((words.size() + kCardsPerPage - 1) / kCardsPerPage));
    for (int n = 0; n < pages; ++n) {
        if (n > 0) device.newPage();
        CutLines(p, page);
        for (int i = 0; i < kCardsPerPage; ++i) {
            const size_t at = size_t(n * kCardsPerPage + i);
            if (at >= words.size()) break;
            DrawCard(p, Cell(page, i % kColumns, i / kColumns), words[at], pad);
        }
        if (!chineseOnBack) continue;
        // Printed on both sides and turned over the long edge, a card's back lies under the
        // other column: the back page is the front mirrored left to right.
        device.newPage();
        CutLines(p, page);
        p.setPen(Qt::black);
        for (int i = 0; i < kCardsPerPage; ++i) {
            const size_t at = size_t(n * kCardsPerPage + i);
            if (at >= words.size()) break;
            const QRectF cell = Cell(page, kColumns - 1 - i % kColumns, i / kColumns).adjusted(pad, pad, -pad, -pad);
            const QFont font = Fitted(ChineseFace(28), words[at].chinese, cell.width(), cell.height(), &device);
            p.setFont(font);
            p.drawText(cell, Qt::AlignCenter | Qt::TextWordWrap, words[at].chinese);
        }
    }
    return p.end();
}

bool WordSheets::DrawDictation(QPagedPaintDevice& device, const std::vector<SheetWord>& words, const QString& title) {
    SetUpA4(device);
    QPainter p;
    if (!p.begin(&device)) return false;
    const QRectF page(0, 0, device.width(), device.height());
    const double mm = Millimetres(device, 1);
    const QFont heading = ChineseFace(18), meaning = ChineseFace(14), number = EnglishFace(12);
    auto head = [&](const QString& text) {
        p.setPen(Qt::black);
        p.setFont(heading);
        p.drawText(QRectF(page.left(), page.top(), page.width(), 12 * mm), Qt::AlignHCenter | Qt::AlignTop, text);
        p.setFont(meaning);
        p.drawText(QRectF(page.left(), page.top() + 13 * mm, page.width(), 8 * mm), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("姓名：________________    日期：________________"));
        return page.top() + 26 * mm;
    };
    const double lineHeight = (page.height() - 26 * mm) / kDictationLinesPerPage;
    const double saidWidth = page.width() * 0.4;
    // A long meaning wraps over as many lines as it needs, and its line grows with it.
    double y = 0;
    int onPage = kDictationLinesPerPage;
    for (size_t at = 0; at < words.size() || at == 0; ++at) {
        double rowHeight = lineHeight;
        QFont said = meaning;
        if (at < words.size()) {
            said = Fitted(meaning, words[at].chinese, saidWidth, lineHeight * 0.7, &device);
            rowHeight = std::max(lineHeight, Height(said, words[at].chinese, saidWidth, &device) + lineHeight * 0.3);
        }
        if (onPage == kDictationLinesPerPage || y + rowHeight > page.bottom()) {
            if (at > 0) device.newPage();
            y = head(QStringLiteral("听写纸  ") + title);
            onPage = 0;
        }
        if (at >= words.size()) break;
        const double textHeight = rowHeight - lineHeight * 0.3;
        p.setPen(Qt::black);
        p.setFont(number);
        p.drawText(QRectF(page.left(), y, 12 * mm, textHeight), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("%1.").arg(at + 1));
        const QRectF box(page.left() + 15 * mm, y, saidWidth, textHeight);
        p.setFont(said);
        p.drawText(box, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, words[at].chinese);
        // The blank the child writes the English on.
        QPen rule(QColor(120, 120, 120));
        rule.setWidthF(0);
        p.setPen(rule);
        const double x = box.right() + 5 * mm;
        p.drawLine(QPointF(x, y + textHeight), QPointF(page.right(), y + textHeight));
        y += rowHeight;
        ++onPage;
    }
    // The answer key, on a page of its own after the sheet; a long phrase or meaning wraps.
    const double keyHeight = 7 * mm;
    const double englishWidth = page.width() * 0.55;
    const double chineseWidth = page.width() - 15 * mm - englishWidth - 3 * mm;
    y = page.bottom();
    for (size_t at = 0; at < words.size() || at == 0; ++at) {
        QFont english = EnglishFace(12), chinese = meaning;
        double rowHeight = keyHeight;
        if (at < words.size()) {
            english = Fitted(EnglishFace(12), words[at].english, englishWidth, keyHeight, &device);
            chinese = Fitted(meaning, words[at].chinese, chineseWidth, keyHeight, &device);
            rowHeight = std::max({keyHeight, Height(english, words[at].english, englishWidth, &device),
                                  Height(chinese, words[at].chinese, chineseWidth, &device)});
        }
        if (y + rowHeight > page.bottom()) {
            device.newPage();
            head(QStringLiteral("答案  ") + title);
            y = page.top() + 26 * mm;
        }
        if (words.empty()) break;
        p.setPen(Qt::black);
        p.setFont(number);
        p.drawText(QRectF(page.left(), y, 12 * mm, keyHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1.").arg(at + 1));
        const QRectF englishBox(page.left() + 15 * mm, y, englishWidth, rowHeight);
        p.setFont(english);
        p.drawText(englishBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words[at].english);
        const QRectF chineseBox(englishBox.right() + 3 * mm, y, chineseWidth, rowHeight);
        p.setFont(chinese);
        p.drawText(chineseBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words[at].chinese);
        y += rowHeight;
    }
    return p.end();
}

std::vector<SheetWord> WordSheets::Shuffled(std::vector<SheetWord> words, RandomSource& random) {
    random.Randomize();
    // Fills the list from the end, swapping each place with one drawn from those not yet settled,
    // itself included. For three words, index 2 is swapped with one of 0 to 2, then index 1 with 0
    // or 1. This needs Draw(i) to give 0 to i - 1. Lists of none or one are returned unchanged.
    for (size_t i = words.size(); i > 1; --i) {
        const size_t j = size_t(random.Draw(int(i)));
        std::swap(words[i - 1], words[j]);
    }
    return words;
}

}  // namespace ws
