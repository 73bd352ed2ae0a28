// SPDX-License-Identifier: GPL-3.0-or-later
// Word cards and dictation sheets as a teacher prints them, read back from the PDF with
// poppler's tools: every word in order, one picture per card, A4 pages; and "打印…" in the
// chooser reaching them for the selected unit. One page of each is kept as a PNG in
// build/screenshots/ for a person to look at.
#include "layoutfit.h"
#include "storerig.h"

#include "study/bookchooser.h"
#include "study/formbook.h"
#include "study/unitprintdialog.h"
#include "study/unitsheetwords.h"
#include "study/wordsheets.h"

#include <QApplication>
#include <QCheckBox>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <utility>

namespace ws::test {
namespace {

QString Tool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool HavePoppler() {
    for (const char* tool : {"pdftotext", "pdfimages", "pdfinfo", "pdftoppm"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) return false;
    return true;
}

// Where each text stands in the PDF's text, or -1: in order when the positions grow.
bool InOrder(const QString& text, const QStringList& words, qsizetype from = 0) {
    for (const QString& w : words) {
        const qsizetype at = text.indexOf(w, from);
        if (at < 0) {
            ADD_FAILURE() << "missing or out of order: " << w.toStdString();
            return false;
        }
        from = at + w.size();
    }
    return true;
}

QImage Picture(QRgb color) {
    QImage image(400, 260, QImage::Format_RGB32);
    image.fill(color);
    QPainter(&image).fillRect(100, 60, 200, 140, QColor(Qt::white));
    return image;
}

std::vector<SheetWord> Words(int n) {
    std::vector<SheetWord> words;
    for (int i = 1; i <= n; ++i)
        words.push_back({QStringLiteral("word%1").arg(i, 2, 10, QLatin1Char('0')),
                         QStringLiteral("词语%1").arg(i), Picture(qRgb(40 + 9 * i, 200 - 7 * i, 90 + 5 * i))});
    words[2].english = "Excuse me, could you tell me the way to the station, please?";
    return words;
}

class Sheets : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    }
    QString Pdf(const char* name) const { return dir.filePath(QLatin1String(name)); }
    int Pages(const QString& pdf) {
        const QString info = Tool("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
            << info.toStdString();
        return QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
    }
    int Images(const QString& pdf) {
        // Two heading lines, then one line per image drawn.
        return int(Tool("pdfimages", {"-list", pdf}).trimmed().split('\n').size()) - 2;
    }
    void LookAt(const QString& pdf, int page, const QString& name) {
        QDir().mkpath(WS_BINARY_DIR "/screenshots");
        Tool("pdftoppm", {"-png", "-r", "60", "-f", QString::number(page), "-l", QString::number(page),
                         "-singlefile", pdf, QStringLiteral(WS_BINARY_DIR "/screenshots/") + name});
    }
    QTemporaryDir dir;
};

TEST_F(Sheets, CardsHoldEveryWordInOrderWithItsPictureEightToAPage) {
    const std::vector<SheetWord> words = Words(11);
    QStringList english, chinese;
    for (const SheetWord& w : words) english << w.english, chinese << w.chinese;
    english[2] = "Excuse me,";  // wrapped on the card: its first line
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "with backs" : "fronts only");
        const QString pdf = Pdf(back ? "backs.pdf" : "cards.pdf");
        {
            QPdfWriter writer(pdf);
            writer.setResolution(150);
            ASSERT_TRUE(WordSheets::DrawCards(writer, words, back));
        }
        EXPECT_EQ(Pages(pdf), back ? 4 : 2);
        EXPECT_EQ(Images(pdf), 11);
        const QString text = Tool("pdftotext", {pdf, "-"});
        EXPECT_TRUE(InOrder(text, english));
        if (!back) EXPECT_TRUE(InOrder(text, chinese));
        if (back) {
            // The back of the first page: the Chinese of its eight cards only, each row mirrored.
            const QString second = Tool("pdftotext", {"-f", "2", "-l", "2", "-layout", pdf, "-"});
            EXPECT_FALSE(second.contains("word01"));
            EXPECT_TRUE(InOrder(second, {"词语2", "词语1", "词语4", "词语3"}));
            LookAt(pdf, 2, "print_cards_back");
        } else {
            LookAt(pdf, 1, "print_cards");
        }
    }
}

