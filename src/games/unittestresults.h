// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace ws {

// The unit test's figures and the words to practise, for the child and a parent.
class UnitTestResults : public QDialog {
    Q_OBJECT
public:
    explicit UnitTestResults(const QString& text, QWidget* parent = nullptr);
};

}  // namespace ws
