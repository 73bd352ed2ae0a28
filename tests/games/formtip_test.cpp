// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/formtip.h"

#include "filebytes.h"
#include "storerig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace ws {
namespace {

using test::StoreRig;
using test::WordRow;

// Runs the tip window on a store rig whose time moves only when a test advances it. Each test adds
// its word to the rig, opens a window through the fixture and shows it, which starts the wait of
// OK. Results are then read from child widgets found by object name, from rendered pixels, from
// the list of played sounds and from the files left in the folder. The picture cases pair the
// states of the word's own file with those of the default picture.
constexpr QRgb kApple = 0xFFD02020;
constexpr QRgb kLjy = 0xFFEEEEEE;  // the rig's default picture
const QColor kBack(192, 192, 255);

// Each channel may be off by up to 11, because the pictures pass through JPEG, which is lossy: a
// red of 208 matches 197 to 219. The colours in use stay apart, since default grey 238 and back
// colour 192 differ by 46 in red.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

class FormTipTest : public ::testing::Test {
protected:
    // Returns the window still hidden, so that a test can set a caption or let time pass before
    // the first show().
    std::unique_ptr<FormTip> Open(const QString& word, const QString& chinese) {
        return std::make_unique<FormTip>(word, chinese, *rig.folder, *rig.crypto, *rig.sound,
                                         rig.services);
    }
    // The lookup goes by object name and gives null for an unknown one; the tests use the result
    // unchecked, so renaming a widget in the form breaks them here.
    static QPushButton* Ok(FormTip& tip) { return tip.findChild<QPushButton*>("cmdOK"); }
    static QLabel* Label(FormTip& tip, const char* name) { return tip.findChild<QLabel*>(name); }
    // What the picture area shows, as rendered.
    static QColor PictureColor(FormTip& tip) {
        // The area is grabbed from the window, not taken from the label's pixmap, so the window's
        // back colour shows when no picture loads.
        QLabel* img = Label(tip, "imgWord");
        return tip.grab(img->geometry()).toImage().pixelColor(30, 30);
    }
    bool PicsHas(const QString& name) { return QFile::exists(rig.Path("Pics/" + name)); }
    QString VoicePath(const QString& word) { return rig.Path("voice/" + word + ".wav"); }

