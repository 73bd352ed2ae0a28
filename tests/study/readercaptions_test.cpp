// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's English and Chinese captions: the sample words look exactly as designed, a long
// phrase or meaning is drawn smaller and wrapped so that nothing hides behind the picture.
#include "readwordrig.h"

#include "controls/captionfit.h"
#include "filebytes.h"

#include <QFontMetrics>

namespace ws::test {
namespace {

// The label carries its font from before any fitting as a dynamic property. Without that property
// this would return a default QFont, and comparisons with it would mean nothing.
QFont Designed(QLabel* label) { return label->property("wsDesignedFont").value<QFont>(); }

// The panel where `label` stands, drawn once with it and once with a plain label of the
// designed font in its place: the caption as the design drew it.
std::pair<QImage, QImage> ShownAndDesigned(QLabel* label) {
    QWidget* panel = label->parentWidget();
    // As a child of the same panel, the reference is drawn over the same background as the label,
    // so the two images can differ only in the caption.
    QLabel reference(panel);
    reference.setFont(Designed(label));
    reference.setPalette(label->palette());
    reference.setAlignment(label->alignment());
    reference.setWordWrap(label->wordWrap());
    reference.setGeometry(label->geometry());
    reference.setText(label->text());
    // Just one of the two labels is visible in each grab. With both showing, their texts would lie
    // on top of each other.
    reference.hide();
    const QImage shown = panel->grab(label->geometry()).toImage();
    label->hide();
    reference.show();
    const QImage designed = panel->grab(label->geometry()).toImage();
    reference.hide();
    // The panel is left as it was found, since the caller goes on to the next word with it.
    label->show();
    return {shown, designed};
}

TEST(ReaderCaptions, SampleWordsLookExactlyAsDesigned) {
    ReaderRig rig;
    const QStringList lines = QString::fromUtf8(ReadBytes(WS_SOURCE_DIR "/content/words.tsv")).split('\n');
    int words = 0;
    // The first line holds the column headings and is skipped.
    for (const QString& line : lines.mid(1)) {
        const QStringList cells = line.split('\t');
        // This also drops the empty piece that split leaves after a final line break, which has
        // one cell.
        if (cells.size() < 6) continue;
        // Each row goes into the same section, whatever its other cells say, so the Right key
        // alone walks through them all.
        rig.store.AddWord({1, 1, 1, 0, cells[4], cells[5]});
        ++words;
    }
    // If the file could not be read, the loop below would have nothing to check and the test would
    // pass.
    ASSERT_GT(words, 100);
    rig.Start();
    for (int i = 0; i < words; ++i) {
        for (const char* name : {"txtEnglish", "LabelChinese"}) {
            QLabel* label = rig.Label(name);
            SCOPED_TRACE(label->text().toStdString());
            // An equal font shows that the caption was not made smaller. The images then catch
            // what the font does not tell, such as another position, colour or line break.
            EXPECT_EQ(label->font(), Designed(label));
            const auto [shown, designed] = ShownAndDesigned(label);
            EXPECT_TRUE(shown == designed);
        }
        QTest::keyClick(rig.panel.get(), Qt::Key_Right);
        rig.store.timeline.Advance(5000);
    }
}

struct LongCase {
    const char* name;
    QString english, chinese;
    bool englishFits, chineseFits;  // whole within the floor; else cut at the floor, whole as the tooltip
};

void PrintTo(const LongCase& c, std::ostream* os) { *os << c.name; }

class LongCaptions : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongCaptions, AreDrawnSmallerAndWrappedAboveThePicture) {
    const LongCase& c = GetParam();
    ReaderRig rig;
    rig.store.AddWord({1, 1, 1, 1, c.english, c.chinese}, true, true);
    rig.Start();
    // The two captions are fitted independently, so each has its own expectation: a word may have
    // its English whole and its Chinese cut.
    const std::pair<const char*, bool> captions[] = {{"txtEnglish", c.englishFits}, {"LabelChinese", c.chineseFits}};
    for (const auto& [name, fitsWhole] : captions) {
        QLabel* label = rig.Label(name);
        SCOPED_TRACE(name);
        const QFont designed = Designed(label);
        const double points = label->font().pointSizeF();
        EXPECT_LT(points, designed.pointSizeF());
        // kFloor is a fraction of the designed size, below which a caption is not shrunk any
        // further. The 0.01 allows for rounding in the font's point size.
        EXPECT_GE(points, designed.pointSizeF() * CaptionFit::kFloor - 0.01);
        // The text is measured in a rectangle as wide as the label and far taller than needed, so
        // the height found is what the wrapped lines really take. The width is checked as well
        // because a single word wider than the label cannot be wrapped.
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(QPoint(), QSize(label->width(), 10000)),
                                               Qt::TextWordWrap | Qt::AlignHCenter, label->text());
        EXPECT_LE(needed.width(), label->width());
        EXPECT_LE(needed.height(), label->height());
        const QString whole = name == std::string("txtEnglish") ? c.english : c.chinese;
        // WholeText must give the full caption even where the label itself holds only the cut one.
        EXPECT_EQ(CaptionFit::WholeText(label), whole);
        if (fitsWhole) {
            EXPECT_EQ(label->text(), whole);
            EXPECT_TRUE(label->toolTip().isEmpty());
        } else {
            // Text is cut only once shrinking is used up, so a cut caption has to stand exactly at
            // the floor.
            EXPECT_NEAR(points, designed.pointSizeF() * CaptionFit::kFloor, 0.01);
            EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
            // Without its last character, the ellipsis U+2026 checked above, the shown text must
            // be an unchanged beginning of the whole.
            EXPECT_TRUE(whole.startsWith(label->text().chopped(1)));
            EXPECT_EQ(label->toolTip(), whole);
        }
    }
    // QPixmap::save does not create directories. The picture is there for a person to look at, and
    // no check depends on it being written.
    QDir().mkpath(WS_BINARY_DIR "/screenshots");
    rig.Click("imgAudio");  // the whole phrase is heard
    ASSERT_FALSE(rig.Spoken().isEmpty());
    EXPECT_EQ(rig.Spoken().back(), c.english);
    rig.panel->grab().save(QStringLiteral(WS_BINARY_DIR "/screenshots/reader_long_%1.png").arg(QLatin1String(c.name)));
}

// The first case fits in both languages. The second has a Chinese meaning too long even at the
// floor, so it takes the branch with the ellipsis and the tooltip. The names also go into the
// screenshots' file names.
INSTANTIATE_TEST_SUITE_P(
    Phrases, LongCaptions,
    ::testing::Values(
        LongCase{"Phrase",
                 "Would you like a cup of tea and some biscuits, please?",
                 QString::fromUtf8("你想要一杯热茶和一些好吃的饼干吗，同学？"), true, true},
        LongCase{"EightyCharacters",
                 "Excuse me, could you tell me the way to the nearest railway station, please, sir?",
                 QString::fromUtf8("打扰一下，您能告诉我去最近的火车站怎么走吗？先生，请告诉我吧，谢谢您"), true, false}),
    [](const ::testing::TestParamInfo<LongCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws::test
