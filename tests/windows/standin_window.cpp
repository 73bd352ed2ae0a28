// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt Widgets window with the program's caption and Chinese text: what the installer and
// first-window checks install and start while the program itself cannot be built for Windows.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("蓝桔英语单词听读"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("单词 · 练习 · 阅读")));
    window.resize(400, 200);
    window.show();
    return app.exec();
}
