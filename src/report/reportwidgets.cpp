// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportwidgets.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTableWidget>

namespace ws {

// Makes the empty report table, whose rows the caller adds, and asks for a path to save under
// without writing anything itself.
QTableWidget* MakeReportTable(QWidget* parent, const char* name, const QString& title,
                              const QStringList& columns) {
    auto* t = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    t->setObjectName(name);
    t->setAccessibleName(title);
    t->setTabKeyNavigation(false);
    t->setHorizontalHeaderLabels(columns);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

QString AskSavePath(QWidget* parent, const QString& name, const QString& filter) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist, so an empty answer and a missing
    // folder both fall back to home.
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::homePath();
    // A path ending in a file name makes the dialog open in that folder with the name filled in.
    const QString start = dir + QLatin1Char('/') + name;
    return QFileDialog::getSaveFileName(parent, parent->windowTitle(), start, filter);
}

}  // namespace ws
