// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the sample content's pictures: one 400 x 260 PNG per word (the packer turns it into
// the reader's JPEG, as it does a teacher's) (a colour emoji on a soft
// background, no text, so the picture never gives the spelling away), the game backgrounds,
// the quiz's right and wrong marks and the default picture.
//
//   drawpics WORDS.tsv EMOJI.tsv GAPS.tsv PICTURE_DIR APP_DIR

#include "emojiart.h"

#include "packer/texttable.h"
#include "packer/wordlistreader.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>

namespace {

using namespace ws::content;

// Reads the word, emoji and gaps tables, then paints and saves one picture per distinct word and a
// fixed set of app images. DrawAll runs the whole job: the drawing functions only return finished
// images, and DrawAll saves them. The trimmed, lower-cased English text is the key that joins the
// three tables. All tables are read before ClearMedia runs, so an unreadable table ends the run
// while the old pictures are still there. A failure prints its message where it happens and
// travels up as false, which main turns into exit code 1.
constexpr int kPictureWidth = 400;   // what the reader's picture box holds
constexpr int kPictureHeight = 260;
// The game panel fills the main window's panel area (667 x 449); a little more keeps the
// edge covered whatever the rounding.
constexpr int kBackgroundWidth = 720;
constexpr int kBackgroundHeight = 480;
constexpr int kMarkWidth = 65;  // the quiz's result image
constexpr int kMarkHeight = 57;

// DrawAll also fills one of these by position for the default picture, so the field order matters.
struct EmojiEntry {
    QString emoji;
    int count = 1;
    QColor background;  // invalid: picked from the palette
};

// Positions of `count` equal figures in up to two rows inside `area`.
QVector<QRectF> GridCells(int count, const QRectF& area) {
    // Up to three figures stand in one row, four or more in two.
    const int rows = count <= 3 ? 1 : 2;
    // Division rounded up, so the top row takes the odd figure: 5 figures give (5 + 1) / 2 = 3
    // above and 2 below.
    const int perRow = (count + rows - 1) / rows;
    // Cells are square, so the tighter direction decides. Five figures in 360 x 224 allow 120
    // across and 112 down, which makes the cell 112.
    const double cell = std::min(area.width() / perRow, area.height() / rows);
    QVector<QRectF> cells;
    for (int r = 0; r < rows; ++r) {
        const int inRow = r == 0 ? perRow : count - perRow;
        // Each row is centred by its own number of figures. With cells of 112 around x = 200, a
        // row of three starts at 32 and a row of two at 88.
        const double rowLeft = area.center().x() - inRow * cell / 2;
        const double rowTop = area.center().y() - rows * cell / 2 + r * cell;
        // The 8% taken off each side keeps neighbours apart and leaves a figure 84% of its cell.
        for (int i = 0; i < inRow; ++i)
            cells.append(QRectF(rowLeft + i * cell, rowTop, cell, cell).adjusted(
                cell * 0.08, cell * 0.08, -cell * 0.08, -cell * 0.08));
    }
    return cells;
}

QImage DrawWordPicture(const QString& english, const EmojiEntry& entry) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One key picks the colours and seeds the discs, so a word keeps its look between runs.
    // Lower-casing makes "Apple" and "apple" look the same.
    const uint32_t key = StableHash(english.toLower());
    QColor from, to;
    PastelPair(key, &from, &to);
    // A valid colour from the table replaces both palette colours; the wash then runs from a
    // slightly lighter shade to the colour itself.
    if (entry.background.isValid()) {
        from = entry.background.lighter(112);
        to = entry.background;
    }
    PaintSoftBackground(p, image.rect(), from, to, key);

