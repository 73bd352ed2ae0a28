// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace ws {

namespace {

// Finds the owner of a window, centres the window over it and runs the program's message box. Both
// ways of opening meet in PlaceOverOwner: a window given to KeepCentredOverOwner gets there
// through an event filter, the message box through its own showEvent. DialogOwner falls back on
// the main window pointer set here when no modal window is open; as a QPointer it turns null when
// that window is destroyed.
QPointer<QWidget> g_mainWindow;

QWidget* OwnerOf(QWidget* window) {
    if (QWidget* parent = window->parentWidget()) return parent->window();
    QWidget* owner = DialogOwner();
    // A parentless window that is itself the active modal one would be its own owner; null leaves
    // it unplaced.
    return owner == window ? nullptr : owner;
}

void PlaceOverOwner(QWidget* window) {
    QWidget* owner = OwnerOf(window);
    if (!owner || !owner->isVisible()) return;
    QScreen* screen = owner->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    window->move(CentredPosition(owner->frameGeometry(), window->size(), available));
}

class CentreOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Spontaneous shows come from the window system, such as a restore from minimised; placing
        // again then would undo the user's own move.
        if (event->type() == QEvent::Show && !static_cast<QShowEvent*>(event)->spontaneous())
            PlaceOverOwner(static_cast<QWidget*>(watched));
        return false;
    }
};

// Its size is known only once its own show handling has laid it out.
class DesignedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!event->spontaneous()) PlaceOverOwner(this);
    }
};

}  // namespace

void SetMainWindow(QWidget* window) { g_mainWindow = window; }

QWidget* DialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return g_mainWindow.data();
}

QPoint CentredPosition(const QRect& owner, const QSize& size, const QRect& screen) {
    // An owner at x 100, 800 wide, puts a 300 wide window at 100 + 250 = 350.
    QPoint p(owner.x() + (owner.width() - size.width()) / 2,
             owner.y() + (owner.height() - size.height()) / 2);
    // QRect's right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919 a 300
    // wide window wanted at 1700 moves to 1620; a 2000 wide one gets -80 from min, which max lifts
    // to 0.
    if (screen.isValid()) {
        // Inside the screen where it fits; a window larger than the screen keeps its top-left
        // corner (and title bar) on it.
        p.setX(std::max(screen.left(), std::min(p.x(), screen.right() + 1 - size.width())));
        p.setY(std::max(screen.top(), std::min(p.y(), screen.bottom() + 1 - size.height())));
    }
    return p;
}

void KeepCentredOverOwner(QWidget* window) {
    static const char* const kInstalled = "wsCentredOverOwner";
    // The property keeps a second call from stacking another filter. The filter is the window's
    // child and goes with it.
    if (window->property(kInstalled).toBool()) return;
    window->setProperty(kInstalled, true);
    window->installEventFilter(new CentreOnShow(window));
}

PromptAnswer ShowMessageBox(const QString& text, const QString& title, PromptButtons buttons,
                            PromptIcon icon) {
    QWidget* owner = DialogOwner();
    DesignedMessageBox box(owner);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (owner) box.setWindowIcon(owner->window()->windowIcon());
    switch (icon) {
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case PromptIcon::None: break;
    }
    // Chinese captions, as the message boxes of the system this program comes from show them.
    QPushButton* first = nullptr;
    QPushButton* keep = nullptr;
    switch (buttons) {
    case PromptButtons::Ok:
        first = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        break;
    case PromptButtons::OkCancel:
        first = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.setEscapeButton(box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole));
        break;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoKeep:
        first = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        keep = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        break;
    }
    // YesNoKeep makes No the answer to both Enter and Escape, so a hasty key changes nothing; the
    // other sets default to their first button.
    box.setDefaultButton(buttons == PromptButtons::YesNoKeep ? keep : first);
    if (buttons == PromptButtons::YesNoKeep) box.setEscapeButton(keep);
    box.exec();
    const bool firstChosen = box.clickedButton() == first;
    switch (buttons) {
    case PromptButtons::Ok: return PromptAnswer::Ok;
    case PromptButtons::OkCancel: return firstChosen ? PromptAnswer::Ok : PromptAnswer::Cancel;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoKeep: return firstChosen ? PromptAnswer::Yes : PromptAnswer::No;
    }
    return PromptAnswer::Cancel;
}

}  // namespace ws
