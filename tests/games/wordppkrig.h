// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word-arrange game's panel on a rig: the unit's words, the game started, tiles laid out
// at given places, and the pointer's presses and moves as Qt delivers them.
#include "games/wordppk.h"

#include "controls/twips.h"
#include "games/helpwindow.h"
#include "games/ppktile.h"
#include "progress/progressrecorder.h"
#include "storerig.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace ws {
namespace ppktest {

using test::StoreRig;

class FakeHelp : public HelpWindow {
public:
    void ShowPPKHelp() override {
        ++shown;
        if (onShow) onShow();
    }
    int shown = 0;
    std::function<void()> onShow;
};

inline bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

class WordPPKTest : public ::testing::Test {
protected:
    // Words of the unit, each with its sound so that speaking it is recorded.
    void Words(std::initializer_list<const char*> words) {
        for (const char* w : words)
            rig.AddWord({.english = QString::fromUtf8(w), .chinese = QStringLiteral("词")}, false,
                        true);
    }

    // The game button: with an empty random queue every draw is 0, so the words come in
    // list order and every tile starts at (675, 1080).
    void Start() {
        rig.db->OpenWordStore();
        panel = std::make_unique<WordPPK>(*rig.db, *rig.sound, *rig.folder, *rig.crypto, help,
                                          *recorder, rig.services);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->InitGamePPK();
    }

    // Lays out `word` again with its tiles at the given twips places (RandWord's draws).
    void Lay(const QString& word, const std::vector<float>& lefts, const std::vector<float>& tops) {
        const double spanW = panel->width() * kTwipsPerPixel - 3 * 675.0;
        const double spanH = panel->height() * kTwipsPerPixel - 3 * 1080.0;
        for (size_t i = 0; i < lefts.size(); ++i) {
            rig.random.values.push_back((lefts[i] - 675 + 0.5) / spanW);
            rig.random.values.push_back((tops[i] - 1080 + 0.5) / spanH);
        }
        panel->RandWord(word);
        ASSERT_TRUE(rig.random.values.empty());
    }

    PpkTile* Tile(int i) { return panel->findChild<PpkTile*>(QStringLiteral("picChar_%1").arg(i)); }
    QLabel* Label(const char* name) { return panel->findChild<QLabel*>(name); }
    QString Time() { return Label("lblTime")->text(); }
    const PpkBoard::Tile& Place(int i) { return panel->Board().TileAt(static_cast<int16_t>(i)); }
    QPoint Centre(int i) { return Tile(i)->geometry().center(); }

    QString Letters() {
        QString s;
        for (int i = 1; Tile(i); ++i) s += Tile(i)->text();
        return s;
    }

    int Spoken(const QString& word) {
        return static_cast<int>(rig.audio.played.count(rig.Path("voice/" + word + ".wav")));
    }
    int Shown(const char* window) { return static_cast<int>(rig.modal.shown.count(window)); }

    // The pointer moves on the screen; Qt routes the move to the widget under it.
    void PointTo(QPoint p) { QTest::mouseMove(panel.get(), p); }
    void Glide(QPoint from, QPoint to) {
        const QPoint d = to - from;
        const int steps = std::max(1, std::max(std::abs(d.x()), std::abs(d.y())) / 2);
        for (int s = 1; s <= steps; ++s) PointTo(from + d * s / steps);
    }
    // A press and release on whatever is under `p` (panel coordinates).
    void PressAt(QPoint p) {
        QWidget* w = panel->childAt(p);
        if (!w) w = panel.get();
        const QPoint local = w->mapFrom(panel.get(), p);
        QTest::mousePress(w, Qt::LeftButton, {}, local);
        QTest::mouseRelease(w, Qt::LeftButton, {}, local);
    }
    void PressTile(int i, QPoint local) {
        QTest::mousePress(Tile(i), Qt::LeftButton, {}, local);
        QTest::mouseRelease(Tile(i), Qt::LeftButton, {}, local);
    }
    // What Qt delivers for a fast double press.
    void DoublePress(QWidget* w, QPoint local) {
        QTest::mousePress(w, Qt::LeftButton, {}, local);
        QTest::mouseRelease(w, Qt::LeftButton, {}, local);
        QTest::mouseDClick(w, Qt::LeftButton, {}, local);
        QTest::mouseRelease(w, Qt::LeftButton, {}, local);
    }

    // Picks tile i up at its centre (even from under others), carries it so that its
    // top-left lands on `target` (pixels) and puts it down there.
    void Carry(int i, QPoint target) {
        const QPoint from = Centre(i);
        PointTo(from);
        PressTile(i, Tile(i)->rect().center());
        const QPoint to = from + (target - Tile(i)->geometry().topLeft());
        Glide(from, to);
        PressAt(to);
    }
    // Puts the tiles of the current word in one row, in order; the last put-down solves.
    void Solve() {
        const int n = panel->Board().TileCount();
        for (int i = 1; i <= n; ++i) Carry(i, QPoint(40 + 47 * (i - 1), 150));
    }

    StoreRig rig;
    FakeHelp help;
    std::unique_ptr<ProgressRecorder> recorder = std::make_unique<ProgressRecorder>();
    std::unique_ptr<WordPPK> panel;
};

}  // namespace ppktest
}  // namespace ws
