// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/wordppk.h"

#include "controls/clickablelabel.h"
#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/labels.h"
#include "controls/twips.h"
#include "games/formrrk.h"
#include "games/formtip.h"
#include "games/helpwindow.h"
#include "games/ppktile.h"
#include "store/appfolder.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "progress/progressrecorder.h"
#include "store/trimspaces.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace ws {

namespace {

using namespace colours;

// Runs the letter-tile game as a chain: NextWord takes a word from round_, ShowQuiz holds the
// quiz, and RandWord lays the word out on board_ with one widget per tile. Mouse and Space key
// both end in picChar_MouseDown, which lifts or drops a tile; a drop calls IsOK, and a solved word
// leads back to NextWord. The board keeps positions in twips and the widgets only mirror them, so
// PlaceTileWidgets must run after tiles move. InitGamePPK opens the progress round that solved
// words are recorded under, so it comes before play.
constexpr int kDesignWidth = 10005;
constexpr int kDesignHeight = 6495;

const QString kTipCaption = QStringLiteral("我认输啦");
const QString kNoWords = QStringLiteral("本单元没有可以玩的单词。");

}  // namespace

WordPPK::WordPPK(ModuleDB2& db, ModulePlaySound& sound, const AppFolder& folder,
                 mdu_MyCrypto& crypto, HelpWindow& help, ProgressRecorder& progress,
                 const Services& services, QWidget* parent)
    : QWidget(parent),
      db_(db),
      sound_(sound),
      folder_(folder),
      crypto_(crypto),
      help_(help),
      progress_(progress),
      services_(services),
      round_(db, *services.random, *services.prompter) {
    setObjectName("WordPPK");
    resize(TwipsRect(0, 0, kDesignWidth, kDesignHeight).size());
    setMouseTracking(true);

    // Never shown: it only lends its font and palette to the tiles RandWord creates.
    template_ = new PpkTile(0, QStringLiteral("A"), this);
    template_->setGeometry(TwipsRect(PpkBoard::kTemplateLeft, PpkBoard::kTemplateTop,
                                     PpkBoard::kTemplateWidth, PpkBoard::kTemplateHeight));
    template_->hide();

    const QFont sansSerif = DesignFont(QStringLiteral("MS Sans Serif"), 12);
    const QFont songTi = DesignFont(QStringLiteral("宋体"), 12);
    lblTime_ = MakeLabel<QLabel>(this, "lblTime", QStringLiteral("30"), sansSerif,
                                 TwipsRect(1680, 6120, 270, 300), kMagenta);
    Label1_ = MakeLabel<QLabel>(this, "Label1", QStringLiteral("Time Remain: "), sansSerif,
                                TwipsRect(120, 6120, 1515, 300), kMagenta);
    cmdTip_ = MakeLabel<ClickableLabel>(this, "cmdTip", kTipCaption, songTi,
                                        TwipsRect(8160, 120, 960, 240), kMagenta);
    cmdTip_->SetMarkedClickable(true);
    connect(cmdTip_, &ClickableLabel::clicked, this, [this] { cmdTip_Click(); });
    imgHelp_ = MakeLabel<ClickableLabel>(this, "imgHelp", QStringLiteral("帮助"), songTi,
                                         TwipsRect(9360, 120, 480, 240),
                                         palette().color(QPalette::Highlight));
    imgHelp_->SetMarkedClickable(true);
    connect(imgHelp_, &ClickableLabel::clicked, this, [this] { imgHelp_Click(); });

    imgAudio_ = MakeLoudspeaker(this, "imgAudio", TwipsRect(120, 120, 480, 480));
    connect(imgAudio_, &ClickableLabel::clicked, this, [this] { imgAudio_Click(); });

    lblNoWord_ = MakeLabel<QLabel>(
        this, "lblNoWord", kNoWords, songTi,
        TwipsRect(PpkBoard::kTemplateWidth, PpkBoard::kTemplateTop, 7980, 360), kMagenta);
    // A press or double-click on a caption is not one on free panel area.
    for (QLabel* l : {lblTime_, Label1_, lblNoWord_}) l->setAttribute(Qt::WA_NoMousePropagation);
    lblNoWord_->hide();

    // The board takes the keyboard: Tab reaches it, its keys move the tiles.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("字母块"));
    setAccessibleDescription(QStringLiteral("方向键选一个字母，空格键拿起，方向键移动，再按空格键放下"));

    // Created stopped; RandWord starts it once a word is laid out, so nothing counts down before
    // there is a word to play.
    timerRemain_ = services_.timers->CreateTimer();
    timerRemain_->setInterval(kClockIntervalMs);
    timerRemain_->setEnabled(false);
    timerRemain_->onTick = [this] { timerRemain_Timer(); };
}

