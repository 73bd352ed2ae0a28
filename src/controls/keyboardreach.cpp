// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/keyboardreach.h"

#include "controls/colours.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPen>

namespace ws {

namespace {

// Makes controls reachable by Tab, pressable by key or screen reader, and visible when focused.
// MakeKeyboardReachable gives a button one shared key filter, while MarkPressable sets a property
// on a widget that IsPressable reads back. The accessible interfaces test that property on each
// request, and PressableFactory decides which interface an object gets. The drawing functions
// stand apart: a widget asks ShowsKeyboardFocus and then calls PaintFocusFrame.
const char* const kPressable = "wsPressable";

class EnterPresses : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that one is masked off; Enter with Ctrl,
        // Shift or Alt passes through. Ignoring auto-repeat makes a held key press once.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) || key->isAutoRepeat())
            return false;
        // The cast holds because MakeKeyboardReachable, which accepts only buttons, is the one
        // place that installs this filter.
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!button->isEnabled()) return false;
        button->click();
        // Consumed, so the same key does not go on to the button or its dialog.
        return true;
    }
};

class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}

    // Asked each time: the interface may be made (and kept) before the label became pressable.
    QAccessible::Role role() const override {
        return IsPressable(widget()) ? QAccessible::Button : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                return label->text().trimmed();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled() && IsPressable(widget())) names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // Invoked by name, because the widget can be of any class that has a clicked signal.
        if (name == pressAction() && widget()->isEnabled() && IsPressable(widget()))
            QMetaObject::invokeMethod(widget(), "clicked");
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() ? QStringList{QStringLiteral("Space")}
                                     : QAccessibleWidget::keyBindingsForAction(name);
    }
};

// A screen reader's toggle of a choice clicks it, as the child's click does: the quizzes
// judge a choice on clicked(), which Qt's own toggle action never emits.
class ClickedChoiceAccessible : public QAccessibleWidget {
public:
    explicit ClickedChoiceAccessible(QAbstractButton* b) : QAccessibleWidget(b, QAccessible::RadioButton) {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == toggleAction() && widget()->isEnabled())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Qt asks with the object's class name and then with those of its base classes, so a subclass of
// QRadioButton is served too. Null hands the object on to Qt's other factories.
QAccessibleInterface* PressableFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QRadioButton"))
        return new ClickedChoiceAccessible(static_cast<QAbstractButton*>(object));
    auto* widget = qobject_cast<QWidget*>(object);
    // Clickable labels are also matched by class, so one asked about before it is marked still
    // gets this interface.
    const bool ours = widget && (IsPressable(widget) || widget->inherits("ws::ClickableLabel"));
    return ours ? new PressableAccessible(widget) : nullptr;
}

}  // namespace

void MakeKeyboardReachable(QAbstractButton* button) {
    button->setFocusPolicy(Qt::TabFocus);
    // Installing the same filter twice on a button only moves it, so a repeated call does not
    // press twice.
    static EnterPresses* const filter = new EnterPresses(nullptr);  // one for the program
    button->installEventFilter(filter);
}

void InstallPressableAccessibility() {
    // A static initialiser runs once, so the factory is registered a single time however many
    // widgets are marked.
    static const bool installed = (QAccessible::installFactory(&PressableFactory), true);
    (void)installed;
}

void MarkPressable(QWidget* widget) {
    InstallPressableAccessibility();
    widget->setProperty(kPressable, true);
    // A focus policy the widget already has is kept; only NoFocus, which Tab would skip, becomes
    // TabFocus.
    widget->setFocusPolicy(widget->focusPolicy() == Qt::NoFocus ? Qt::TabFocus
                                                                : widget->focusPolicy());
}

bool IsPressable(const QWidget* widget) { return widget->property(kPressable).toBool(); }

bool ShowsKeyboardFocus(const QWidget* widget) {
    // Qt sets this attribute on the window when focus moves by keyboard.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

const char* const kFocusBorderRule = "border: 2px solid rgb(0, 0, 128);";

void PaintFocusFrame(QWidget* widget, QPainter& painter) { PaintFocusFrame(painter, widget->rect()); }

void PaintFocusFrame(QPainter& painter, const QRect& rect) {
    // Three one-pixel rings on both sides take 6 pixels, so anything smaller has no room for the
    // frame.
    if (rect.width() < 6 || rect.height() < 6) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours::kNavy, 1));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size: 20 pixels are
    // covered by a width of 19.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(rect.adjusted(2, 2, -3, -3));
    painter.restore();
}

}  // namespace ws