    // Built anew for each test and destroyed after the test's own local windows, which work on its
    // folder, crypto and sound.
    StoreRig rig;
};

TEST_F(FormTipTest, OkIsDisabledForTheFirstTwoSecondsOfEveryShowing) {
    rig.AddWord({.english = "apple", .chinese = "苹果"}, true, true, kApple);
    for (int window = 0; window < 2; ++window) {
        auto tip = Open("apple", "苹果");
        rig.timeline.Advance(5000);  // time before the window appears does not count
        // The second pass reopens the same window: OK was enabled when it closed and has to be
        // disabled again by show().
        for (int showing = 0; showing < 2; ++showing) {
            SCOPED_TRACE(testing::Message() << "window " << window << " showing " << showing);
            tip->show();
            QPushButton* ok = Ok(*tip);
            // 1999 ms is the last moment of the wait; the 1 ms added below completes the 2000.
            rig.timeline.Advance(1999);
            EXPECT_FALSE(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_TRUE(tip->isVisible());
            rig.timeline.Advance(1);
            EXPECT_TRUE(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_FALSE(tip->isVisible());
            EXPECT_EQ(tip->result(), QDialog::Accepted);
        }
    }
}

// The keys of OK: nothing while it waits (the word is not spoken again), then they close the
// window as its click does.
TEST_F(FormTipTest, EnterAndSpaceCloseItOnceOkIsEnabled) {
    rig.AddWord({.english = "apple", .chinese = "苹果"}, true, true, kApple);
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are tried.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        // The list grows over the whole loop; without clearing it the check at the end would also
        // count the earlier windows.
        rig.audio.played.clear();
        auto tip = Open("apple", "苹果");
        tip->show();
        QApplication::setActiveWindow(tip.get());
        rig.timeline.Advance(1000);
        // While OK is disabled nothing may hold the focus, and then the key goes to the window
        // itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tip.get(), key);
        EXPECT_TRUE(tip->isVisible());
        rig.timeline.Advance(1000);
        QPushButton* ok = Ok(*tip);
        EXPECT_TRUE(ok->isDefault());
        // Being the default button serves Return and Enter; Space presses only the button that has
        // the focus.
        EXPECT_EQ(QApplication::focusWidget(), ok);
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_FALSE(tip->isVisible());
        EXPECT_EQ(tip->result(), QDialog::Accepted);
        EXPECT_EQ(rig.audio.played, QStringList{VoicePath("apple")});  // only while loading
    }
}

// As every other window, also while OK still waits.
TEST_F(FormTipTest, EscapeClosesIt) {
    rig.AddWord({.english = "apple", .chinese = "苹果"}, true, true, kApple);
    auto tip = Open("apple", "苹果");
    tip->show();
    QTest::keyClick(tip.get(), Qt::Key_Escape);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(FormTipTest, WordIsTrimmedForPictureAndSoundChineseIsNot) {
    rig.AddWord({.english = "apple", .chinese = "苹果"}, true, true, kApple);
    auto tip = Open("  apple ", " 苹果 ");
    tip->show();
    EXPECT_EQ(tip->TipWord(), "apple");
    EXPECT_EQ(Label(*tip, "lblChinese")->text(), " 苹果 ");
    // The word's own red shows that the file was found by the trimmed name; a missing picture
    // would give the default grey.
    EXPECT_TRUE(Near(PictureColor(*tip), kApple));
    EXPECT_EQ(rig.audio.played, QStringList{VoicePath("apple")});  // spoken while loading
    EXPECT_TRUE(QFile::exists(rig.Path("voice/apple.abw")));
}

TEST_F(FormTipTest, EnglishShowsOnlyWhenTheGameWritesIt) {
    rig.AddWord({.english = "apple", .chinese = "苹果"}, true, true, kApple);
    auto hint = Open("apple", "苹果");
    hint->show();
    EXPECT_EQ(hint->lblEnglish()->text(), "");
    EXPECT_EQ(hint->lblEnglish()->objectName(), "lblEnglish");

    auto success = Open("apple", "苹果");
    success->SetEnglishCaption("apple");
    success->show();
    // Found by name this time, which ties the lblEnglish() accessor to the label on the window.
    EXPECT_EQ(Label(*success, "lblEnglish")->text(), "apple");
}

TEST_F(FormTipTest, ClickOnThePictureSpeaksTheWordAgain) {
    rig.AddWord({.english = "apple", .chinese = "苹果"}, true, true, kApple);
    // The trailing blank shows that the repeat on a click uses the trimmed word as well.
    auto tip = Open("apple ", "苹果");
    tip->show();
    QTest::mouseClick(Label(*tip, "imgWord"), Qt::LeftButton);
    EXPECT_EQ(rig.audio.played, (QStringList{VoicePath("apple"), VoicePath("apple")}));
    // The plain wav exists only for the playing; afterwards it is gone again.
    EXPECT_FALSE(QFile::exists(VoicePath("apple")));
}

// Scrambled is a proper .pet file, PlainLeftover a .jpg without its .pet, Corrupt a .pet that
// yields no picture, None neither file.
enum class WordPic { Scrambled, PlainLeftover, Corrupt, None };
enum class DefaultPic { Plain, Scrambled, None };

struct PictureCase {
    const char* name;
    WordPic word;
    DefaultPic ljy;
    QColor shown;
};

class FormTipPicture : public FormTipTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(FormTipPicture, ShowsTheRightPictureAndScramblesTheWordAgain) {
    const PictureCase& c = GetParam();
    rig.AddWord({.english = "apple", .chinese = "苹果"}, c.word == WordPic::Scrambled, false,
                kApple);
    if (c.word == WordPic::PlainLeftover) test::WriteJpeg(rig.Path("Pics/apple.jpg"), kApple);
    if (c.word == WordPic::Corrupt) {
        QFile f(rig.Path("Pics/apple.pet"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These bytes are no scrambled JPEG, so the window has to fall back to the default
        // picture.
        f.write(QByteArray(600, 'x'));
    }
    const QString ljyJpg = rig.Path("Pics/ljy.jpg");
    if (c.ljy == DefaultPic::Scrambled) {
        // Scrambled in place first and renamed after, so that ljy.jpg is gone and has to be
        // restored from ljy.pet.
        mdu_MyCrypto::ScrambleFile(ljyJpg);
        ASSERT_TRUE(QFile::rename(ljyJpg, rig.Path("Pics/ljy.pet")));
    }
    if (c.ljy == DefaultPic::None) {
        ASSERT_TRUE(QFile::remove(ljyJpg));
    }

    auto tip = Open("apple", "苹果");
    tip->show();

    const QColor shown = PictureColor(*tip);
    EXPECT_TRUE(Near(shown, c.shown)) << shown.name().toStdString();
    EXPECT_EQ(Label(*tip, "lblChinese")->text(), "苹果");
    EXPECT_FALSE(PicsHas("apple.jpg"));
    // A leftover .jpg must have become a .pet, and a corrupt .pet stays; only a word that had no
    // file ends without one.
    EXPECT_EQ(PicsHas("apple.pet"), c.word != WordPic::None);
    if (c.ljy == DefaultPic::Scrambled) {  // restored only when needed, then left plain
        // own_left_plain shows red, so ljy.jpg must still be absent; missing_default_scrambled
        // shows grey, so it must be there.
        EXPECT_EQ(PicsHas("ljy.jpg"), c.shown == QColor(kLjy));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormTipPicture,
    ::testing::Values(
        PictureCase{"own", WordPic::Scrambled, DefaultPic::Plain, QColor(kApple)},
        PictureCase{"own_left_plain", WordPic::PlainLeftover, DefaultPic::Scrambled, QColor(kApple)},
        PictureCase{"missing", WordPic::None, DefaultPic::Plain, QColor(kLjy)},
        PictureCase{"missing_default_scrambled", WordPic::None, DefaultPic::Scrambled, QColor(kLjy)},
        PictureCase{"unreadable", WordPic::Corrupt, DefaultPic::Scrambled, QColor(kLjy)},
        PictureCase{"nothing_loads", WordPic::None, DefaultPic::None, kBack}),
    [](const auto& info) { return std::string(info.param.name); });

// A link in place of the word's picture is a missing picture, as the store's conversions
// take it, whatever it points at; it is left as it is.
TEST_F(FormTipTest, ALinkInPlaceOfThePictureShowsTheDefaultPicture) {
    const QStringList targets = rig.PictureLinkTargets(kApple);
    for (int i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i].toStdString());
        // A name for each target, linked0, linked1 and so on, keeps the links apart in the one
        // folder.
        const QString word = QStringLiteral("linked%1").arg(i);
        const QByteArray before = test::ReadBytes(targets[i]);
        rig.LinkPicture(word, targets[i]);
        auto tip = Open(word, "链接");
        tip->show();
        const QColor shown = PictureColor(*tip);
        EXPECT_TRUE(Near(shown, QColor(kLjy))) << shown.name().toStdString();
        EXPECT_EQ(QFileInfo(rig.Path("Pics/" + word + ".jpg")).symLinkTarget(), targets[i]);
        // Equal bytes show that nothing was scrambled through the link.
        EXPECT_EQ(test::ReadBytes(targets[i]), before);
    }
}

}  // namespace
}  // namespace ws
