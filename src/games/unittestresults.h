// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace ws {

// Which word of the round the child is on: "第 3 个，共 26 个".
QString NumberText(int number, int total);

// The unit test's figures and the words to practise, for the child and a parent.
class UnitTestResults : public QDialog {
    Q_OBJECT
public:
    explicit UnitTestResults(const QString& text, QWidget* parent = nullptr);
};

}  // namespace ws
