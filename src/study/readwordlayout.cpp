// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's designed layout: every control's place, font and colour, and the handler
// each one forwards to. The behaviour is in readword.cpp.
#include "study/readword.h"
#include "study/sectionnames.h"

#include "controls/boxes.h"
#include "controls/clickablelabel.h"
#include "controls/colours.h"
#include "controls/designfont.h"
#include "controls/keyboardreach.h"
#include "controls/pngasset.h"
#include "controls/labels.h"
#include "controls/twips.h"
#include "study/picturebox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>

#include <functional>

namespace ws {

using namespace colours;

// Builds the reader's controls with their places, fonts and starting states, ties their signals to
// the handlers, and decodes the background picture. BuildControls runs in the constructor before
// the first UpdateIndexStrip, which already needs the slot labels and the previous-word arrow. The
// background goes its own way: PrefetchBackground starts a read on a worker thread, and
// DecodeBackground, called at the start of a paint, collects it or reads afresh if it no longer
// covers the panel. backgroundFor_ and pendingBackgroundFor_ record which panel size each read was
// asked for.
QFont ReadWord::StripFont(double points) { return DesignFont(QStringLiteral("Verdana"), points); }

namespace {
// The panel shows only its own corner of the 1278 x 972 picture: decoding just that corner,
// once the panel has its place, saves most of the decoding.
QImage ReadBackground(QSize size) {
    // Runs on the worker thread as well as in a paint, so it touches no widget and returns a
    // QImage: a QPixmap belongs to the GUI thread.
    QImageReader reader(QStringLiteral(":/assets/readword_background.jpg"));
    // The clip must be set before read() to spare any decoding. The intersection keeps it inside
    // the picture: 1400 x 455 asked of 1278 x 972 gives 1278 x 455.
    reader.setClipRect(QRect(QPoint(), size) & QRect(QPoint(), reader.size()));
    return reader.read();
}
}  // namespace

// The panel has its place before the word store's first load, and its picture is needed only
// at its first paint: read meanwhile on a thread of its own.
bool ReadWord::BackgroundCovers(QSize decoded) const {
    // False before the first decode, when the size is still QSize's invalid default. It compares
    // the size asked for, not the image's own, so a panel larger than the picture still counts as
    // covered and is not decoded again at each paint.
    return QRect(QPoint(), decoded).contains(rect());
}

void ReadWord::PrefetchBackground() {
    // One read at a time: assigning over a future from std::async would block here until the
    // running read had ended.
    if (BackgroundCovers(backgroundFor_) || pendingBackground_.valid()) return;
    // The larger of each dimension, so the decoded area never shrinks. With 635 x 455 decoded and
    // a panel now 700 x 400, it reads 700 x 455, and going back to the old size costs nothing.
    pendingBackgroundFor_ = size().expandedTo(backgroundFor_);
    pendingBackground_ = std::async(std::launch::async, ReadBackground, pendingBackgroundFor_);
}

void ReadWord::DecodeBackground() {
    if (BackgroundCovers(backgroundFor_)) return;
    if (pendingBackground_.valid()) {
        // get() waits if the thread is still reading, and leaves the future invalid, so a later
        // prefetch can start.
        const QImage read = pendingBackground_.get();
        // The panel may have grown since the prefetch began; a read that is now too small is
        // dropped and the picture is decoded below, within this paint.
        if (BackgroundCovers(pendingBackgroundFor_)) {
            backgroundFor_ = pendingBackgroundFor_;
            background_ = read.convertToFormat(QImage::Format_RGB888);
            return;
        }
    }
    // Set whether or not the read succeeds: a failed one leaves a null image and is not tried
    // again until the panel outgrows this size.
    backgroundFor_ = size().expandedTo(backgroundFor_);
    background_ = ReadBackground(backgroundFor_).convertToFormat(QImage::Format_RGB888);
}

void ReadWord::BuildControls() {
    resize(TwipsRect(0, 0, 9525, 6825).size());
    SetBackColor(this, kBack);

    // Created first, so they lie under Picture1; they only hold images for the transitions.
    Picture2 = new PictureBox(400, 260, false, this);
    Picture2->setObjectName("Picture2");
    // Only the box is this small. Its surface stays 400 x 260, and ShowIncomingPicture copies that
    // whole area into Picture1.
    Picture2->setGeometry(TwipsRect(3000, 3000, 1140, 540));
    // Without an explicit hide the box would appear together with the panel.
    Picture2->hide();
    Picture3 = new PictureBox(400, 260, false, this);
    Picture3->setObjectName("Picture3");
    Picture3->setGeometry(TwipsRect(3120, 3720, 1215, 615));
    Picture3->hide();

    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment topCentre = Qt::AlignHCenter | Qt::AlignTop;
    imgAudio = MakeLoudspeaker(this, "imgAudio", TwipsRect(240, 120, 480, 480));
    LabelChinese = MakeLabel<QLabel>(this, "LabelChinese", QString(),
                                     DesignFont(QStringLiteral("楷体_GB2312"), 26.25),
                                     TwipsRect(1080, 120, 7440, 525), kPurple, topCentre);
    LabelChinese->setWordWrap(true);
    txtEnglish = MakeLabel<QLabel>(this, "txtEnglish", QString(),
                                   DesignFont(QStringLiteral("Verdana"), 36),
                                   TwipsRect(120, 600, 9255, 1095), kNavy, topCentre);
    txtEnglish->setWordWrap(true);

    Picture1 = new PictureBox(400, 260, true, this);
    Picture1->setObjectName("Picture1");
    // At 15 twips to the pixel this is 402 x 262: the 400 x 260 surface and the border's one pixel
    // on each side.
    Picture1->setGeometry(TwipsRect(1560, 1680, 6030, 3930));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    MarkPressable(Picture1);
    const QPixmap speaker = PngPixmap(QStringLiteral(":/assets/loudspeaker_cursor.png"));
    if (!speaker.isNull()) Picture1->setCursor(QCursor(speaker));
    // FocusReader gives this box the focus, so key presses reach it before the panel; eventFilter
    // hands them to HandleKey.
    Picture1->installEventFilter(this);
    connect(Picture1, &PictureBox::clicked, this, [this] {
        Picture1_Click();
        FocusReader();
    });

    cmdPrevWord = MakeLabel<ClickableLabel>(this, "cmdPrevWord", QString(), font(),
                                            TwipsRect(120, 3120, 585, 870), QColor(), topLeft);
    cmdPrevWord->setPixmap(PngPixmap(QStringLiteral(":/assets/arrow_prev.png")));
    cmdPrevWord->setToolTip(QStringLiteral("上一个单词"));
    // The arrows are marked from the start; the loudspeaker, the slots and the section tabs are
    // marked by their pointerMoved handlers.
    cmdPrevWord->SetMarkedClickable(true);
    cmdPrevWord->setAccessibleName(QStringLiteral("上一个"));
    cmdNextWord = MakeLabel<ClickableLabel>(this, "cmdNextWord", QString(), font(),
                                            TwipsRect(8760, 3120, 585, 870), QColor(), topLeft);
    cmdNextWord->setPixmap(PngPixmap(QStringLiteral(":/assets/arrow_next.png")));
    cmdNextWord->setToolTip(QStringLiteral("下一个单词"));
    cmdNextWord->SetMarkedClickable(true);
    cmdNextWord->setAccessibleName(QStringLiteral("下一个"));

    const QFont strip = StripFont(kStripPoints);
    lblIndexPrev = MakeLabel<ClickableLabel>(this, "lblIndexPrev", QStringLiteral("<--"), strip,
                                             TwipsRect(1080, 5520, 570, 300), QColor(), topCentre);
    lblIndexPrev->setToolTip(QStringLiteral("Previous Word"));
    lblIndexPrev->setAccessibleName(QStringLiteral("上一个"));
    // A screen reader reads the description, which is the tooltip unless set.
    lblIndexPrev->setAccessibleDescription(QStringLiteral("上一个单词"));
    SetBackColor(lblIndexPrev, kPink);
    // Slots stand 360 twips apart and are 330 wide, so the last ends at 1680 + 15 * 360 + 330 =
    // 7410, 30 short of lblIndexNext. The numbers here are those of the first page;
    // UpdateIndexStrip rewrites them.
    for (int i = 0; i < IndexStrip::kSlots; ++i) {
        const QByteArray name = QStringLiteral("lblIndex_%1").arg(i).toUtf8();
        lblIndex[i] = MakeLabel<ClickableLabel>(this, name.constData(), QString::number(i + 1),
                                                strip, TwipsRect(1680 + 360 * i, 5520, 330, 300),
                                                QColor(), topCentre);
        SetBackColor(lblIndex[i], kGreen);
    }
    lblIndexNext = MakeLabel<ClickableLabel>(this, "lblIndexNext", QStringLiteral("-->"), strip,
                                             TwipsRect(7440, 5520, 570, 300), QColor(), topCentre);
    lblIndexNext->setToolTip(QStringLiteral("Next Word"));
    lblIndexNext->setAccessibleName(QStringLiteral("下一个"));
    lblIndexNext->setAccessibleDescription(QStringLiteral("下一个单词"));
    SetBackColor(lblIndexNext, kPink);

    const QFont boxFont = DesignFont(QStringLiteral("Arial"), 8.25);
    auto box = [&boxFont](QWidget* parent, const char* name, const char* text, QRect at,
                          bool ticked) {
        return MakeCheckBox(parent, name, text, boxFont, at, ticked);
    };
    Frame1 = MakeFrame(this, "Frame1", TwipsRect(120, 6000, 2775, 615));
    chkChinese = box(Frame1, "chkChinese", "中文", TwipsRect(1080, 240, 735, 255), true);
    chkRead = box(Frame1, "chkRead", "声音", TwipsRect(1920, 240, 735, 255), true);
    // Over the frame, in line with its two boxes, but not inside it.
    chkEnglish = box(this, "chkEnglish", "英文", TwipsRect(360, 6240, 735, 285), true);
    // As a child of the panel and not of Frame1, this box stays enabled when EnableChange switches
    // the frame off during a transition.
    chkEnglish->raise();
    // Tab as the eye reads the row: 英文 stands left of the frame's two boxes.
    setTabOrder(lblIndexNext, chkEnglish);
    // Each call puts its second control straight after its first, so the chain is built from front
    // to back.
    setTabOrder(chkEnglish, chkChinese);
    setTabOrder(chkChinese, chkRead);
    // EnableChange disables this frame for the length of a transition, and the boxes inside it
    // with it. Their places are relative to the frame: 240 here is 3240 on the panel.
    Frame2 = MakeFrame(this, "Frame2", TwipsRect(3000, 6000, 3015, 615));
    chkAutoplay = box(Frame2, "chkAutoplay", "自动播放", TwipsRect(240, 240, 1095, 255), false);
    chkRnd = box(Frame2, "chkRnd", "乱序", TwipsRect(1440, 240, 735, 255), false);
    chkEffect = box(Frame2, "chkEffect", "特效", TwipsRect(2160, 240, 735, 255), true);

    struct SectionTab {
        const char* caption;
        int left, width;
    };
    // The gaps hold the bars Label1 and Label2: the first tab ends at 6930, its bar stands at 6945
    // and the next tab starts at 7080.
    const SectionTab tabs[3] = {
        {kSectionNames[0], 6120, 810}, {kSectionNames[1], 7080, 990}, {kSectionNames[2], 8280, 690}};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = QStringLiteral("lblSection_%1").arg(i).toUtf8();
        lblSection[i] = MakeLabel<ClickableLabel>(
            this, name.constData(), QString::fromUtf8(tabs[i].caption),
            DesignFont(QStringLiteral("Arial"), 12),
            TwipsRect(tabs[i].left, 6240, tabs[i].width, 270), kOrange, topLeft);
        lblSection[i]->setAccessibleName(QString::fromUtf8(kSectionSpoken[i]));
    }
    // The tab of the section on show is the disabled one; nav_ starts at section 0.
    lblSection[0]->setEnabled(false);
    Label1 = MakeLabel<QLabel>(this, "Label1", QStringLiteral("|"),
                               DesignFont(QStringLiteral("宋体"), 12),
                               TwipsRect(6945, 6240, 135, 240), kBlue, topLeft);
    Label2 = MakeLabel<QLabel>(this, "Label2", QStringLiteral("|"),
                               DesignFont(QStringLiteral("宋体"), 12),
                               TwipsRect(8145, 6240, 135, 240), kBlue, topLeft);

