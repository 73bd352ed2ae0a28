// SPDX-License-Identifier: GPL-3.0-or-later
// Dictation with a phrase of 80 characters and a long meaning: the meaning wraps in its place,
// and what was typed, the right spelling and the answer "不会写" shows stay readable (smaller,
// on more lines) with the differing letters still marked red. Screenshots land in
// build/screenshots/dictation_long_*.png.
#include "games/wordwrite.h"

#include "games/unittestresults.h"

#include "controls/captionfit.h"
#include "progress/progressrecorder.h"
#include "storerig.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

const QString kPhrase = QStringLiteral("Excuse me, could you tell me the way to the nearest railway station, please, sir?");
const QString kMeaning = QString::fromUtf8("打扰一下，您能告诉我去最近的火车站怎么走吗？");

struct Answering {
    const char* name;
    QStringList typed;  // each entered in turn; none: "不会写"
    bool marked;        // red letters expected
};

void PrintTo(const Answering& c, std::ostream* os) { *os << c.name; }

class LongDictation : public ::testing::TestWithParam<Answering> {
protected:
    void SetUp() override {
        ASSERT_EQ(kPhrase.size(), 81);
        rig.AddWord({1, 2, 3, 1, kPhrase, kMeaning}, true, true);
        rig.reader.lastUnit = 2;
        rig.db->OpenWordStore();
        recorder = std::make_unique<ProgressRecorder>(
            std::make_unique<ProgressStore>(tmp.path() + "/progress.sqlite"));
        panel = std::make_unique<WordWrite>(*rig.db, *rig.sound, *rig.folder, *rig.crypto, *recorder,
                                            rig.services);
        panel->show();
        panel->activateWindow();
        QTest::qWaitForWindowActive(panel.get());
        panel->StartDictation();
    }
    StoreRig rig;
    QTemporaryDir tmp;
    std::unique_ptr<ProgressRecorder> recorder;
    std::unique_ptr<WordWrite> panel;
};

// The label's text laid out in its font and width takes no more than its height.
::testing::AssertionResult Readable(QLabel* label) {
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    if (label->textFormat() == Qt::RichText) doc.setHtml(label->text());
    else doc.setPlainText(label->text());
    doc.setTextWidth(label->contentsRect().width());
    if (doc.idealWidth() > label->contentsRect().width() + 1)
        return ::testing::AssertionFailure() << "wider than its place: " << doc.idealWidth();
    if (doc.size().height() > label->contentsRect().height() + 1)
        return ::testing::AssertionFailure() << doc.size().height() << " px high in " << label->height();
    return ::testing::AssertionSuccess();
}

TEST_P(LongDictation, StaysReadableWithItsMarks) {
    const Answering& c = GetParam();
    EXPECT_TRUE(panel->lblChinese->wordWrap());
    EXPECT_TRUE(Readable(panel->lblChinese)) << panel->lblChinese->text().toStdString();
    for (const QString& typed : c.typed) {
        panel->txtAnswer->clear();
        QTest::keyClicks(panel->txtAnswer, typed);
        QTest::keyClick(panel->txtAnswer, Qt::Key_Return);
    }
    if (c.typed.isEmpty()) QTest::mouseClick(panel->cmdDontKnow, Qt::LeftButton);
    const QString mark = panel->lblMark->text();
    EXPECT_TRUE(Readable(panel->lblMark)) << mark.toStdString();
    EXPECT_GE(panel->lblMark->font().pointSizeF(), 14.25 * CaptionFit::kFloor - 0.01);
    EXPECT_EQ(mark.contains("color:#e00000"), c.marked) << mark.toStdString();
    QDir().mkpath(WS_BINARY_DIR "/screenshots");
    panel->grab().save(QStringLiteral(WS_BINARY_DIR "/screenshots/dictation_long_%1.png").arg(QLatin1String(c.name)));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LongDictation,
    ::testing::Values(
        Answering{"FirstMiss", {"Excuse me, could you tell me the way to the nearest railway statoin, please, sir"}, true},
        Answering{"SecondMiss",
                  {"Excuse me, could you tell me the way to the nearest railway statoin, please, sir",
                   "Excuse me could you tell me the way to the nearest railway station please sir"},
                  true},
        Answering{"DontKnow", {}, false}),
    [](const ::testing::TestParamInfo<Answering>& info) { return std::string(info.param.name); });

using DictationCounter = LongDictation;

// Right-aligned, the widest counter a unit can have fits its label and starts after the prompt.
TEST_F(DictationCounter, FitsBesideThePromptForAnyCountUpTo9999) {
    const QLabel* number = panel->lblNumber;
    const int text = number->fontMetrics().horizontalAdvance(NumberText(9999, 9999));
    EXPECT_LE(text, number->contentsRect().width());
    const QLabel* prompt = panel->lblPrompt;
    EXPECT_LE(prompt->x() + prompt->contentsRect().left() + prompt->fontMetrics().horizontalAdvance(prompt->text()),
              number->x() + number->contentsRect().right() - text);
    panel->lblNumber->setText(NumberText(9999, 9999));
    QDir().mkpath(WS_BINARY_DIR "/screenshots");
    panel->grab().save(QStringLiteral(WS_BINARY_DIR "/screenshots/dictation_counter_9999.png"));
}

}  // namespace
}  // namespace ws::test