WordPPK::~WordPPK() = default;

// The board reckons in twips while Qt reports pixels, so the panel's size is converted on each
// call and follows a resize.
float WordPPK::PanelWidth() const { return static_cast<float>(width() * kTwipsPerPixel); }
float WordPPK::PanelHeight() const { return static_cast<float>(height() * kTwipsPerPixel); }

// --- the round -------------------------------------------------------------------------

void WordPPK::InitGamePPK() {
    round_.Start(progress_.Key(db_.CurrentBook, db_.CurrentUnit));
    board_.Carrying = false;
    board_.CarriedTile = -1;
    backgroundNumber_ = 1;
    // The round's key exists only after round_.Start, and RecordSolved needs progressRound_, so
    // this stands between the start of the round and its first word.
    progressRound_ = progress_.StartRound(round_.Key());
    if (!round_.HasWords()) ShowNoWords();
    NextWord();
    LoadBackground();
}

int16_t WordPPK::GetTestWord() { return round_.PickWord(); }

void WordPPK::NextWord() {
    // With no word to draw, the quiz, the tiles and the clock are left as they are.
    if (!round_.NextWord()) return;
    cmdTip_->setText(kTipCaption);
    cmdTip_->setEnabled(true);
    // The quiz is modal, so the tiles are laid out and the clock is started only after the child
    // has closed it.
    ShowQuiz();
    RandWord(round_.Word());
    // After the quiz the keys play on the board.
    if (isVisible()) setFocus(Qt::OtherFocusReason);
}

void WordPPK::ShowQuiz() {
    // The very first quiz of a run asks about the word about to be played rather than
    // showing its design captions.
    if (!quiz_) {
        // From the second showing on, the quiz was prepared by the previous call and asks about
        // the word played before. For words A, B, C in turn, the quizzes ask A before A, A before
        // B and B before C.
        quiz_ = std::make_unique<FormRRK>(db_, sound_, folder_, services_, this);
        quiz_->SetTestWord(round_.WordIndex());
    }
    // A word without a meaning has no right choice to offer: its quiz is left out.
    const int16_t asked = quiz_->TestIndex();
    // quiz_ is kept from one call to the next, so its index is checked against the present word
    // list before it is used to look up a meaning.
    if (asked >= 0 && asked < db_.GameWordCount() && !db_.GameWords[size_t(asked)].Chinese.trimmed().isEmpty())
        services_.modal->ShowModal(quiz_.get());
    // Closing unloads the quiz; the next showing asks about the word played now.
    quiz_ = std::make_unique<FormRRK>(db_, sound_, folder_, services_, this);
    quiz_->SetTestWord(round_.WordIndex());
}

