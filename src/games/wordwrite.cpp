// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/wordwrite.h"

#include "controls/pngasset.h"
#include "controls/captionfit.h"

#include "controls/boxes.h"
#include "controls/clickablelabel.h"
#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/labels.h"
#include "controls/twips.h"
#include "games/unittestresults.h"
#include "platform/services.h"
#include "progress/progressrecorder.h"
#include "review/todaysreview.h"
#include "store/appfolder.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "store/wordpicture.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace ws {

namespace {
const QColor kTickGreen(0, 160, 0);
}

WordWrite::WordWrite(ModuleDB2& db, ModulePlaySound& sound, const AppFolder& folder,
                     mdu_MyCrypto& crypto, ProgressRecorder& progress,
                     const Services& services, QWidget* parent)
    : QWidget(parent),
      db_(db),
      sound_(sound),
      folder_(folder),
      crypto_(crypto),
      progress_(progress),
      services_(services),
      round_(*services.random) {
    setObjectName("WordWrite1");
    resize(TwipsRect(0, 0, 9225, 6495).size());
    SetBackColor(this, colours::kBack);
    const QFont song = DesignFont(QStringLiteral("宋体"), 12);

    lblPrompt = MakeLabel<QLabel>(this, "lblPrompt", QStringLiteral("听一听，写出这个单词："),
                                  song, TwipsRect(840, 360, 6735, 375));
    // Wide enough for "第 9999 个，共 9999 个", and still clear of the prompt's end.
    lblNumber = MakeLabel<QLabel>(this, "lblNumber", QString(), song,
                                  TwipsRect(3720, 360, 3855, 375), QColor(), Qt::AlignRight | Qt::AlignVCenter);
    lblChinese = MakeLabel<QLabel>(this, "lblChinese", QString(),
                                   DesignFont(QStringLiteral("宋体"), 18),
                                   TwipsRect(840, 840, 6735, 495), colours::kMagenta);
    lblChinese->setWordWrap(true);
    imgSound = MakeLoudspeaker(this, "imgSound", TwipsRect(7680, 840, 480, 480));
    imgSound->SetMarkedClickable(true);
    connect(imgSound, &ClickableLabel::clicked, this, &WordWrite::imgSound_Click);

    txtAnswer = new QLineEdit(this);
    txtAnswer->setObjectName("txtAnswer");
    txtAnswer->setFont(DesignFont(QStringLiteral("Verdana"), 15.75));
    txtAnswer->setGeometry(TwipsRect(840, 1560, 6735, 495));
    txtAnswer->setMaxLength(kMaxLength);
    txtAnswer->setAccessibleName(QStringLiteral("写出这个单词"));  // the prompt says it to the eye
    connect(txtAnswer, &QLineEdit::returnPressed, this, &WordWrite::cmdCheck_Click);

    lblTick = MakeLabel<QLabel>(this, "lblTick", QString(),
                                DesignFont(QStringLiteral("Arial"), 24),
                                TwipsRect(7680, 1500, 615, 615), kTickGreen, Qt::AlignCenter);
    lblMark = MakeLabel<QLabel>(this, "lblMark", QString(),
                                DesignFont(QStringLiteral("Verdana"), 14.25),
                                TwipsRect(840, 2280, 5055, 1095), QColor(),
                                Qt::AlignLeft | Qt::AlignTop);
    lblMark->setTextFormat(Qt::RichText);
    lblMark->setWordWrap(true);
    imgHint = MakeLabel<QLabel>(this, "imgHint", QString(), font(),
                                TwipsRect(6000, 2280, 2535, 2295), QColor(), Qt::AlignCenter);
    imgHint->hide();
    lblCounts = MakeLabel<QLabel>(this, "lblCounts", QString(), song,
                                  TwipsRect(840, 4800, 7695, 255));

    auto button = [this](const char* name, const QString& text, int left) {
        return MakeButton(this, name, text, TwipsRect(left, 5400, 1335, 495));
    };
    cmdCheck = button("cmdCheck", QStringLiteral("检查"), 840);
    cmdDontKnow = button("cmdDontKnow", QStringLiteral("不会写"), 2280);
    cmdNext = button("cmdNext", QStringLiteral("下一个"), 3720);
    Command1 = button("Command1", QStringLiteral("结果统计"), 5160);
    Command2 = button("Command2", QStringLiteral("退出"), 6600);
    connect(cmdCheck, &QPushButton::clicked, this, &WordWrite::cmdCheck_Click);
    connect(cmdDontKnow, &QPushButton::clicked, this, &WordWrite::cmdDontKnow_Click);
    connect(cmdNext, &QPushButton::clicked, this, &WordWrite::cmdNext_Click);
    connect(Command1, &QPushButton::clicked, this, &WordWrite::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &WordWrite::Command2_Click);

    // Above the row of buttons, which has no room for a sixth.
    cmdReview = MakeButton(this, "cmdReview", QStringLiteral("今日复习"),
                           TwipsRect(7620, 240, 1515, 495));
    cmdReview->hide();
    connect(cmdReview, &QPushButton::clicked, this, &WordWrite::cmdReview_Click);

    nextTimer_ = services.timers->CreateTimer();
    nextTimer_->setInterval(kNextWordDelayMs);
    nextTimer_->onTick = [this] { NextTimer_Timer(); };
}

