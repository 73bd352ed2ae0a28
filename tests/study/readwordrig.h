// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader panel over a StoreRig: words named "s<section>w<n>" (1-based n), each with its
// own picture colour and a sound, driven through real widget events.

#include "storerig.h"
#include "study/effects/modtranseffects.h"
#include "study/picturebox.h"
#include "study/readword.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace ws::test {

inline QString WordName(int section, int n) { return QStringLiteral("s%1w%2").arg(section).arg(n); }

class ReaderRig {
public:
    static constexpr QRgb kDefaultColor = 0xFFEEEEEE;  // StoreRig's Pics/ljy.jpg

    ReaderRig() {
        effects = std::make_unique<modTransEffects>(store.timeline, store.timeline);
        effects->shuffleRandom = &store.random;
    }

    // `files`: a picture and a sound for every word (a word without them uses the defaults).
    void AddWords(int section, int count, bool files = true, int first = 1) {
        static const QRgb palette[] = {0xFFCC2222, 0xFF22CC22, 0xFF2222CC, 0xFFCCCC22,
                                       0xFFCC22CC, 0xFF22CCCC, 0xFF884400, 0xFF004488,
                                       0xFF448800, 0xFF880044, 0xFF111111, 0xFF777777};
        for (int n = first; n < first + count; ++n) {
            const QString name = WordName(section, n);
            const QRgb color = palette[colors.size() % std::size(palette)];
            if (files) colors[name] = color;
            store.AddWord({1, 1, static_cast<int16_t>(section), 0, name,
                           QStringLiteral("词%1-%2").arg(section).arg(n)},
                          files, files, color);
        }
    }

    // The panel made, prepared and shown as the main window does, up to its first paint.
    void Start() {
        panel = std::make_unique<ReadWord>(*store.db, *store.sound, *effects, *store.folder,
                                           store.services);
        panel->InitUserControl();
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->activateWindow();
        (void)QTest::qWaitForWindowActive(panel.get());
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // The main window's reader button.
    void ReaderButton() {
        panel->InitUserControl();
        panel->setVisible(false);
        panel->setVisible(true);
    }

    template <class T = QWidget>
    T* Find(const QString& name) const {
        T* w = panel->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLabel* Label(const QString& name) const { return Find<QLabel>(name); }
    QCheckBox* Box(const QString& name) const { return Find<QCheckBox>(name); }
    PictureBox* Picture(const char* name = "Picture1") const { return Find<PictureBox>(name); }

    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    void Click(const QString& name) { Click(Find(name)); }
    void Tick(const char* box) { Click(Box(box)); }

    QString English() const { return Label("txtEnglish")->text(); }
    QString Chinese() const { return Label("LabelChinese")->text(); }
    // Words spoken so far, by name.
    QStringList Spoken() const {
        QStringList names;
        for (const QString& path : store.audio.played) names << QFileInfo(path).completeBaseName();
        return names;
    }
    QRgb ColorOf(const QString& word) const {
        auto it = colors.find(word);
        return it == colors.end() ? kDefaultColor : it->second;
    }
    // Picture1's middle pixel is the picture of `word` (JPEG keeps a flat colour within a few
    // levels).
    bool Shows(const QString& word, const char* box = "Picture1") const {
        const QRgb got = Picture(box)->surface().pixel(200, 130);
        const QRgb want = ColorOf(word);
        return std::abs(qRed(got) - qRed(want)) <= 12 && std::abs(qGreen(got) - qGreen(want)) <= 12 &&
               std::abs(qBlue(got) - qBlue(want)) <= 12;
    }
    // Plain pictures in Pics/ besides the default picture, which stays plain by design.
    QStringList PlainWordPictures() const {
        QStringList left = QDir(store.Path("Pics")).entryList({"*.jpg"}, QDir::Files);
        left.removeAll(QStringLiteral("ljy.jpg"));
        return left;
    }
    QStringList VisibleStrip() const {
        QStringList shown;
        for (int i = 0; i < 16; ++i) {
            QLabel* l = Label(QStringLiteral("lblIndex_%1").arg(i));
            if (l->isVisible()) shown << l->text();
        }
        return shown;
    }
    QString WhiteNumber() const {
        for (int i = 0; i < 16; ++i) {
            QLabel* l = Label(QStringLiteral("lblIndex_%1").arg(i));
            if (l->isVisible() && l->palette().color(QPalette::Window) == QColor(255, 255, 255))
                return l->text();
        }
        return QString();
    }

    StoreRig store;
    std::unique_ptr<modTransEffects> effects;
    std::unique_ptr<ReadWord> panel;
    std::map<QString, QRgb> colors;
};

}  // namespace ws::test
