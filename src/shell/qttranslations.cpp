// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ws {

// Loads Qt's translation from the folder and installs it for the application; loaded_ is true only
// when both steps worked, and only then does the destructor remove the translator.
QtTranslations::QtTranslations(const QString& folder) {
    loaded_ = translator_.load(QString::fromLatin1(kFile), folder) &&
              QCoreApplication::installTranslator(&translator_);
}

QtTranslations::~QtTranslations() {
    if (loaded_) QCoreApplication::removeTranslator(&translator_);
}

QString QtTranslations::DefaultFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

}  // namespace ws
