// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every control reached without a mouse: Tab and Shift+Tab stop at it, Space and Enter press
// it, the focus is drawn in the designed style while it came from the keyboard, and screen
// readers see a button with a name and a press action. Tab focus only: a click leaves the
// focus where it was, so the reader's keys go on working after a click as before.

class QAbstractButton;
class QPainter;
class QRect;
class QWidget;

namespace ws {

// Tab focus, and Enter presses it as Space does (Qt's buttons take Enter only in dialogs).
void MakeKeyboardReachable(QAbstractButton* button);

// A widget with a clicked() signal (a clickable label, the reader's picture) seen by screen
// readers as a button whose press action emits clicked(). Its name is its accessible name,
// else its text.
// Mark a widget before anything asks for its accessible interface (Qt keeps the first one);
// clickable labels are served from their construction on.
void MarkPressable(QWidget* widget);
// The accessible interfaces above, and the quizzes' choices (radio buttons) whose toggle
// action clicks them as the child does; made once, by the first clickable label at the latest.
void InstallPressableAccessibility();
bool IsPressable(const QWidget* widget);

// The focus is shown only after the keyboard moved it in this window, so a screen nobody
// tabbed through looks as it always did.
bool ShowsKeyboardFocus(const QWidget* widget);
// The designed focus frame, inside the rectangle (no layout change): two pixels of navy with a
// white line within, so it stands out at 3:1 or more on any colour or picture it is drawn over.
void PaintFocusFrame(QWidget* widget, QPainter& painter);
void PaintFocusFrame(QPainter& painter, const QRect& rect);
// The same for a style sheet's buttons (their border when focused).
extern const char* const kFocusBorderRule;

}  // namespace ws
