// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/boxes.h"

#include "controls/colours.h"
#include "controls/keyboardreach.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace ws {

// Makes check boxes, frames and push buttons as children of the given parent, which then owns and
// deletes them. Each gets an object name and a fixed rectangle in the parent's coordinates.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* text, const QFont& font,
                        const QRect& rect, bool ticked) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QString::fromUtf8(name));
    c->setFont(font);
    c->setGeometry(rect);
    c->setChecked(ticked);
    MakeKeyboardReachable(c);
    c->setBackgroundRole(QPalette::Window);  // a button fills with its Button colour otherwise
    // SetBackColor writes only the palette's Window role, so the colour fills the check box only
    // while its background role is Window too.
    SetBackColor(c, colours::kBack);
    return c;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QRect& rect) {
    auto* f = new QGroupBox(parent);
    f->setObjectName(QString::fromUtf8(name));
    f->setGeometry(rect);
    f->setFocusPolicy(Qt::NoFocus);
    SetBackColor(f, colours::kBack);
    return f;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text,
                        const QRect& rect) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(rect);
    MakeKeyboardReachable(b);
    return b;
}

}  // namespace ws
