// SPDX-License-Identifier: GPL-3.0-or-later
// Times a Right key press in the reader until the next word's texts and picture are painted:
// the key event, the move, the picture made plain, loaded and scrambled again, and a
// synchronous repaint of the panel. Transitions and sound are off, as a pupil paging through
// a section with "特效" and "声音" cleared would have them. Goal: under one 60 Hz frame.
#include "storerig.h"
#include "study/effects/modtranseffects.h"
#include "study/readword.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(10, atoi(argv[1])) : 500;

    ws::test::StoreRig rig;
    for (int16_t section = 1; section <= 3; ++section)
        for (int n = 1; n <= 16; ++n)
            rig.AddWord({1, 1, section, 0, QStringLiteral("s%1w%2").arg(section).arg(n),
                         QStringLiteral("词%1").arg(n)},
                        true, true, qRgb(n * 15, section * 80, 255 - n * 15));
    ws::modTransEffects effects(rig.timeline, rig.timeline);
    effects.shuffleRandom = &rig.random;
    ws::ReadWord panel(*rig.db, *rig.sound, effects, *rig.folder, rig.services);
    panel.InitUserControl();
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel)) {
        std::fprintf(stderr, "the panel was not exposed\n");
        return 1;
    }
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    for (const char* box : {"chkEffect", "chkRead"})
        QTest::mouseClick(panel.findChild<QCheckBox*>(box), Qt::LeftButton, {}, QPoint(5, 5));
    auto* english = panel.findChild<QLabel*>("txtEnglish");

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(presses));
    QElapsedTimer clock;
    for (int i = 0; i < presses; ++i) {
        const QString before = english->text();
        clock.start();
        QTest::keyClick(&panel, Qt::Key_Right);  // the section's end: the prompt says OK
        panel.repaint();
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (english->text() == before) {
            std::fprintf(stderr, "press %d did not move\n", i);
            return 1;
        }
        QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
    const double goal = 16.0;
    std::printf("reader key press -> next word on screen, %d presses (ms)\n", presses);
    std::printf("  min %.3f  median %.3f  p95 %.3f  max %.3f\n", ms.front(), at(0.5), at(0.95), ms.back());
    std::printf("  goal: p95 under %.0f ms: %s\n", goal, at(0.95) < goal ? "met" : "MISSED");
    return 0;
}