// Replaces the tiles and the clock for the given word. The order matters: the old tiles go first,
// the trimmed word is stored before Layout reads it back, and the clock is started from the number
// of tiles Layout made.
void WordPPK::RandWord(const QString& word) {
    RemoveTiles();
    lblNoWord_->hide();
    round_.SetWord(TrimSpaces(word));
    board_.Layout(round_.Word(), PanelWidth(), PanelHeight(), *services_.random);
    // Tile numbers start at 1, leaving 0 free to mean none picked, while tiles_ starts at 0: tile
    // 3 is tiles_[2]. Each lookup by number therefore subtracts one.
    for (int16_t i = 1; i <= board_.TileCount(); ++i) {
        auto* tile = new PpkTile(i, board_.TileAt(i).caption, this);
        tile->setFont(template_->font());
        tile->setPalette(template_->palette());
        tile->onPress = [this](int16_t index, Qt::MouseButton button, float x, float y) {
            picChar_MouseDown(index, button, x, y);
        };
        tile->onMove = [this](int16_t index, float x, float y) { picChar_MouseMove(index, x, y); };
        tiles_.push_back(tile);
    }
    PlaceTileWidgets();
    for (PpkTile* tile : tiles_) tile->show();
    timerRemain_->setEnabled(true);
    round_.StartClock(board_.TileCount());
    SetTimeCaption(QString::number(round_.TicksLeft()));
}

void WordPPK::SetTimeCaption(const QString& caption) {
    lblTime_->setText(caption);
    // Sized for "30" at design; longer counts grow to the right.
    const int fit = lblTime_->sizeHint().width();
    // The label only grows: after "120" has widened it, "30" leaves it wide.
    if (fit > lblTime_->width()) lblTime_->resize(fit, lblTime_->height());
}

void WordPPK::PickTile(int16_t index) {
    // A number without a tile clears the pick, and since tile numbers start at 1, the loop then
    // unmarks them all.
    pickedTile_ = board_.HasTile(index) ? index : 0;
    for (PpkTile* tile : tiles_) tile->SetPicked(tile->index() == pickedTile_);
}

void WordPPK::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Other keys, and all keys when there are no tiles or the round is over, go to QWidget's
    // handler, so the parent can still receive them.
    if ((!arrow && key != Qt::Key_Space) || board_.TileCount() == 0 || round_.Over()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (key == Qt::Key_Space) {
        // Held down, Space would otherwise lift and drop the tile over and over.
        if (event->isAutoRepeat()) return;
        // A tile in hand takes precedence over the picked one, so Space drops a tile that was
        // lifted with the mouse.
        const int16_t tile = board_.Carrying ? board_.CarriedTile : pickedTile_;
        if (!board_.HasTile(tile)) return;
        // Kept only for comparison. A solved word may bring a new tile with the same number, and
        // the differing pointer then stops it from being picked.
        const PpkTile* pressed = tiles_[static_cast<size_t>(tile - 1)];
        // picChar_MouseDown stores the point it is given as the grab point, so a drop hands back
        // the present one and leaves it unchanged; a lift by key grabs at the tile's origin.
        picChar_MouseDown(tile, Qt::LeftButton, board_.Carrying ? board_.GrabX : 0,
                          board_.Carrying ? board_.GrabY : 0);
        // The same tile stays picked, unless the word was solved and a new one laid out.
        if (board_.HasTile(tile) && tiles_[static_cast<size_t>(tile - 1)] == pressed) PickTile(tile);
        return;
    }
    if (board_.Carrying) {
        board_.Nudge(key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0,
                     key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0, PanelWidth(), PanelHeight());
        PlaceTileWidgets();
        return;
    }
    // Left and Up step back, Right and Down step forward; the two axes mean the same while no tile
    // is lifted.
    PickTile(board_.Neighbour(pickedTile_, key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1));
}

void WordPPK::RemoveTiles() {
    pickedTile_ = 0;
    // A tile may be the one whose press is being handled right now.
    for (PpkTile* tile : tiles_) {
        // deleteLater leaves the widget alive until control returns to the event loop. Without its
        // handlers it can no longer report a press or a move under a number that now belongs to a
        // new tile.
        tile->onPress = nullptr;
        tile->onMove = nullptr;
        tile->hide();
        // Until it is deleted the tile is still a child of the panel and could be found by its old
        // name.
        tile->setObjectName(QString());
        tile->deleteLater();
    }
    tiles_.clear();
}

