// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/warmingsleeper.h"

#include "store/moduledb2.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>

namespace ws {

WarmingSleeper::WarmingSleeper(Sleeper& inner, std::function<void()> warm)
    : inner_(inner), warm_(std::move(warm)) {}

void WarmingSleeper::Sleep(int ms) {
    if (!warm_) {
        inner_.Sleep(ms);
        return;
    }
    QElapsedTimer spent;
    spent.start();
    std::exchange(warm_, nullptr)();
    const int left = ms - static_cast<int>(spent.elapsed());
    if (left > 0) inner_.Sleep(left);
}

void WarmWindowTexts(QWidget* window, const ModuleDB2& db) {
    // The reader's two word captions are empty yet: each will show its half of the first word.
    QString english, chinese;
    for (const WordRecord& w : db.UnitWords)
        if (w.Section == 1) {
            english = w.English;
            chinese = w.Chinese;
            break;
        }
    const auto wordText = [&](const QLabel* label) {
        if (label->objectName() == QLatin1String("txtEnglish")) return english;
        if (label->objectName() == QLatin1String("LabelChinese")) return chinese;
        return QString();
    };
    // What show() would do first: the style (the window's style sheet) polishes every control.
    window->ensurePolished();
    // The format of the window's backing store, so the glyphs are cached as it draws them.
    QImage scratch(32, 32, QImage::Format_RGB32);
    QPainter painter(&scratch);
    const auto draw = [&](const QFont& font, const QString& text) {
        if (text.isEmpty()) return;
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 32, 32), Qt::AlignLeft | Qt::AlignTop, text);
    };
    for (const QLabel* label : window->findChildren<QLabel*>())
        draw(label->font(), label->text().isEmpty() ? wordText(label) : label->text());
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        draw(button->font(), button->text());
}

}  // namespace ws
