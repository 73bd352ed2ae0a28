// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/programtranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace ws {

// Loads one translator per catalog and keeps it installed while the object lives. A translator
// moves into installed_ only after both loading and installing succeed; otherwise its unique_ptr
// deletes it at the end of the pass. The destructor withdraws the same pointers.
ProgramTranslations::ProgramTranslations(const QStringList& catalogs, When when, const QString& folder) {
    for (const QString& name : catalogs) {
        auto translator = std::make_unique<QTranslator>();
        const bool found = when == When::Always
                               ? translator->load(name + QStringLiteral("_zh_CN"), folder)
                               : translator->load(QLocale(), name, QStringLiteral("_"), folder);
        if (found && QCoreApplication::installTranslator(translator.get()))
            installed_.push_back(std::move(translator));
    }
}

// The application does not own its translators, so they are withdrawn before installed_ frees
// them.
ProgramTranslations::~ProgramTranslations() {
    for (const auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
}

QString ProgramTranslations::DefaultFolder() {
#ifdef _WIN32
    // The installed program keeps everything in its own folder, Qt's catalogues beside ours.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
    // cleanPath folds the "..": a program in /usr/bin gets /usr/share/wordstudy/translations.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/wordstudy/translations"));
#endif
}

}  // namespace ws
