// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/formhelp.h"

#include "shell/ppkhelp.h"
#include "storerig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Checks the help window twice over: built directly for its layout, and shown through PpkHelp for
// its behaviour. The rig's modal service passes each shown dialog to the handler registered under
// this name, and the handler reads or clicks the child widgets while the dialog still exists. Help
// files go into the rig's app/AppPics folder before the showing that reads them, and what the
// handler captured is judged once ShowPPKHelp has returned.
const char* const kFormHelp = "ws::FormHelp";

class FormHelpTest : public ::testing::Test {
protected:
    void WriteHelp(const QString& name, const QByteArray& content) {
        QFile f(rig.dir.path() + "/app/AppPics/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // Shows the help through the game's interface and returns what the window showed.
    QString ShowAndRead() {
        QString shown;
        rig.modal.handlers[kFormHelp] = [&](QDialog* dialog) {
            shown = dialog->findChild<QTextBrowser*>("txtHelp")->toPlainText();
            // A QPointer turns null when its object is destroyed, so a test can tell after the
            // call that the dialog is gone.
            opened = dialog;
        };
        help.ShowPPKHelp();
        return shown;
    }

    StoreRig rig;
    QWidget parent;
    PpkHelp help{*rig.folder, rig.modal, &parent};
    QPointer<QDialog> opened;
};

TEST_F(FormHelpTest, WindowIsLaidOutAsDesigned) {
    FormHelp form(*rig.folder);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("帮助"));
    EXPECT_EQ(form.size(), QSize(545, 487));
    auto* text = form.findChild<QTextBrowser*>("txtHelp");
    auto* ok = form.findChild<QPushButton*>("cmdOK");
    ASSERT_TRUE(text && ok);
    EXPECT_EQ(text->geometry(), QRect(0, 0, 545, 433));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->toPlainText().isEmpty());
    EXPECT_EQ(ok->text(), QStringLiteral("知道啦"));
    EXPECT_EQ(ok->geometry(), QRect(112, 448, 337, 25));
}

TEST_F(FormHelpTest, EveryShowingReadsTheFileAsItIsThen) {
    // In code page 936 the bytes b5 a5 and b4 ca are 单 and 词, and \par becomes the newline, so the
    // plain text is 单词\nrules without the bold markup.
    WriteHelp("ppkhelp.txt", R"({\rtf1\ansi\ansicpg936 {\b \'b5\'a5\'b4\'ca}\par rules})");
    EXPECT_EQ(ShowAndRead(), QStringLiteral("单词\nrules"));
    EXPECT_TRUE(opened.isNull()) << "the window outlived its showing";
    EXPECT_EQ(ShowAndRead(), QStringLiteral("单词\nrules"));

    WriteHelp("ppkhelp.txt", "changed help");
    EXPECT_EQ(ShowAndRead(), QStringLiteral("changed help"));
    EXPECT_EQ(rig.modal.shown, QStringList({kFormHelp, kFormHelp, kFormHelp}));
    EXPECT_TRUE(opened.isNull());
}

TEST_F(FormHelpTest, FileIsFoundWhateverTheCaseOfItsName) {
    WriteHelp("PPKHelp.TXT", "found");
    EXPECT_EQ(ShowAndRead(), QStringLiteral("found"));
}

TEST_F(FormHelpTest, MissingOrUnreadableFileSaysSo) {
    const QString missing = QStringLiteral("没有找到帮助文件。");
    EXPECT_EQ(ShowAndRead(), missing);
    // A folder with the file's name exists but cannot be opened for reading as a file, which gives
    // the unreadable case.
    ASSERT_TRUE(QDir().mkpath(rig.dir.path() + "/app/AppPics/ppkhelp.txt"));
    EXPECT_EQ(ShowAndRead(), missing);
}

TEST_F(FormHelpTest, LongTextOpensAtItsTop) {
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 200; ++i) rtf += "paragraph " + QByteArray::number(i) + "\\par ";
    WriteHelp("ppkhelp.txt", rtf + "}");
    // Stays -1 unless the handler reaches its last line: a failed ASSERT inside the lambda leaves
    // only the lambda, and the check for 0 then fails as well.
    int scrolled = -1;
    rig.modal.handlers[kFormHelp] = [&](QDialog* dialog) {
        auto* text = dialog->findChild<QTextBrowser*>("txtHelp");
        QApplication::processEvents();
        ASSERT_GT(text->verticalScrollBar()->maximum(), 0);
        scrolled = text->verticalScrollBar()->value();
    };
    help.ShowPPKHelp();
    EXPECT_EQ(scrolled, 0);
}

TEST_F(FormHelpTest, OkClosesTheWindow) {
    WriteHelp("ppkhelp.txt", "help");
    bool visibleAfterOk = true;
    rig.modal.handlers[kFormHelp] = [&](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        visibleAfterOk = dialog->isVisible();
    };
    help.ShowPPKHelp();
    EXPECT_FALSE(visibleAfterOk);
}

}  // namespace
}  // namespace ws::test