TEST_F(Sheets, ADictationSheetNumbersTheMeaningsAndEndsWithTheKey) {
    const std::vector<SheetWord> words = Words(20);
    QStringList english, chinese;
    for (const SheetWord& w : words) english << w.english, chinese << w.chinese;
    const QString pdf = Pdf("dictation.pdf");
    {
        QPdfWriter writer(pdf);
        ASSERT_TRUE(WordSheets::DrawDictation(writer, words, "示例词库 · 第 1 册 第 2 单元"));
    }
    // 18 lines to a page: two pages of lines, then the key.
    EXPECT_EQ(Pages(pdf), 3);
    EXPECT_EQ(Images(pdf), 0);
    const QString sheet = Tool("pdftotext", {"-l", "2", pdf, "-"});
    EXPECT_TRUE(sheet.contains("听写纸"));
    EXPECT_TRUE(InOrder(sheet, chinese));
    EXPECT_FALSE(sheet.contains("word01")) << "the sheet gives the answer away";
    const QString key = Tool("pdftotext", {"-f", "3", "-l", "3", pdf, "-"});
    EXPECT_TRUE(key.contains("答案"));
    english[2] = "Excuse me";  // the long phrase, smaller on one line
    EXPECT_TRUE(InOrder(key, english));
    LookAt(pdf, 1, "print_dictation");
}

// A word of a sheet as poppler places it: its text and box, in points.
struct PlacedWord {
    QString text;
    QRectF box;
};

