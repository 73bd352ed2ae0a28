// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes and modal windows: every one is owned by the open modal window, else by the
// main window, looks the same, and opens centred over its owner (a window manager places a
// window wherever it likes unless the program asks for a place).

#include "platform/services.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QDialog;
class QWidget;

namespace ws {

// The main window of the run; boxes opened while no modal window is open belong to it.
void SetMainWindow(QWidget* window);
// The open modal window, else the main window (nullptr before there is one).
QWidget* DialogOwner();

// Where a window of `size` opens centred over `owner`, kept inside `screen` where it fits.
QPoint CentredPosition(const QRect& owner, const QSize& size, const QRect& screen);

// From now on, every showing of `window` places it centred over its parent's window (or the
// dialog owner when it has no parent).
void KeepCentredOverOwner(QWidget* window);

// The one message box of the program: Chinese button captions, the owner's icon, plain text.
PromptAnswer ShowMessageBox(const QString& text, const QString& title, PromptButtons buttons,
                            PromptIcon icon);

}  // namespace ws
