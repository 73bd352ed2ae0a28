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

// The reader's faces: Verdana for the English, the regular script for the Chinese.
QFont EnglishFace(double points) { return DesignFont(QStringLiteral("Verdana"), points); }
QFont ChineseFace(double points) { return DesignFont(QStringLiteral("楷体_GB2312"), points); }

void SetUpA4(QPagedPaintDevice& device) {
    // Called before the painter begins, so that the first page has this layout too. Ten
    // millimetres off each side of 210 x 297 leave 190 x 277 mm to draw on; the callers measure
    // the page only afterwards.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
}

// Converts to device pixels: 4 mm at 300 dpi are 4 / 25.4 * 300, about 47.
double Millimetres(const QPagedPaintDevice& device, double mm) { return mm / 25.4 * device.logicalDpiX(); }

// The largest size up to `points`, in steps, at which `text` fits `width` on one line, but not
// below half of it; a longer text is then wrapped into the rectangle it is drawn in.
QFont Fitted(QFont font, const QString& text, double width, QPaintDevice* device) {
    const double points = font.pointSizeF();
    for (double p = points; p >= points / 2; p -= points / 20) {
        font.setPointSizeF(p);
        // Measured for the paint device, so that the result is in the same pixels as `width`.
        // Screen metrics would be far smaller on a printer, and long texts would seem to fit.
        if (QFontMetricsF(font, device).horizontalAdvance(text) <= width) return font;
    }
    font.setPointSizeF(points / 2);
    return font;
}

void DrawText(QPainter& p, const QRectF& box, const QFont& designed, const QString& text) {
    const QFont font = Fitted(designed, text, box.width(), p.device());
    p.setFont(font);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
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
    // The picture keeps the reader's 400 : 260 box, as wide as the card allows.
    QSizeF box(inner.width(), inner.width() * 260 / 400);
    // A box as wide as the card may leave too little height for the words, so it is held to 62%
    // and narrowed in proportion. In an inner area of 87 x 61.25 mm the full width would need 56.6
    // mm of height; the limit makes the box about 58.4 x 38 mm.
    if (box.height() > inner.height() * 0.62) box = QSizeF(inner.height() * 0.62 * 400 / 260, inner.height() * 0.62);
    const QRectF picture(inner.left() + (inner.width() - box.width()) / 2, inner.top(), box.width(), box.height());
    if (!word.picture.isNull()) p.drawImage(picture, word.picture);
    const double below = picture.bottom() + pad / 2;
    const double rest = inner.bottom() - below;
    p.setPen(Qt::black);
    // The space under the picture is split 55 to 45 between English and Chinese. Each text shrinks
    // to fit its own part, so the two sizes on a card are independent.
    DrawText(p, QRectF(inner.left(), below, inner.width(), rest * 0.55), EnglishFace(20), word.english);
    DrawText(p, QRectF(inner.left(), below + rest * 0.55, inner.width(), rest * 0.45), ChineseFace(16),
             word.chinese);
}

}  // namespace

