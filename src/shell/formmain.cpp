// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/formmain.h"

#include "controls/boxes.h"
#include "controls/clickablelabel.h"
#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/keyboardreach.h"
#include "controls/labels.h"
#include "controls/pngasset.h"
#include "controls/twips.h"
#include "games/wordppk.h"
#include "games/wordwrite.h"
#include "progress/progressrecorder.h"
#include "shell/learnersession.h"
#include "report/reportfigures.h"
#include "report/reportbuilder.h"
#include "report/scorereport.h"
#include "review/todaysreview.h"
#include "games/wordrrk.h"
#include "platform/services.h"
#include "shell/afterfirstpaint.h"
#include "shell/formhelp.h"
#include "shell/chooserflow.h"
#include "shell/ppkhelp.h"
#include "packs/startpack.h"
#include "store/appsettings.h"
#include "study/effects/modtranseffects.h"
#include "study/readword.h"
#include "study/wordlist.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace ws {

namespace {
using namespace colours;

// Graphical-style buttons: flat colour of the window, the system's frame.
const char* kButtonStyle =
    "QPushButton, QToolButton { background-color: rgb(192, 192, 255);"
    " border: 1px solid rgb(128, 128, 160); border-radius: 2px; }"
    "QPushButton:pressed, QToolButton:pressed { background-color: rgb(170, 170, 235); }";

// The buttons drawn by the sheet show the focus in its border, as the designed frame does.
QString ButtonSheet() {
    // Both parts go into one string because setStyleSheet replaces the sheet set before it.
    return QString::fromLatin1(kButtonStyle) + QStringLiteral("QPushButton:focus, QToolButton:focus { ") +
           QString::fromLatin1(kFocusBorderRule) + QStringLiteral(" }");
}
}  // namespace

