// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qttranslations.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Asks the translators installed at the moment of the call and gives back the English source text
// when none has an entry, so one helper serves both states.
QString Cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }
QString PrintToFile() { return QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"); }

// scripts/deps.sh installs Qt's translations; the packaged program depends on them.
TEST(QtTranslations, QtsOwnTextsSpeakChineseWhileLoaded) {
    {
        // The inner block ends this object's life before the last check, which needs the
        // translator gone again.
        const QtTranslations translations;
        ASSERT_TRUE(translations.loaded()) << QtTranslations::DefaultFolder().toStdString();
        EXPECT_EQ(Cancel(), QStringLiteral("取消"));
        EXPECT_EQ(PrintToFile(), QStringLiteral("打印到文件(PDF)"));
    }
    EXPECT_EQ(Cancel(), QStringLiteral("Cancel"));
}

TEST(QtTranslations, WithoutTheFileQtSpeaksEnglish) {
    QTemporaryDir empty;
    // The folder exists but holds no translation, which must show in loaded() and not as an
    // exception.
    const QtTranslations translations(empty.path());
    EXPECT_FALSE(translations.loaded());
    EXPECT_EQ(Cancel(), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace ws::test