std::vector<PlacedWord> PlacedWords(const QString& pdf, int page) {
    const QString html = Tool("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    static const QRegularExpression kWord(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    std::vector<PlacedWord> words;
    for (auto it = kWord.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QString Collapsed(const QString& text) { return QString(text).replace(QRegularExpression("\\s+"), " ").trimmed(); }
// Chinese wraps between any two characters, where poppler puts a blank.
QString Unspaced(const QString& text) { return QString(text).remove(QRegularExpression("\\s+")); }

// Each case is one word among seven plain ones, on the cards and on the dictation sheet.
struct SheetCase {
    const char* name;
    SheetWord word;
    int images;  // of the card page's eight
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class SheetCases : public Sheets, public ::testing::WithParamInterface<SheetCase> {};

// The whole text is there as typed (no ligature, nothing clipped), no word stands on another,
// and nothing is smaller than the readable floor (poppler boxes a 9 pt word 9.9 to 10.5 pt high
// in these faces).
TEST_P(SheetCases, PrintWholeReadableAndSearchable) {
    const SheetCase& c = GetParam();
    std::vector<SheetWord> words = Words(8);
    words[2] = c.word;
    const QString cards = Pdf("cards.pdf"), sheet = Pdf("sheet.pdf");
    {
        QPdfWriter writer(cards);
        ASSERT_TRUE(WordSheets::DrawCards(writer, words, false));
    }
    {
        QPdfWriter writer(sheet);
        ASSERT_TRUE(WordSheets::DrawDictation(writer, words, "示例"));
    }
    EXPECT_EQ(Images(cards), c.images);
    // The cards, the sheet (the meanings only) and its answer key.
    for (const auto& [pdf, page] : {std::pair{cards, 1}, std::pair{sheet, 1}, std::pair{sheet, 2}}) {
        SCOPED_TRACE((pdf + " page " + QString::number(page)).toStdString());
        const QString text = Collapsed(Tool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"}));
        EXPECT_EQ(text.contains(Collapsed(c.word.english)), pdf == cards || page == 2) << text.toStdString();
        EXPECT_TRUE(Unspaced(text).contains(Unspaced(c.word.chinese))) << text.toStdString();
        const std::vector<PlacedWord> placed = PlacedWords(pdf, page);
        ASSERT_FALSE(placed.empty());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_GE(placed[i].box.height(), 9.5) << placed[i].text.toStdString();
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const QRectF both = placed[i].box.intersected(placed[j].box);
                EXPECT_TRUE(both.width() < 1 || both.height() < 1)
                    << placed[i].text.toStdString() << " over " << placed[j].text.toStdString();
            }
        }
    }
    LookAt(cards, 1, QStringLiteral("print_case_") + c.name);
}

const QString kLongPhrase =
    "When the fireworks began over the river, the whole family walked down to the bridge, found a quiet "
    "place beside the old stone wall and watched the sky turn red, green and gold until midnight.";
const QString kLongMeaning = "烟花在河上开始的时候，全家人走到桥边，在古老的石墙旁找了一个安静的地方，看着天空变成红色、绿色和金色，一直到半夜。";

INSTANTIATE_TEST_SUITE_P(
    Words, SheetCases,
    ::testing::Values(SheetCase{"LongPhraseAndMeaning", {kLongPhrase, kLongMeaning, Picture(qRgb(200, 40, 40))}, 8},
                      SheetCase{"LigaturesAsTyped", {"fireworks office", "烟花", Picture(qRgb(200, 40, 40))}, 8},
                      SheetCase{"NoPictureAnEmptyFrame", {"owl", "猫头鹰", QImage()}, 7}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

TEST(SheetOrder, ShuffledKeepsEveryWordOnce) {
    FakeRandom random;
    random.values = {0.9, 0.1, 0.5, 0.7, 0.3, 0.0, 0.8};
    std::vector<SheetWord> words = Words(8);
    const std::vector<SheetWord> shuffled = WordSheets::Shuffled(words, random);
    QStringList before, after;
    for (size_t i = 0; i < words.size(); ++i) before << words[i].english, after << shuffled[i].english;
    EXPECT_NE(after, before);
    after.sort();
    before.sort();
    EXPECT_EQ(after, before);
}

// "打印…" in the chooser prints the selected unit: its words read with their pictures,
// turned plain in memory only, while the reader's loaded unit stays as it was.
TEST(UnitPrinting, ReadsTheSelectedUnitWithItsPicturesAndLeavesTheStoreAsItWas) {
    StoreRig rig;
    rig.AddWord({1, 1, 1, 0, "cat", "猫"}, true);
    rig.AddWord({1, 2, 3, 1, "good morning", "早上好"}, true, false, 0xFFCC2222);
    rig.AddWord({1, 2, 1, 0, "dog", "狗"});  // no picture: an empty frame, never the default one
    rig.AddWord({1, 2, 1, 0, "owl", "猫头鹰"});
    // A link in place of a picture could name any file: it reads as no picture.
    const QStringList outside = rig.PictureLinkTargets(0xFF22CC22);
    ASSERT_TRUE(QFile::link(outside[1], rig.Path("Pics") + "/owl.pet"));
    rig.db->OpenWordStore();
    ASSERT_TRUE(rig.db->LoadUnitWords(1, 1));
    const std::vector<WordRecord> loaded = rig.db->UnitWords;

    const std::vector<SheetWord> words = UnitSheetWords(*rig.db, 1, 2);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].english, "dog");  // section 1 before section 3
    EXPECT_EQ(words[1].english, "owl");
    EXPECT_EQ(words[2].english, "good morning");
    ASSERT_FALSE(QImage(rig.Path("Pics/ljy.jpg")).isNull());  // there, but it is no word's picture
    EXPECT_TRUE(words[0].picture.isNull());
    EXPECT_TRUE(words[1].picture.isNull());
    const QRgb own = words[2].picture.pixel(words[2].picture.width() / 2, words[2].picture.height() / 2);
    EXPECT_NEAR(qRed(own), 0xCC, 12);
    EXPECT_EQ(rig.db->UnitWords.size(), loaded.size());
    for (const char* word : {"cat", "dog", "owl", "good morning"})  // nothing left plain
        EXPECT_FALSE(QFileInfo::exists(rig.Path("Pics") + "/" + word + ".jpg")) << word;

    // The chooser's button prints the selected unit, and the chooser stays open.
    ChooserPack pack;
    pack.Books.push_back({1, {{1, {1, 0, 0}}, {2, {1, 0, 1}}}});
    BookChooser chooser({pack}, 0, 1, 2);
    FormBook form(chooser);
    form.show();
    EXPECT_FALSE(form.cmdPrint->isVisible());
    std::vector<UnitPlace> printed;
    form.SetPrint([&](const UnitPlace& p) { printed.push_back(p); });
    ASSERT_TRUE(form.cmdPrint->isVisible());
    EXPECT_EQ(form.cmdPrint->text(), "打印…");
    ASSERT_TRUE(form.cmdPrint->isEnabled());
    QTest::mouseClick(form.cmdPrint, Qt::LeftButton);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(chooser.UnitAt(printed[0]).Unit, 2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(chooser.Chosen());
    form.lstUnits->clearSelection();
    EXPECT_FALSE(form.cmdPrint->isEnabled());
}

TEST(UnitPrinting, APdfThatCannotBeWrittenIsToldNotLost) {
    StoreRig rig;
    UnitPrintDialog dialog(Words(3), "第 1 册 第 2 单元", rig.services);
    EXPECT_FALSE(dialog.SavePdf("/nonexistent/folder/cards.pdf"));
    ASSERT_EQ(rig.prompter.asked.size(), 1u);
    EXPECT_EQ(rig.prompter.asked[0].text, "无法打印：打印机或文件不能使用。");
    QTemporaryDir dir;
    dialog.optDictation->setChecked(true);
    EXPECT_TRUE(dialog.SavePdf(dir.filePath("sheet.pdf")));
    EXPECT_EQ(rig.prompter.asked.back().text, "已保存到 " + dir.filePath("sheet.pdf"));
}

// "预览…" opens Qt's print preview on the chosen sheet: seventeen words are three pages of
// cards, or one page of dictation lines and the key.
TEST(UnitPrinting, ThePreviewShowsTheChosenSheetsPages) {
    StoreRig rig;
    UnitPrintDialog dialog(Words(17), "第 1 册 第 2 单元", rig.services);
    for (const bool cards : {true, false}) {
        SCOPED_TRACE(cards ? "cards" : "dictation");
        (cards ? dialog.optCards : dialog.optDictation)->setChecked(true);
        int pages = -1;
        QTimer::singleShot(0, [&] {
            QWidget* preview = QApplication::activeModalWidget();
            ASSERT_NE(preview, nullptr);
            if (auto* view = preview->findChild<QPrintPreviewWidget*>()) {
                view->updatePreview();
                pages = view->pageCount();
            }
            preview->close();
        });
        QTest::mouseClick(dialog.cmdPreview, Qt::LeftButton);
        EXPECT_EQ(pages, cards ? 3 : 2);
    }
    EXPECT_TRUE(rig.prompter.asked.empty());
}

// At its own size, as it opens over the chooser and the main window's button style: the whole
// title and every caption.
TEST(UnitPrinting, OpensWideEnoughForItsTitleAndCaptions) {
    StoreRig rig;
    QWidget main;
    main.setStyleSheet(QString::fromLatin1(kMainWindowButtons));
    UnitPrintDialog dialog(Words(3), QStringLiteral("示例词库 · 第 1 册 第 1 单元"), rig.services, &main);
    dialog.show();
    EXPECT_TRUE(TitleFits(&dialog));
    for (QPushButton* b : {dialog.cmdPreview, dialog.cmdPrint, dialog.cmdPdf, dialog.cmdClose})
        EXPECT_TRUE(CaptionFits(b));
}

}  // namespace
}  // namespace ws::test
