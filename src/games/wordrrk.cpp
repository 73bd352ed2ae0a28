// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/wordrrk.h"

#include "controls/boxes.h"
#include "controls/clickablelabel.h"
#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/labels.h"
#include "controls/twips.h"
#include "games/unittestresults.h"
#include "platform/services.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "progress/progressrecorder.h"

#include <algorithm>

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace ws {

namespace {
// Shows the unit test as a panel over round_, which keeps the questions and the counts while the
// widgets only display them. StartTest fills the round and ShowQuestion puts up a word; a click on
// a choice goes to optAns_Click, which records the answer, locks the choices and enables cmdNext.
// cmdNext_Click then advances, until the round has no question left and the results open by
// themselves. The round changes first and the display follows, so ShowQuestion must run after each
// start or step.
const QString kAnswerCaption = QStringLiteral("正确答案：");
const QColor kRightGreen(0, 160, 0);
const QColor kWrongRed(224, 0, 0);
}

WordRRK::WordRRK(ModuleDB2& db, ModulePlaySound& sound, ProgressRecorder& progress,
                 const Services& services, QWidget* parent)
    : QWidget(parent),
      db_(db),
      sound_(sound),
      progress_(progress),
      services_(services),
      round_(*services.random) {
    setObjectName("WordRRK1");
    resize(TwipsRect(0, 0, 9225, 6495).size());
    SetBackColor(this, colours::kBack);

    lblNumber = MakeLabel<QLabel>(this, "lblNumber", QString(),
                                  DesignFont(QStringLiteral("宋体"), 12), TwipsRect(840, 240, 6735, 300));
    lblTestWord = MakeLabel<QLabel>(this, "lblTestWord", QStringLiteral("Label1"),
                                    DesignFont(QStringLiteral("Verdana"), 15.75),
                                    TwipsRect(840, 600, 6735, 495));

    imgSound = MakeLoudspeaker(this, "imgSound", TwipsRect(7680, 600, 480, 480));
    imgSound->SetMarkedClickable(true);
    connect(imgSound, &ClickableLabel::clicked, this, &WordRRK::imgSound_Click);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(TwipsRect(840, 1320, 7695, 3255));
    const int tops[4] = {480, 1050, 1620, 2190};
    const QFont song = DesignFont(QStringLiteral("宋体"), 12);
    // Indexes 0 to 3 are the places of the round's choices, 4 equals UnitTestRound::kDontKnow, so
    // it can be passed to Choose as it is, and 5 is a hidden extra.
    for (int i = 0; i < 6; ++i) {
        const QString text = i < 4 ? QStringLiteral("Option1") : QStringLiteral("不知道答案");
        optAns[i] = new QRadioButton(text, Frame1);
        optAns[i]->setObjectName(QStringLiteral("optAns_%1").arg(i));
        optAns[i]->setFont(song);
        // Clicked, not toggled: selecting the hidden choice from code is no answer.
        connect(optAns[i], &QRadioButton::clicked, this, [this, i] { optAns_Click(i); });
    }
    for (int i = 0; i < 4; ++i) optAns[i]->setGeometry(TwipsRect(240, tops[i], 6735, 255));
    optAns[4]->setGeometry(TwipsRect(240, 2760, 6735, 255));
    optAns[5]->setGeometry(TwipsRect(5520, 2760, 1815, 255));
    // Radio buttons in one group exclude each other, and the checked one cannot simply be
    // unchecked. Checking this hidden one is what leaves the visible five without a selection.
    optAns[5]->setChecked(true);
    optAns[5]->hide();
    // Locked after a choice, the choices stay readable: the child reads what was chosen. A
    // style sheet, since the main window's sheet would override a palette.
    Frame1->setStyleSheet(QStringLiteral("QRadioButton:disabled { color: black; }"));
    // A child of the panel and not of Frame1, so locking the choices does not disable the mark as
    // well.
    lblVerdict = MakeLabel<QLabel>(this, "lblVerdict", QString(),
                                   DesignFont(QStringLiteral("Arial"), 15.75), QRect(0, 0, 32, 24),
                                   QColor(), Qt::AlignCenter);
    lblVerdict->hide();

    lblAns = MakeLabel<QLabel>(this, "lblAns", kAnswerCaption, song,
                               TwipsRect(840, 4800, 7695, 255));

    // Each row names the member that receives the new button and the slot its click calls, so one
    // loop creates and connects all three.
    struct Button {
        QPushButton** button;
        const char* name;
        const char* caption;
        int left;
        void (WordRRK::*click)();
    };
    const Button buttons[] = {
        {&cmdNext, "cmdNext", "下一个", 2160, &WordRRK::cmdNext_Click},
        {&Command1, "Command1", "结果统计", 4200, &WordRRK::Command1_Click},
        {&Command2, "Command2", "退出", 6240, &WordRRK::Command2_Click}};
    for (const Button& b : buttons) {
        *b.button = MakeButton(this, b.name, QString::fromUtf8(b.caption),
                               TwipsRect(b.left, 5400, 1335, 495));
        connect(*b.button, &QPushButton::clicked, this, b.click);
    }
}

void WordRRK::StartTest() {
    // Start completes the key with the activity and the word count, so StartRound has to be given
    // round_.Key() afterwards, not the key passed in here.
    round_.Start(db_.UnitWords, progress_.Key(db_.CurrentBook, db_.CurrentUnit));
    progressRound_ = progress_.StartRound(round_.Key());
    ShowQuestion();
}

// Brings the panel into line with the round, clearing the last selection, answer and verdict.
// Without a question it locks the choices, empties the counter and returns before Current, which
// would then read past the end of the order; the last word stays on view.
void WordRRK::ShowQuestion() {
    optAns[5]->setChecked(true);
    Frame1->setEnabled(round_.HasQuestion());
    lblAns->setText(kAnswerCaption);
    lblVerdict->hide();
    cmdNext->setEnabled(false);
    if (!round_.HasQuestion()) {
        lblNumber->clear();
        return;
    }
    lblNumber->setText(NumberText(round_.Number(), round_.Total()));
    const WordRecord& word = round_.Current();
    lblTestWord->setText(word.English.trimmed());
    const auto& places = round_.Choices();
    for (int i = 0; i < QuizDraw::kPlaces; ++i) {
        const int16_t idx = places[static_cast<size_t>(i)];
        // A short word list leaves places empty. Their buttons are hidden, and a later question
        // with enough words shows them again.
        optAns[i]->setVisible(idx != QuizDraw::kEmpty);
        if (idx != QuizDraw::kEmpty)
            optAns[i]->setText(round_.Words()[static_cast<size_t>(idx)].Chinese);
    }
    // The keyboard goes on at the first choice, as the eye does.
    if (isVisible() && Frame1->isEnabled()) {
        for (int i = 0; i < QuizDraw::kPlaces; ++i)
            if (!optAns[i]->isHidden()) {
                optAns[i]->setFocus(Qt::TabFocusReason);
                break;
            }
    }
    // The child sees the question before hearing it.
    if (isVisible()) repaint();
    sound_.PlayWordSound(word.English);
}

// Only a choice on the panel in front is an answer.
void WordRRK::optAns_Click(int index) {
    // The round would ignore a second choice too, but returning here also keeps the same answer
    // from being recorded twice.
    if (!isVisible() || index == 5 || !round_.HasQuestion() || round_.Answered()) return;
    const UnitTestRound::Answer given = round_.Choose(index);
    // ChosenAnswer describes the outcome Choose has just stored, so the two calls cannot change
    // places.
    progress_.Record(progressRound_, round_.ChosenAnswer());
    Frame1->setEnabled(false);
    lblAns->setText(QStringLiteral("正确答案是： ") + round_.Current().Chinese);
    ShowVerdict(index, given == UnitTestRound::Answer::Right);
    cmdNext->setEnabled(true);
    // The locked choices let the focus fall nowhere: Enter or Space goes on to the next word.
    cmdNext->setFocus(Qt::TabFocusReason);
}

// Just after the chosen option's text, so it is plain which choice it judges.
void WordRRK::ShowVerdict(int index, bool right) {
    QRadioButton* chosen = optAns[index];
    lblVerdict->setText(right ? QStringLiteral("✔") : QStringLiteral("✘"));
    SetTextColor(lblVerdict, right ? kRightGreen : kWrongRed);
    // The button's position is relative to Frame1, while the mark is placed on the panel, hence
    // the mapping.
    const QPoint at = Frame1->mapTo(this, chosen->geometry().topLeft());
    // A choice at x 72 with a size hint 200 wide puts the mark at 72 + 200 + 6 = 278. A long
    // meaning would push it out of sight, so it goes no further than the panel's right edge.
    const int left = std::min(at.x() + chosen->sizeHint().width() + 6, width() - lblVerdict->width());
    // Centres the mark on the choice, even when it is the taller one: heights of 17 and 24 give
    // (17 - 24) / 2 = -3, three pixels higher.
    lblVerdict->move(left, at.y() + (chosen->height() - lblVerdict->height()) / 2);
    lblVerdict->show();
    lblVerdict->raise();
}

void WordRRK::cmdNext_Click() {
    // A question cannot be skipped: until it is answered, the call does nothing.
    if (!isVisible() || !round_.Answered()) return;
    const bool more = round_.Next();
    ShowQuestion();  // after the last word it locks the choices: the test is over
    if (!more) Command1_Click();
}

void WordRRK::Command1_Click() {
    // The text is made when the window opens, so the button can also be used in mid-test and gives
    // the figures so far.
    UnitTestResults results(ResultsText(), this);
    services_.modal->ShowModal(&results);
}

void WordRRK::Command2_Click() {
    // The panel does not close itself; leaving is up to the callback, and with none set the button
    // does nothing.
    if (onExit) onExit();
}

void WordRRK::imgSound_Click() {
    // Answering does not silence the word: it can be heard again until the test is over.
    if (round_.HasQuestion()) sound_.PlayWordSound(round_.Current().English);
}

QString WordRRK::ResultsText() const {
    QString text = QStringLiteral("共 %1 个单词，已答 %2 个：答对 %3 个，答错 %4 个，不知道 %5 个。\n")
                       .arg(round_.Total())
                       .arg(round_.Asked())
                       .arg(round_.Right())
                       .arg(round_.Wrong())
                       .arg(round_.NotKnown());
    // Only %1 is a marker here; the second percent sign has no digit after it and stays, so 75
    // reads "75%".
    text += QStringLiteral("正确率：%1%\n").arg(round_.PercentRight());
    if (!round_.ToPractise().empty()) {
        text += QStringLiteral("\n需要多练习的单词：\n");
        // The three texts are filled in by a single arg call, so a "%2" occurring inside a word or
        // its meaning would not be taken for a marker.
        for (const auto& m : round_.ToPractise())
            text += QStringLiteral("%1  %2%3\n")
                        .arg(m.english, m.chinese,
                             m.answer == UnitTestRound::Answer::NotKnown
                                 ? QStringLiteral("（不知道）")
                                 : QStringLiteral("（答错）"));
    }
    return text;
}

}  // namespace ws
