// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' own translations: the English the layers below the windows (and the packer)
// speak, in Chinese. The window is Chinese whatever the locale, so it always loads them; a
// command's output follows the locale, as a terminal's other programs do.

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

namespace ws {

class ProgramTranslations {
public:
    enum class When { Always, ChineseLocale };
    static constexpr const char* kCatalog = "wordstudy";

    // Installs each catalog (a name such as "wordstudy", for wordstudy_zh_CN.qm) while this
    // object lives; a missing file leaves that catalog's texts in English. Needs the
    // QCoreApplication.
    ProgramTranslations(const QStringList& catalogs, When when, const QString& folder = DefaultFolder());
    ~ProgramTranslations();
    ProgramTranslations(const ProgramTranslations&) = delete;
    ProgramTranslations& operator=(const ProgramTranslations&) = delete;

    int loaded() const { return static_cast<int>(installed_.size()); }
    // PREFIX/share/wordstudy/translations for PREFIX/bin/PROGRAM; the build tree has the same
    // shape.
    static QString DefaultFolder();

private:
    std::vector<std::unique_ptr<QTranslator>> installed_;
};

}  // namespace ws
