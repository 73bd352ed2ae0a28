// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/unittestresults.h"

#include "controls/designfont.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ws {

// Words the question counter and builds the results dialog, a read-only text box above a single
// button that accepts and so closes it. The caller supplies the finished text; nothing is computed
// here.
QString NumberText(int number, int total) {
    return QStringLiteral("第 %1 个，共 %2 个").arg(number).arg(total);
}

UnitTestResults::UnitTestResults(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName("UnitTestResults");
    setWindowTitle(QStringLiteral("结果统计"));
    auto* layout = new QVBoxLayout(this);
    auto* view = new QPlainTextEdit(text, this);
    view->setObjectName("txtResults");
    view->setAccessibleName(QStringLiteral("结果统计"));
    view->setReadOnly(true);
    view->setFont(DesignFont(QStringLiteral("宋体"), 12));
    layout->addWidget(view);
    // Like the layout and the text box, the button is a child of the dialog, so Qt deletes it
    // together with the dialog.
    auto* ok = new QPushButton(QStringLiteral("知道啦"), this);
    ok->setObjectName("cmdOK");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok);
    resize(420, 320);
}

}  // namespace ws