    // If nothing visible was rendered, art is null: the shadow and figure calls below then draw
    // nothing and only the background remains.
    const QImage art = RenderEmoji(entry.emoji);
    // A single figure gets a 330 x 208 box with 22 pixels above it and 30 below. Several share a
    // 360 x 224 area with equal margins top and bottom.
    const QVector<QRectF> boxes =
        entry.count <= 1
            ? QVector<QRectF>{QRectF(35, 22, kPictureWidth - 70, kPictureHeight - 52)}
            : GridCells(entry.count, QRectF(20, 18, kPictureWidth - 40, kPictureHeight - 36));
    const double drop = entry.count <= 1 ? 8 : 4;
    // This loop finishes before the first figure is drawn, so nothing it paints can lie over a
    // neighbouring figure. FittedRect gives the same rectangle that DrawFitted uses.
    for (const QRectF& box : boxes) PaintGroundShadow(p, FittedRect(art, box).translated(0, drop));
    for (const QRectF& box : boxes) DrawFitted(p, art, box);
    return image;
}

// Calm, light patterns: purple 48 pt letters must stay easy to read on every one of them.
QImage DrawBackground(int number) {
    QImage image(kBackgroundWidth, kBackgroundHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF area = image.rect();
    // Seeding by number gives each background its own fixed run of random values. An extra draw
    // from rnd in a loop shifts all the shapes after it.
    Lcg rnd(1000 + number);
    switch (number) {
    case 1: {  // sky with soft clouds
        QLinearGradient sky(0, 0, 0, area.height());
        sky.setColorAt(0, QColor(222, 238, 255));
        sky.setColorAt(1, QColor(246, 250, 255));
        p.fillRect(area, sky);
        for (int i = 0; i < 9; ++i) {
            // Centres may lie up to 40 pixels outside the left and right edges, so some clouds are
            // cut off by the border.
            const QPointF c(rnd.Between(-40, area.width() + 40), rnd.Between(20, area.height() - 20));
            const double s = rnd.Between(0.6, 1.3);
            p.setBrush(QColor(255, 255, 255, 170));
            QPainterPath cloud;
            cloud.addEllipse(c, 60 * s, 26 * s);
            cloud.addEllipse(c + QPointF(-34 * s, 4 * s), 34 * s, 20 * s);
            cloud.addEllipse(c + QPointF(30 * s, -12 * s), 36 * s, 26 * s);
            // The three ellipses overlap. The default odd-even rule would leave holes where two of
            // them cross; winding fill joins them, and a single path applies the translucent white
            // only once.
            cloud.setFillRule(Qt::WindingFill);
            p.drawPath(cloud);
        }
        break;
    }
    case 2: {  // meadow with polka dots
        QLinearGradient field(0, 0, area.width(), area.height());
        field.setColorAt(0, QColor(234, 249, 234));
        field.setColorAt(1, QColor(249, 255, 238));
        p.fillRect(area, field);
        const QColor dots[] = {QColor(200, 236, 200, 90), QColor(255, 240, 170, 90),
                               QColor(210, 230, 255, 80)};
        // Both loops run until the pattern reaches past the far edges: rows 0 to 10 end at y =
        // 480, columns 0 to 13 at x = 728 or beyond.
        for (int row = 0; row * 48 < area.height() + 48; ++row)
            for (int col = 0; col * 56 < area.width() + 56; ++col) {
                p.setBrush(dots[(row + col) % 3]);
                // Odd rows move right by half the 56 pixel step, which staggers the dots.
                const double x = col * 56 + (row % 2) * 28;
                p.drawEllipse(QPointF(x, row * 48), 9, 9);
            }
        break;
    }
    case 3: {  // sunny cream with soft stripes
        p.fillRect(area, QColor(255, 249, 230));
        p.setBrush(QColor(255, 238, 200, 110));
        // Each stripe leans right by the full height, 480 pixels, on its way down. Starting at x =
        // -700 is what fills the lower left corner; starting at 0 would leave it bare.
        for (int i = -10; i < 20; ++i) {
            QPolygonF stripe;
            const double x = i * 70.0;
            stripe << QPointF(x, 0) << QPointF(x + 32, 0)
                   << QPointF(x + 32 + area.height(), area.height())
                   << QPointF(x + area.height(), area.height());
            p.drawPolygon(stripe);
        }
        // The gradient fades to full transparency at radius 200, the radius of the ellipse below,
        // so the sun has no visible rim.
        QRadialGradient sun(QPointF(area.width() - 40, 40), 200);
        sun.setColorAt(0, QColor(255, 236, 170, 150));
        sun.setColorAt(1, QColor(255, 236, 170, 0));
        p.setBrush(sun);
        p.drawEllipse(QPointF(area.width() - 40, 40), 200, 200);
        break;
    }
    default: {  // lavender with little stars and bubbles
        QLinearGradient wash(0, 0, area.width(), area.height());
        wash.setColorAt(0, QColor(248, 238, 252));
        wash.setColorAt(1, QColor(236, 240, 255));
        p.fillRect(area, wash);
        for (int i = 0; i < 26; ++i) {
            const QPointF c(rnd.Between(0, area.width()), rnd.Between(0, area.height()));
            const double r = rnd.Between(7, 16);
            // Odd turns draw bubbles and even turns stars, 13 of each.
            if (i % 2) {
                p.setBrush(QColor(255, 255, 255, 150));
                p.drawEllipse(c, r * 1.6, r * 1.6);
            } else {
                QPolygonF star;
                for (int k = 0; k < 10; ++k) {
                    // Ten corners, 36 degrees apart. The first angle is -90 degrees, which points
                    // up because y grows downwards. Odd corners sit at 0.45 of the radius and form
                    // the notches.
                    const double a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
                    const double rr = k % 2 ? r * 0.45 : r;
                    star << c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
                }
                p.setBrush(QColor(255, 220, 240, 150));
                p.drawPolygon(star);
            }
        }
        break;
    }
    }
    return image;
}

QImage DrawMark(const QString& emoji, const QColor& glow) {
    QImage image(kMarkWidth, kMarkHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The glow reaches white at 65 * 0.55, about 36 pixels from the centre, so it blends into
    // white before the corners.
    QRadialGradient halo(image.rect().center(), kMarkWidth * 0.55);
    halo.setColorAt(0, glow);
    halo.setColorAt(1, Qt::white);
    p.setBrush(halo);
    p.drawRect(image.rect());
    DrawFitted(p, RenderEmoji(emoji), QRectF(8, 5, kMarkWidth - 16, kMarkHeight - 10));
    return image;
}

// Returns false in every case, so a caller can report and leave with one "return Fail(...)".
bool Fail(const QString& message) {
    std::fprintf(stderr, "drawpics: %s\n", qPrintable(message));
    return false;
}

// The rows of a table as column -> cell maps, read by the packer's own reader.
bool ReadTable(const QString& path, QVector<QHash<QString, QString>>* rows) {
    const ws::TextTable table = ws::TextTableReader::Read(path);
    if (!table.errors.isEmpty()) return Fail(table.errors.join('\n'));
    if (table.headerLine == 0) return Fail(path + ": no header line");
    for (const ws::TextTable::Row& row : table.rows) {
        QHash<QString, QString> cells;
        // Stops at the shorter of header and row. A cell missing from a short row is simply not in
        // the map, and value() later reads it as empty text.
        for (int i = 0; i < table.header.size() && i < row.cells.size(); ++i)
            cells.insert(table.header[i].trimmed(), row.cells[i]);
        rows->append(cells);
    }
    return true;
}

// When a word occurs twice, the later row replaces the earlier one.
bool ReadEmoji(const QString& path, QHash<QString, EmojiEntry>* map) {
    QVector<QHash<QString, QString>> rows;
    if (!ReadTable(path, &rows)) return false;
    for (const auto& row : rows) {
        EmojiEntry e;
        e.emoji = row.value("Emoji").trimmed();
        const QString count = row.value("Count").trimmed();
        // An empty cell means 1. Text that is no number converts to 0 and is raised to 1, while 40
        // is cut to 12.
        e.count = count.isEmpty() ? 1 : std::clamp(count.toInt(), 1, 12);
        const QString bg = row.value("Background").trimmed();
        // An unknown colour name gives an invalid QColor, so DrawWordPicture falls back to the
        // palette.
        if (!bg.isEmpty()) e.background = QColor(bg);
        map->insert(row.value("English").trimmed().toLower(), e);
    }
    return true;
}

// Collects the words whose Missing cell equals kind exactly, capitals included; the words
// themselves are stored in lower case for matching.
bool ReadGaps(const QString& path, const QString& kind, QSet<QString>* names) {
    QVector<QHash<QString, QString>> rows;
    if (!ReadTable(path, &rows)) return false;
    for (const auto& row : rows)
        if (row.value("Missing").trimmed() == kind) names->insert(row.value("English").trimmed().toLower());
    return true;
}

// Old pictures (and sounds of earlier builds) go first, so a word taken out of the list
// loses them too.
void ClearMedia(const QString& dir) {
    QDir d(dir);
    // Touches only files with these three endings directly in the folder; subfolders are left
    // alone.
    for (const QString& name : d.entryList({"*.jpg", "*.png", "*.wav"}, QDir::Files)) d.remove(name);
}

bool DrawAll(const QStringList& args) {
    // args[0] is the program name. main has checked that there are six entries, so indexes 1 to 5
    // exist.
    const QString wordsPath = args[1], emojiPath = args[2], gapsPath = args[3];
    const QString pictureDir = args[4], appDir = args[5];

    QHash<QString, EmojiEntry> emoji;
    QSet<QString> noPicture;
    if (!ReadEmoji(emojiPath, &emoji) || !ReadGaps(gapsPath, "picture", &noPicture)) return false;
    const ws::ParsedWordList words = ws::WordListReader::Read(wordsPath);
    if (!words.errors.isEmpty()) return Fail(words.errors.join('\n'));

    if (!QDir().mkpath(pictureDir) || !QDir().mkpath(appDir + "/AppPics") ||
        !QDir().mkpath(appDir + "/Pics"))
        return Fail("cannot make the output folders");
    ClearMedia(pictureDir);

    QSet<QString> done;
    int drawn = 0;
    for (const ws::WordEntry& word : words.words) {
        // english keeps its capitals for the file name, while key serves the lookups.
        const QString english = word.English.trimmed();
        const QString key = english.toLower();
        // Of "Apple" and a later "apple" only the first is drawn, and it names the file.
        if (english.isEmpty() || done.contains(key) || noPicture.contains(key)) continue;
        done.insert(key);
        const auto it = emoji.constFind(key);
        // A word needs an emoji or a "picture" row in the gaps table. One with neither stops the
        // run, and the pictures already saved stay in the folder.
        if (it == emoji.constEnd() || it->emoji.isEmpty())
            return Fail(emojiPath + ": no emoji for \"" + english + "\"");
        const QImage picture = DrawWordPicture(english, *it);
        if (!SavePng(picture, pictureDir + "/" + english + ".png")) return false;
        ++drawn;
    }

    // Numbers 1 to 3 have their own case in DrawBackground; 4 takes the default one.
    for (int n = 1; n <= 4; ++n)
        if (!SaveJpeg(DrawBackground(n), appDir + QString("/AppPics/Background%1.jpg").arg(n), 92))
            return false;
    if (!SaveJpeg(DrawMark(QString::fromUtf8("😀"), QColor(200, 240, 200)),
                  appDir + "/AppPics/bookicon.jpg", 95) ||
        !SaveJpeg(DrawMark(QString::fromUtf8("🤔"), QColor(255, 222, 190)),
                  appDir + "/AppPics/gameicon.jpg", 95))
        return false;
    // The given background overrides the palette, but the text "ljy" still seeds the disc
    // positions.
    const QImage ljy = DrawWordPicture("ljy", EmojiEntry{QString::fromUtf8("📖"), 1,
                                                         QColor(250, 240, 214)});
    if (!SaveJpeg(ljy, appDir + "/Pics/ljy.jpg")) return false;

    std::printf("drawpics: %d word pictures\n", drawn);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, whose constructor chooses the platform.
    PrepareHeadlessQt();
    QGuiApplication app(argc, argv);
    // Qt removes the options it recognises from this list, so only the tool's own arguments are
    // counted.
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: drawpics WORDS.tsv EMOJI.tsv GAPS.tsv PICTURE_DIR APP_DIR\n");
        return 2;
    }
    return DrawAll(args) ? 0 : 1;
}