WordWrite::~WordWrite() = default;

void WordWrite::StartDictation() {
    nextTimer_->setEnabled(false);
    SetReviewing(false);
    UpdateReviewButton();
    round_.Start(db_.UnitWords, progress_.Key(db_.CurrentBook, db_.CurrentUnit));
    progressRound_ = progress_.StartRound(round_.Key());
    ShowWord();
}

void WordWrite::SetReview(TodaysReview* review) {
    review_ = review;
    cmdReview->setVisible(review_ != nullptr);
}

void WordWrite::UpdateReviewButton() {
    if (!review_) return;
    cmdReview->setText(
        QStringLiteral("今日复习 (%1)").arg(ReviewSession::PlanOf(*review_).DueCount()));
}

void WordWrite::StartReview() {
    if (!review_) return;
    nextTimer_->setEnabled(false);
    ReviewSession session(*review_, progress_.Key(db_.CurrentBook, db_.CurrentUnit));
    cmdReview->setText(QStringLiteral("今日复习 (%1)").arg(session.dueCount()));
    if (session.empty()) {
        services_.prompter->Ask(session.nothingDue(), QStringLiteral("今日复习"), PromptButtons::Ok,
                                PromptIcon::Information);
        return;
    }
    reviewSession_ = std::move(session);
    SetReviewing(true);
    round_.StartReview(*reviewSession_);
    ShowWord();
}

// A decided word keeps the entry (read-only, with the focus), so Enter moves on.
void WordWrite::EnableInput(bool on) {
    txtAnswer->setEnabled(round_.HasWord());
    txtAnswer->setReadOnly(!on);
    cmdCheck->setEnabled(on);
    cmdDontKnow->setEnabled(on);
}

void WordWrite::ShowWord() {
    lblCounts->setText(CountsText());
    lblTick->clear();
    lblMark->clear();
    imgHint->clear();
    imgHint->hide();
    txtAnswer->clear();
    cmdNext->setEnabled(false);
    EnableInput(round_.HasWord());
    if (!round_.HasWord()) {
        lblChinese->clear();
        lblNumber->clear();
        return;
    }
    lblNumber->setText(NumberText(round_.Number(), round_.Total()));
    CaptionFit::SetText(lblChinese, round_.Current().Chinese.trimmed());
    txtAnswer->setFocus();
    // The child sees the meaning before hearing the word.
    if (isVisible()) repaint();
    sound_.PlayWordSound(round_.Current().English);
}

void WordWrite::SetReviewing(bool on) {
    reviewing_ = on;
    if (onReviewShown) onReviewShown(on && isVisible());
}

void WordWrite::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (reviewing_ && onReviewShown) onReviewShown(true);
    if (txtAnswer->isEnabled()) txtAnswer->setFocus();  // also read-only: Enter moves on
}

// Another panel in front: the next word must not be spoken behind it.
void WordWrite::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    nextTimer_->setEnabled(false);
    if (reviewing_ && onReviewShown) onReviewShown(false);
}

