// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own Chinese texts (qtbase_zh_CN.qm from Qt's translations folder), so the file dialog,
// the print dialog and the standard buttons speak the language of the rest of the window.

#include <QString>
#include <QTranslator>

namespace ws {

class QtTranslations {
public:
    static constexpr const char* kFile = "qtbase_zh_CN";

    // Installs the translation while this object lives; without the file Qt speaks English.
    explicit QtTranslations(const QString& folder = DefaultFolder());
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    bool loaded() const { return loaded_; }
    static QString DefaultFolder();

private:
    QTranslator translator_;
    bool loaded_ = false;
};

}  // namespace ws
