// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the score report and the class report make alike: a read-only table of whole rows,
// and the question where to save a file.

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace ws {

// One row selected at a time, never edited; `title` names it for a screen reader. Tab leaves
// it for the next control, the arrows move in it.
QTableWidget* MakeReportTable(QWidget* parent, const char* name, const QString& title,
                              const QStringList& columns);

// The save dialog, starting in the user's documents (the home folder where there are none)
// with `name`; empty when cancelled.
QString AskSavePath(QWidget* parent, const QString& name, const QString& filter);

}  // namespace ws