// Only what the child does on the panel in front counts.
void WordWrite::cmdCheck_Click() {
    if (!isVisible() || !round_.HasWord()) return;
    if (round_.Finished()) {
        cmdNext_Click();  // Enter on a decided word: the next one, without waiting
        return;
    }
    const QString typed = txtAnswer->text();
    const DictationRound::Decision decision = round_.Check(typed);
    switch (decision.step) {
    case DictationRound::Step::Empty:
        txtAnswer->setFocus();
        return;
    case DictationRound::Step::Right:
        lblMark->clear();
        lblTick->setText(QStringLiteral("✔"));
        WordDecided(*decision.answer);
        if (isVisible()) repaint();
        sound_.PlayAppSound(ModulePlaySound::SuccessWav);
        nextTimer_->setEnabled(true);
        return;
    case DictationRound::Step::TryAgain:
        // Where it is wrong, not how it is right: the spelling waits for the second miss.
        CaptionFit::SetText(lblMark, TypedMarksHtml(
            AlignSpelling(typed, round_.CurrentEnglish(), round_.CurrentIsPhrase())));
        ShowHint();
        txtAnswer->selectAll();
        txtAnswer->setFocus();
        if (isVisible()) repaint();
        sound_.PlayWordSound(round_.Current().English);
        return;
    case DictationRound::Step::Missed:
        CaptionFit::SetText(lblMark, AlignmentHtml(
            AlignSpelling(typed, round_.CurrentEnglish(), round_.CurrentIsPhrase())));
        break;
    }
    ShowHint();
    WordDecided(*decision.answer);
    sound_.PlayWordSound(round_.Current().English);
}

void WordWrite::cmdDontKnow_Click() {
    if (!isVisible()) return;
    const DictationRound::Decision decision = round_.GiveUp();
    if (decision.step != DictationRound::Step::Missed) return;
    CaptionFit::SetText(lblMark, QStringLiteral("正确的：") + round_.CurrentEnglish().toHtmlEscaped());
    ShowHint();
    WordDecided(*decision.answer);
    if (isVisible()) repaint();
    sound_.PlayWordSound(round_.Current().English);
}

void WordWrite::WordDecided(const Answer& answer) {
    EnableInput(false);
    lblCounts->setText(CountsText());
    if (reviewing_) {
        reviewSession_->Record(progress_, round_.CurrentIndex(), answer);
        UpdateReviewButton();  // the count goes down as the child answers, not only at the end
    } else {
        progress_.Record(progressRound_, answer);
    }
    cmdNext->setEnabled(answer.outcome == Outcome::Missed);
}

void WordWrite::NextTimer_Timer() {
    // A window over the panel (the score report, a message): the next word waits for it to
    // close, or it would be spoken behind it. The timer stays on and asks again.
    if (QApplication::activeModalWidget()) return;
    nextTimer_->setEnabled(false);
    cmdNext_Click();
}

void WordWrite::cmdNext_Click() {
    if (!round_.HasWord() || !round_.Finished()) return;
    nextTimer_->setEnabled(false);
    if (round_.Next()) {
        ShowWord();
    } else {
        ShowWord();  // locks the input: the round is over
        if (reviewing_) UpdateReviewButton();
        Command1_Click();
    }
}

void WordWrite::Command1_Click() {
    // The next word waits for the results window: it would be spoken behind it.
    const bool waiting = nextTimer_->isEnabled();
    nextTimer_->setEnabled(false);
    UnitTestResults results(ResultsText(), this);
    services_.modal->ShowModal(&results);
    if (waiting) cmdNext_Click();
}

void WordWrite::Command2_Click() {
    nextTimer_->setEnabled(false);
    if (onExit) onExit();
}

void WordWrite::imgSound_Click() {
    if (round_.HasWord()) sound_.PlayWordSound(round_.Current().English);
}

// The word's own picture, from its scrambled file; no picture (a link in its place is
// none), no hint.
void WordWrite::ShowHint() {
    const QImage picture =
        WordPictureImage(ReadWordPicture(folder_, crypto_, round_.CurrentEnglish()));
    if (picture.isNull()) return;
    imgHint->setPixmap(QPixmap::fromImage(
        picture.scaled(imgHint->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    imgHint->show();
}

QString WordWrite::CountsText() const {
    return QStringLiteral("第一次写对：%1    第二次写对：%2    没写对：%3    共 %4 个")
        .arg(round_.RightFirst())
        .arg(round_.RightSecond())
        .arg(round_.Missed())
        .arg(round_.Total());
}

QString WordWrite::ResultsText() const {
    const int done = round_.RightFirst() + round_.RightSecond() + round_.Missed();
    QString text = QStringLiteral("共 %1 个单词，已听写 %2 个：第一次写对 %3 个，第二次写对 %4 个，没写对 %5 个。\n")
                       .arg(round_.Total())
                       .arg(done)
                       .arg(round_.RightFirst())
                       .arg(round_.RightSecond())
                       .arg(round_.Missed());
    if (!round_.MissedWords().empty()) {
        text += QStringLiteral("\n需要多练习的单词：\n");
        for (const auto& m : round_.MissedWords())
            text += QStringLiteral("%1  %2\n").arg(m.english, m.chinese);
    }
    return text;
}

}  // namespace ws