    auto onClick = [this](ClickableLabel* l, std::function<void()> handler) {
        connect(l, &ClickableLabel::clicked, this, [this, l, handler = std::move(handler)] {
            // Read before the handler runs: a transition disables controls such as cmdNextWord,
            // and a disabled widget loses the focus.
            const bool keyed = l->hasFocus();
            handler();
            KeepKeyboardFocus(keyed);
        });
    };
    auto onMove = [this](ClickableLabel* l, std::function<void()> handler) {
        connect(l, &ClickableLabel::pointerMoved, this, std::move(handler));
    };
    onClick(imgAudio, [this] { imgAudio_Click(); });
    onMove(imgAudio, [this] { imgAudio_MouseMove(); });
    onClick(cmdPrevWord, [this] { cmdPrevWord_Click(); });
    onClick(cmdNextWord, [this] { cmdNextWord_Click(); });
    onClick(lblIndexPrev, [this] { lblIndexPrev_Click(); });
    onClick(lblIndexNext, [this] { lblIndexNext_Click(); });
    for (int i = 0; i < IndexStrip::kSlots; ++i) {
        // i is the slot, not the word; lblIndex_Click adds the page's start. Slot 3 on the second
        // page is index 19, word 20.
        onClick(lblIndex[i], [this, i] { lblIndex_Click(i); });
        onMove(lblIndex[i], [this, i] { lblIndex_MouseMove(i); });
    }
    for (int i = 0; i < 3; ++i) {
        // The section shown is switched off; a key keeps the focus on the tabs, at the next one.
        onClick(lblSection[i], [this, i] {
            const bool keyed = lblSection[i]->hasFocus();
            lblSection_Click(i);
            // Checked after the click, which disables this tab and so takes its focus away. The
            // remainder wraps the last tab round to the first.
            if (keyed && !lblSection[i]->isEnabled())
                lblSection[(i + 1) % 3]->setFocus(Qt::TabFocusReason);
        });
        onMove(lblSection[i], [this, i] { lblSection_MouseMove(i); });
    }

    // Connected after the boxes got their starting ticks, so building runs no handler. toggled
    // also reports setChecked, so the untick in StopAutoplay reaches chkAutoplay_Click too.
    auto onToggle = [this](QCheckBox* box, void (ReadWord::*handler)()) {
        connect(box, &QCheckBox::toggled, this, [this, box, handler] {
            const bool keyed = box->hasFocus();
            (this->*handler)();
            KeepKeyboardFocus(keyed);
        });
    };
    onToggle(chkEnglish, &ReadWord::chkEnglish_Click);
    onToggle(chkChinese, &ReadWord::chkChinese_Click);
    onToggle(chkAutoplay, &ReadWord::chkAutoplay_Click);
}

}  // namespace ws