void WordPPK::PlaceTileWidgets() {
    for (PpkTile* tile : tiles_) {
        const PpkBoard::Tile& t = board_.TileAt(tile->index());
        tile->setGeometry(TwipsRect(t.left, t.top, t.width, t.height));
    }
}

void WordPPK::ShowNoWords() {
    RemoveTiles();
    board_.Clear();
    timerRemain_->setEnabled(false);
    // Cleared before the caption is written, because the caption reads the ticks left from the
    // round.
    round_.Clear();
    SetTimeCaption(QString::number(round_.TicksLeft()));
    cmdTip_->setEnabled(false);
    lblNoWord_->show();
}

bool WordPPK::IsComplete() const { return board_.IsComplete(); }

bool WordPPK::IsCorrectWord() const { return board_.IsCorrectWord(PanelWidth()); }

// Handles a drop that completes the word: the answer is recorded, the reward is shown, and then
// the round decides whether play goes on. The result 0 covers both an unsolved board and a solved
// last word; only 1 means that new tiles are in place.
int16_t WordPPK::IsOK() {
    if (!(IsComplete() && IsCorrectWord())) return 0;
    RecordSolved();
    ShowWord(round_.Word());
    if (round_.Solved() == PpkRound::AfterSolve::Over) return 0;
    NextWord();
    return 1;
}

// Written before the reward window opens: the answer is finished once the word stands.
void WordPPK::RecordSolved() {
    // The round may have no answer to give, and then nothing is recorded.
    if (const auto answer = round_.SolvedAnswer()) progress_.Record(progressRound_, *answer);
}

void WordPPK::ShowWord(const QString& word) {
    sound_.PlayAppSound(ModulePlaySound::SuccessWav);
    // Stopped before the modal window opens, so the clock does not run on or speak the word behind
    // it.
    timerRemain_->setEnabled(false);
    // Loading the tip speaks the word; the spelling is written in afterwards.
    FormTip tip(word, round_.Chinese(), folder_, crypto_, sound_, services_, this);
    tip.SetEnglishCaption(word);
    services_.modal->ShowModal(&tip);
    // The hint stays off until NextWord offers it again, so a solved word cannot be given one,
    // even when the round ends here.
    cmdTip_->setEnabled(false);
}

// --- tiles ------------------------------------------------------------------------------

void WordPPK::picChar_MouseDown(int16_t index, Qt::MouseButton, float x, float y) {
    if (!isVisible() || round_.Over()) return;
    // Uses the tile carried so far, not the one pressed: a press on tile 5 while tile 2 is in hand
    // drops tile 2, and its cursor has to be reset.
    if (board_.Carrying && board_.HasTile(board_.CarriedTile))
        tiles_[static_cast<size_t>(board_.CarriedTile - 1)]->unsetCursor();
    // One press lifts and the next drops, with no button held between. The drop is checked with
    // Carrying already false.
    board_.Carrying = !board_.Carrying;
    board_.CarriedTile = index;
    if (!board_.Carrying) {
        IsOK();
        // Reset after IsOK, which may have laid out another word; otherwise a new tile with the
        // old number would follow the pointer.
        board_.CarriedTile = -1;
    } else if (board_.HasTile(index)) {
        // Raised, so it stays in sight and keeps receiving the pointer.
        tiles_[static_cast<size_t>(index - 1)]->raise();
    }
    // Remembers where inside the tile it was gripped, for the moves that follow.
    board_.GrabX = x;
    board_.GrabY = y;
    LoadBackground();
}

void WordPPK::picChar_MouseMove(int16_t index, float x, float y) {
    // Only the tile in hand reacts, so passing the pointer over the others moves nothing.
    if (index == board_.CarriedTile) MoveCarriedTile(index, x, y);
}