bool WordSheets::DrawCards(QPagedPaintDevice& device, const std::vector<SheetWord>& words, bool chineseOnBack) {
    SetUpA4(device);
    QPainter p;
    if (!p.begin(&device)) return false;
    const QRectF page(0, 0, device.width(), device.height());
    const double pad = Millimetres(device, 4);
    // Rounds up: at 8 cards a page, 17 words need (17 + 7) / 8 = 3 pages. An empty list still
    // gives one page, with cut lines only.
    const int pages = std::max(1, int((words.size() + kCardsPerPage - 1) / kCardsPerPage));
    for (int n = 0; n < pages; ++n) {
        // The painter starts on the first page, so a new one is begun only from the second front
        // on. With backs the order is front, back, front, back, and no blank page follows the
        // last.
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
        // CutLines leaves a grey dashed pen behind, and text takes its colour from the pen.
        p.setPen(Qt::black);
        for (int i = 0; i < kCardsPerPage; ++i) {
            const size_t at = size_t(n * kCardsPerPage + i);
            if (at >= words.size()) break;
            // Only the column is mirrored; the row stays. With two columns, card 0 goes to column
            // 1 and card 1 to column 0.
            const QRectF cell = Cell(page, kColumns - 1 - i % kColumns, i / kColumns).adjusted(pad, pad, -pad, -pad);
            const QFont font = Fitted(ChineseFace(28), words[at].chinese, cell.width(), &device);
            p.setFont(font);
            p.drawText(cell, Qt::AlignCenter | Qt::TextWordWrap, words[at].chinese);
        }
    }
    // Ended by hand so that the result can be returned; the destructor would drop it.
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
        // The first 26 mm of a page belong to the heading and the name line. The line heights
        // below subtract the same 26 mm, so the numbers have to change together.
        return page.top() + 26 * mm;
    };
    const double lineHeight = (page.height() - 26 * mm) / kDictationLinesPerPage;
    const int pages = std::max(1, int((words.size() + kDictationLinesPerPage - 1) / kDictationLinesPerPage));
    for (int n = 0; n < pages; ++n) {
        if (n > 0) device.newPage();
        const double top = head(QStringLiteral("听写纸  ") + title);
        for (int i = 0; i < kDictationLinesPerPage; ++i) {
            const size_t at = size_t(n * kDictationLinesPerPage + i);
            if (at >= words.size()) break;
            const double y = top + i * lineHeight;
            p.setPen(Qt::black);
            p.setFont(number);
            // Text and rule use the upper 70% of a line, and the rest is the gap to the next one.
            // The numbers run on from page to page.
            p.drawText(QRectF(page.left(), y, 12 * mm, lineHeight * 0.7), Qt::AlignRight | Qt::AlignBottom,
                       QStringLiteral("%1.").arg(at + 1));
            // On a page 190 mm wide the meaning takes 15 to 91 mm and the rule runs from 96 mm to
            // the right edge.
            const QRectF said(page.left() + 15 * mm, y, page.width() * 0.4, lineHeight * 0.7);
            p.setFont(Fitted(meaning, words[at].chinese, said.width(), &device));
            p.drawText(said, Qt::AlignLeft | Qt::AlignBottom, words[at].chinese);
            // The blank the child writes the English on.
            QPen rule(QColor(120, 120, 120));
            rule.setWidthF(0);
            p.setPen(rule);
            const double x = said.right() + 5 * mm;
            p.drawLine(QPointF(x, y + lineHeight * 0.7), QPointF(page.right(), y + lineHeight * 0.7));
        }
    }
    // The answer key, on a page of its own after the sheet.
    const double keyHeight = 7 * mm;
    // Whole lines only: 277 - 26 = 251 mm at 7 mm each give 35, so the 36th answer starts another
    // page.
    const int keyLines = int((page.height() - 26 * mm) / keyHeight);
    // The `at == 0` lets the body run once for an empty list: the key page gets its heading, and
    // the break below comes before words[0] is touched. For other lists index 0 starts the key's
    // first page.
    for (size_t at = 0; at < words.size() || at == 0; ++at) {
        if (at % size_t(keyLines) == 0) {
            device.newPage();
            head(QStringLiteral("答案  ") + title);
        }
        if (words.empty()) break;
        const double y = page.top() + 26 * mm + double(at % size_t(keyLines)) * keyHeight;
        p.setPen(Qt::black);
        p.setFont(number);
        p.drawText(QRectF(page.left(), y, 12 * mm, keyHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1.").arg(at + 1));
        const QRectF english(page.left() + 15 * mm, y, page.width() * 0.55, keyHeight);
        p.setFont(Fitted(EnglishFace(12), words[at].english, english.width(), &device));
        p.drawText(english, Qt::AlignLeft | Qt::AlignVCenter, words[at].english);
        // Takes what the English leaves: on 190 mm the English ends at 119.5 and the Chinese has
        // 122.5 to 190.
        const QRectF chinese(english.right() + 3 * mm, y, page.right() - english.right() - 3 * mm, keyHeight);
        p.setFont(Fitted(meaning, words[at].chinese, chinese.width(), &device));
        p.drawText(chinese, Qt::AlignLeft | Qt::AlignVCenter, words[at].chinese);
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