// Builds the strip, the buttons and the reader; the other panels come later through their slots.
// The order matters: `MainFrame` is the parent of every panel, and `help_` and `deps_.progress`
// are dereferenced when a slot makes its panel, so they must be set before any slot is reached.
// `deps_` is a copy, but its references point at the caller's objects, which must outlive the
// window.
FormMain::FormMain(const FormMainDeps& deps, QWidget* parent) : QWidget(parent), deps_(deps) {
    setObjectName("FormMain");
    setWindowIcon(PngIcon(QStringLiteral(":/assets/app_icon.png")));
    setFixedSize(TwipsRect(0, 0, 12345, 7980).size());
    SetBackColor(this, kBack);
    setStyleSheet(ButtonSheet());

    // The banner counts from the window's creation.
    TimerRegister = deps_.services.timers->CreateTimer();
    TimerRegister->setInterval(2000);
    TimerRegister->onTick = [this] { TimerRegister_Timer(); };
    TimerRegister->setEnabled(true);

    auto* picFrame = new QWidget(this);
    picFrame->setObjectName("picFrame");
    picFrame->setGeometry(TwipsRect(0, 0, 12375, 1215));

    lblMyWebName = MakeLabel<ClickableLabel>(
        picFrame, "lblMyWebName", QStringLiteral("青禾教育软件"), DesignFont(QStringLiteral("宋体"), 12),
        TwipsRect(240, 240, 1440, 345), Qt::black);
    // Left empty here; Form_Load puts the host name from the settings in.
    lblMyWeb = MakeLabel<ClickableLabel>(picFrame, "lblMyWeb", QString(),
                                         DesignFont("Verdana", 14.25),
                                         TwipsRect(240, 480, 1605, 345), kBlue);
    lblAD = MakeLabel<ClickableLabel>(picFrame, "lblAD", QStringLiteral("玩游戏，学英语"),
                                      DesignFont(QStringLiteral("Arial"), 12), TwipsRect(3000, 360, 3840, 270),
                                      kViolet);
    lblBookUnit = MakeLabel<QLabel>(picFrame, "lblBookUnit",
                                    QStringLiteral("Current Book and Unit"),
                                    DesignFont("Arial", 14.25), TwipsRect(2280, 720, 4920, 330),
                                    kNavy);
    lblMyWebName->SetMarkedClickable(true);
    lblMyWeb->SetMarkedClickable(true);
    lblMyWeb->setAccessibleName(QStringLiteral("青禾教育软件的网站"));
    connect(lblMyWebName, &ClickableLabel::clicked, this, &FormMain::lblMyWebName_Click);
    connect(lblMyWeb, &ClickableLabel::clicked, this, &FormMain::lblMyWeb_Click);
    connect(lblAD, &ClickableLabel::pointerMoved, this, &FormMain::lblAD_MouseMove);

    struct IconButton {
        // The number imgCommand_Click switches on, also part of the object name; it isn't the
        // position in the row. The leftmost button, 游戏, has index 1 and so starts the game.
        int index;
        const char* text;
        const char* tip;
        int left;
        const char* icon;
    };
    // Left to right, the order Tab takes.
    const IconButton icons[] = {
        {1, "游戏", "玩玩游戏", 7320, ":/assets/icon_game.png"},
        {0, "词库", "选择单词", 8280, ":/assets/icon_wordbank.png"},
        {3, "帮助", "使用帮助", 10200, ":/assets/icon_help.png"},
    };
    for (const IconButton& ib : icons) {
        auto* b = new QToolButton(picFrame);
        b->setObjectName(QStringLiteral("imgCommand_%1").arg(ib.index));
        b->setText(QString::fromUtf8(ib.text));
        b->setToolTip(QString::fromUtf8(ib.tip));
        b->setIcon(PngIcon(QString::fromLatin1(ib.icon)));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setGeometry(TwipsRect(ib.left, 120, 855, 855));
        MakeKeyboardReachable(b);
        b->setCursor(Qt::PointingHandCursor);
        // The index is copied into the handler because `ib` is gone long before a click arrives.
        connect(b, &QToolButton::clicked, this, [this, i = ib.index] { imgCommand_Click(i); });
    }

    auto* line = new QFrame(picFrame);
    line->setObjectName("LineSpace");
    // Two pixels high, starting one pixel above the converted 1080. The width is the difference of
    // two converted positions, so the right end lands where 12480 itself converts to. That lies
    // beyond `picFrame`'s right edge at 12375, and the frame clips the rest.
    line->setGeometry(TwipsToPixels(120), TwipsToPixels(1080) - 1,
                      TwipsToPixels(12480) - TwipsToPixels(120), 2);
    SetBackColor(line, kViolet);

    // All command buttons share one size, 1575 by 495 twips, and are placed relative to their
    // parent. In `Frame1` the tops step by 672, which leaves gaps of 177; the last button ends at
    // 3600 + 495 = 4095, inside the frame's 4215.
    auto button = [](QWidget* parent, const char* name, const char* text, int left, int top) {
        return MakeButton(parent, name, QString::fromUtf8(text), TwipsRect(left, top, 1575, 495));
    };
    auto* book = button(this, "cmdBook", "选择词库", 360, 1560);
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName("Frame1");
    frame1->setGeometry(TwipsRect(120, 2160, 2055, 4215));
    auto* read = button(frame1, "cmdReadWord", "单词听读", 240, 240);
    auto* list = button(frame1, "cmdWordList", "单词列表", 240, 912);
    auto* game = button(frame1, "cmdGame", "快乐游戏", 240, 1584);
    auto* test = button(frame1, "cmdTest", "单元测试", 240, 2256);
    auto* write = button(frame1, "cmdWrite", "单词听写", 240, 2928);
    auto* score = button(frame1, "cmdScore", "成绩汇报", 240, 3600);
    auto* help = button(this, "cmdHelp", "使用帮助", 360, 7200);
    connect(book, &QPushButton::clicked, this, &FormMain::cmdBook_Click);
    connect(help, &QPushButton::clicked, this, &FormMain::cmdHelp_Click);
    connect(read, &QPushButton::clicked, this, &FormMain::cmdReadWord_Click);
    connect(list, &QPushButton::clicked, this, &FormMain::cmdWordList_Click);
    connect(game, &QPushButton::clicked, this, &FormMain::cmdGame_Click);
    connect(test, &QPushButton::clicked, this, &FormMain::cmdTest_Click);
    connect(write, &QPushButton::clicked, this, &FormMain::cmdWrite_Click);
    connect(score, &QPushButton::clicked, this, &FormMain::cmdScore_Click);

    MainFrame = new QWidget(this);
    MainFrame->setObjectName("MainFrame");
    MainFrame->setGeometry(TwipsRect(2280, 1200, 10000, 6735));

    // Made before any slot can run: MakeWordPPK hands `*help_` to the game panel.
    help_ = std::make_unique<PpkHelp>(deps_.folder, *deps_.services.modal, this);
    chooser_ = std::make_unique<ChooserFlow>(deps_.db, deps_.services);
    // The one panel made at once, as it is the first to be shown. MainFrame, its parent, deletes
    // it.
    ReadWord1 = new ReadWord(deps_.db, deps_.sound, deps_.effects, deps_.folder,
                             deps_.services, MainFrame);
    ReadWord1->setObjectName("ReadWord1");
    ReadWord1->hide();
    if (!deps_.progress) {
        noProgress_ = std::make_unique<ProgressRecorder>();
        deps_.progress = noProgress_.get();
    }
    // made() is asked rather than get(), so a change of session doesn't build the dictation panel
    // just to update its button. `sessionHeard_` is declared after `noProgress_` and is therefore
    // destroyed first, while the recorder it listens to still exists.
    sessionHeard_ = deps_.progress->session().Listen([this](const SessionValue&) {
        if (WordWrite* p = WordWrite1.made()) p->UpdateReviewButton();
    });
    MakePanelsAfterFirstPaint();

    Form_Load();
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
FormMain::~FormMain() = default;

// Each panel is made hidden, as the window's own children were before it was shown.
WordList* FormMain::MakeWordList() {
    auto* panel = new WordList(deps_.db, MainFrame);
    panel->setObjectName("WordList1");
    panel->hide();
    return panel;
}

WordPPK* FormMain::MakeWordPPK() {
    auto* panel = new WordPPK(deps_.db, deps_.sound, deps_.folder, deps_.crypto, *help_,
                              *deps_.progress, deps_.services, MainFrame);
    panel->setObjectName("WordPPK1");
    panel->hide();
    return panel;
}

WordRRK* FormMain::MakeWordRRK() {
    auto* panel = new WordRRK(deps_.db, deps_.sound, *deps_.progress, deps_.services, MainFrame);
    // Leaving the test goes through the reader button's action, so the stored unit is loaded again
    // and not merely uncovered.
    panel->onExit = [this] { cmdReadWord_Click(); };
    panel->hide();
    return panel;
}

WordWrite* FormMain::MakeWordWrite() {
    auto* panel = new WordWrite(deps_.db, deps_.sound, deps_.folder, deps_.crypto,
                                *deps_.progress, deps_.services, MainFrame);
    panel->onExit = [this] { cmdReadWord_Click(); };
    // Switches the banner between 今日复习 and the open unit's name. The flag must be set before
    // ShowBookUnit, which reads it.
    panel->onReviewShown = [this](bool shown) {
        reviewBanner_ = shown;
        ShowBookUnit();
    };
    panel->SetReview(deps_.review);
    panel->hide();
    return panel;
}

// The word picture's first paint waits for none of the hidden panels; they are made after
// it, one per idle turn, and never in the middle of a transition's frames.
void FormMain::MakePanelsAfterFirstPaint() {
    // Found by object name, so renaming the reader's picture would silently make the whole reader
    // the widget waited for.
    auto* picture = ReadWord1->findChild<QWidget*>(QStringLiteral("Picture1"));
    // Each step calls get() only for its effect of making the panel. The last function reports a
    // transition still running, which holds the steps back.
    new AfterFirstPaint(picture ? picture : ReadWord1,
                        {[this] { WordList1.get(); }, [this] { WordPPK1.get(); },
                         [this] { WordRRK1.get(); }, [this] { WordWrite1.get(); }},
                        [this] { return !deps_.effects.EffectIdle(); });
}

void FormMain::Form_Load() { lblMyWeb->setText(deps_.settings.MakerWebHost); }

void FormMain::Form_Initialize() {
    setWindowTitle(QStringLiteral("蓝桔英语单词听读"));
    // Needs the finished constructor: the action uses `ReadWord1`, `MainFrame` and `lblBookUnit`.
    cmdReadWord_Click();
}

void FormMain::PlacePanel(QWidget* panel) {
    panel->move(0, 0);
    // Height first, then width. The second call reads the height back from the panel, so a height
    // limited by the panel's own minimum or maximum is kept rather than forced again.
    panel->resize(panel->width(), MainFrame->height());
    panel->resize(MainFrame->width(), panel->height());
}

// Brings a panel to the front; a panel whose start opens a window or speaks is started
// after this, so that happens over it.
void FormMain::ShowPanel(QWidget* panel) {
    PlacePanel(panel);
    // Hides the target as well when it is already in front, so pressing its button again hides it
    // and shows it anew.
    HideAllPanels();
    panel->setVisible(true);
}

// A panel not made yet is hidden already. A hidden panel keeps no keyboard focus: Qt leaves
// it on a hidden control when nothing else can take it, and gives it back when the window is
// active again, so a key in the panel in front would answer the hidden one.
void FormMain::HideAllPanels() {
    // The reader exists from the constructor on and needs no made() check.
    ReadWord1->setVisible(false);
    if (WordPPK* p = WordPPK1.made()) p->setVisible(false);
    if (WordList* p = WordList1.made()) p->setVisible(false);
    if (WordRRK* p = WordRRK1.made()) p->setVisible(false);
    if (WordWrite* p = WordWrite1.made()) p->setVisible(false);
    // Only focus inside the panel area is dropped; a command button that was just pressed keeps
    // it.
    if (QWidget* focus = focusWidget(); focus && MainFrame->isAncestorOf(focus)) focus->clearFocus();
}

void FormMain::cmdBook_Click() {
    // The caller's chooser takes precedence over the window's own. If nothing was stored, the
    // panel in front stays as it is.
    const bool stored = (deps_.packs ? *deps_.packs : *chooser_).ChooseAndStore(this);
    if (stored) cmdReadWord_Click();
}

void FormMain::cmdHelp_Click() {
    FormHelp::ShowHelpFile(deps_.folder, *deps_.services.modal, this,
                           QLatin1String(FormHelp::kStudyHelpFile));
}

void FormMain::imgCommand_Click(int index) {
    switch (index) {
    case 0:
        cmdBook_Click();
        break;
    case 1:
        cmdGame_Click();
        break;
    case 3:
        cmdHelp_Click();
        break;
    // No button carries index 2, and any other number is ignored too.
    default:
        break;
    }
}

void FormMain::cmdReadWord_Click() {
    PlacePanel(ReadWord1);
    // Runs while the old panel is still visible, and before ShowBookUnit, which reads the current
    // book and unit. If loading throws, the panels haven't been switched yet.
    ReadWord1->InitUserControl();  // loads the stored unit, also after the chooser
    ShowBookUnit();
    HideAllPanels();
    ReadWord1->setVisible(true);
}

// With packs of one's own a child or teacher must see what is open, not the design's caption.
QString FormMain::PackName() const {
    // Used for both the banner and the report, so the two name the pack alike.
    return deps_.packName.isEmpty() ? QString::fromUtf8(StartPack::kSampleName) : deps_.packName;
}

void FormMain::ShowBookUnit() {
    const QString pack = PackName();
    // The review asks words of any unit: naming the open one would mislead.
    const QString unit = QStringLiteral(" · ") + (reviewBanner_ ? QStringLiteral("今日复习")
                                                                : UnitName(deps_.db.CurrentBook, deps_.db.CurrentUnit));
    // A long name gives way; the unit is always read whole.
    const QFontMetrics fm = lblBookUnit->fontMetrics();
    // The unit text, separator included, is measured first and the pack name gets the rest: in a
    // label 300 pixels wide, a unit of 120 leaves 180. A unit wider than the label would give a
    // negative width, hence the floor of 0.
    const int room = std::max(0, lblBookUnit->width() - fm.horizontalAdvance(unit));
    lblBookUnit->setText(fm.elidedText(pack, Qt::ElideRight, room) + unit);
    // The tip carries the full name, which the label may have shortened.
    lblBookUnit->setToolTip(pack + unit);
}

void FormMain::cmdWordList_Click() {
    PlacePanel(WordList1);
    // Filled on every click and before the panel is shown, so it appears with its words already in
    // place.
    WordList1->FillWordList();
    HideAllPanels();
    WordList1->setVisible(true);
}

void FormMain::cmdGame_Click() {
    ShowPanel(WordPPK1);
    WordPPK1->InitGamePPK();
}

void FormMain::cmdTest_Click() {
    ShowPanel(WordRRK1);
    WordRRK1->StartTest();
}

void FormMain::cmdWrite_Click() {
    ShowPanel(WordWrite1);
    WordWrite1->StartDictation();
}

// Uses the same panel as cmdWrite_Click, so dictation and review take each other's place. It is
// reached from the report, not from a button of this window.
void FormMain::cmdReviewWords_Click() {
    ShowPanel(WordWrite1);
    WordWrite1->StartReview();
}

// The report follows the session: another child chosen in 孩子… shows their figures in place.
void FormMain::cmdScore_Click() {
    bool review = false;
    // Opened before the session and the store are read below. store() can still be null
    // afterwards, which is why it is checked before learners are offered.
    deps_.progress->Open();
    Session& session = deps_.progress->session();
    // Makes a new builder on each call. `session` is captured by reference, so learner() gives the
    // child chosen at that moment, and the review is refreshed each time as well.
    const auto rebuild = [this, &session] {
        return ReportBuilder(deps_.progress->store(), session.learner(),
                             deps_.review ? &deps_.review->Refresh() : nullptr);
    };
    ScoreReport report(rebuild(), this);
    report.SetUnreadableText(deps_.progress->UnreadableText());
    report.SetPackName(PackName());
    // The mark needs both a function and a text that isn't empty now. The report gets the function
    // itself, not the text just read.
    if (deps_.syncMark && !deps_.syncMark().isEmpty()) report.ShowSyncMark(deps_.syncMark);
    report.tell = [this](const QString& text) {
        deps_.services.prompter->Ask(text, QStringLiteral("成绩汇报"), PromptButtons::Ok,
                                     PromptIcon::Warning);
    };
    report.inform = [this](const QString& text) {
        deps_.services.prompter->Ask(text, QStringLiteral("成绩汇报"), PromptButtons::Ok,
                                     PromptIcon::Information);
    };
    // Only notes the wish; `review` is a local variable, which is sound because ShowModal returns
    // before this method does.
    report.onReview = [&review] { review = true; };
    // Choosing a child needs both the learner session and an open store; without either, the
    // report shows the current learner alone.
    if (deps_.learners && deps_.progress->store())
        report.OfferLearners(deps_.progress->store()->learners(), session, rebuild,
                             deps_.services.modal);
    deps_.services.modal->ShowModal(&report);
    // After the window is gone: the review reads the plan anew, which the report pointed into.
    if (review) cmdReviewWords_Click();
}

void FormMain::TimerRegister_Timer() {
    // Runs 0 to 3 and wraps. As `adNum` starts at 0, the first tick gives 1: maker's name, slogan,
    // web host, slogan, and round again, so the slogan takes every second turn.
    adNum = static_cast<int16_t>((adNum + 1) % 4);
    switch (adNum) {
    case 0:
    case 2:
        lblAD->setText(QStringLiteral("玩游戏  学英语"));
        SetTextColor(lblAD, kBlue);
        break;
    case 1:
        lblAD->setText(QStringLiteral("青禾教育软件"));
        SetTextColor(lblAD, kMagenta);
        break;
    default:
        lblAD->setText(deps_.settings.MakerWebHost);
        SetTextColor(lblAD, kMagenta);
        break;
    }
}

void FormMain::lblAD_MouseMove() {
    // The banner stops at the text it shows when the pointer reaches it; no method of this window
    // starts the timer again.
    TimerRegister->setEnabled(false);
    SetTextColor(lblAD, kBlue);
    lblAD->setCursor(Qt::PointingHandCursor);
}

// Opens the home page setting, not the host name the label displays; the two are separate
// settings. The maker's name above it leads to the same page.
void FormMain::lblMyWeb_Click() { deps_.services.urls->ShellOpen(deps_.settings.MakerHomePage); }

void FormMain::lblMyWebName_Click() {
    deps_.services.urls->ShellOpen(deps_.settings.MakerHomePage);
}

void FormMain::closeEvent(QCloseEvent* event) {
    // The effects object belongs to the caller, so the flag would otherwise stay set after the
    // window has closed.
    deps_.effects.EffectRunning = false;
    event->accept();
}

}  // namespace ws