void WordPPK::MoveCarriedTile(int16_t index, float x, float y) {
    if (!board_.HasTile(index)) return;
    tiles_[static_cast<size_t>(index - 1)]->setCursor(Qt::PointingHandCursor);
    if (!board_.Carrying) return;
    board_.MoveCarried(x, y, PanelWidth(), PanelHeight());
    PlaceTileWidgets();
}

// Catches the pointer when it outruns the lifted tile and lands on free panel area, where no tile
// reports the move. With nothing in hand CarriedTile is -1 and the move is ignored.
void WordPPK::UserControl_MouseMove(float x, float y) {
    if (board_.CarriedTile < 1) return;
    board_.FollowPointer(x, y);
    PlaceTileWidgets();
}

// --- panel --------------------------------------------------------------------------------

void WordPPK::mousePressEvent(QMouseEvent* event) {
    pressedHere_ = true;
    event->accept();
}

void WordPPK::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a press that began on the panel and a left-button release still inside it;
    // dragging out and letting go does nothing.
    const bool click = pressedHere_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressedHere_ = false;
    if (click) UserControl_Click();
}

// Qt sends press, release, double-click, release: the release after the double-click
// must not count as another click.
void WordPPK::mouseDoubleClickEvent(QMouseEvent* event) {
    pressedHere_ = false;
    if (event->button() == Qt::LeftButton) UserControl_DblClick();
}

void WordPPK::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    UserControl_MouseMove(static_cast<float>(pos.x() * kTwipsPerPixel),
                          static_cast<float>(pos.y() * kTwipsPerPixel));
}

void WordPPK::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // No word is spoken from a panel that is not in front.
    if (!event->spontaneous()) timerRemain_->setEnabled(false);
}

void WordPPK::UserControl_Click() { LoadBackground(); }

void WordPPK::UserControl_DblClick() {
    // Steps backwards through four pictures: from 1, (1 + 2) % 4 + 1 gives 4, then 3, 2 and 1
    // again. The result always lies in 1 to 4.
    backgroundNumber_ = static_cast<int16_t>((backgroundNumber_ + 2) % 4 + 1);
    LoadBackground();
}

void WordPPK::LoadBackground() {
    const QString path =
        folder_.Path(QStringLiteral("AppPics/Background%1.jpg").arg(backgroundNumber_));
    QImage picture;
    if (QFileInfo::exists(path)) {
        QImageReader reader(path);
        // Qt then goes by the file's content, so a picture in another format still loads under the
        // .jpg name.
        reader.setDecideFormatFromContent(true);
        picture = reader.read();
    }
    // A missing or unreadable picture leaves the back colour.
    background_ = picture;
    update();
}

void WordPPK::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Filled first, because the picture is drawn unscaled from the top left corner and may not
    // cover the whole panel.
    p.fillRect(rect(), kBack);
    if (!background_.isNull()) p.drawImage(QPoint(0, 0), background_);
}

void WordPPK::cmdTip_Click() {
    if (!isVisible() || !cmdTip_->isEnabled()) return;  // a hint counts against the word
    sound_.PlayWordSound(round_.Word());
    // The clock stands still while the tip is open and then goes on from the ticks that were left.
    // The inner braces destroy the tip before that.
    timerRemain_->setEnabled(false);
    {
        FormTip tip(round_.Word(), round_.Chinese(), folder_, crypto_, sound_, services_, this);
        services_.modal->ShowModal(&tip);
    }
    timerRemain_->setEnabled(true);
    round_.HintTaken();
}

void WordPPK::imgHelp_Click() { help_.ShowPPKHelp(); }

void WordPPK::imgAudio_Click() { sound_.PlayWordSound(round_.Word()); }

// Each tick counts down and shows the rest. When time is up the word is spoken once and the clock
// stops; the tiles stay where they are and can still be moved.
void WordPPK::timerRemain_Timer() {
    if (round_.CountDown()) {
        SetTimeCaption(QString::number(round_.TicksLeft()));
        return;
    }
    sound_.PlayWordSound(round_.Word());
    timerRemain_->setEnabled(false);
}

}  // namespace ws
