// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A user's own word packs: one whole content folder each in
// $XDG_DATA_HOME/wordstudy/packs/NAME/, which the program never refreshes, replaces or
// deletes, and the pack chosen last, kept in a small per-user settings file in
// $XDG_CONFIG_HOME/wordstudy/ (never in a pack). Earlier releases kept that file in the data
// folder; it is moved once.

#include <QString>
#include <QStringList>

namespace ws {

class PackLocations {
public:
    static constexpr const char* kPacksFolder = "packs";
    static constexpr const char* kSettingsFile = "wordstudy.conf";

    // `userDataHome`: the per-user data folder (XDG data home + "/wordstudy");
    // `userConfigHome`: the per-user config folder (XDG config home + "/wordstudy"), the data
    // folder when empty.
    explicit PackLocations(QString userDataHome, QString userConfigHome = {});
    // The per-user data folder of this user (~/.local/share/wordstudy when XDG_DATA_HOME is unset).
    static QString DefaultUserDataHome();
    // The per-user config folder (~/.config/wordstudy when XDG_CONFIG_HOME is unset).
    static QString DefaultUserConfigHome();

    const QString& userDataHome() const { return home_; }
    QString PacksRoot() const;
    QString PackPath(const QString& name) const;
    // The installed packs, sorted by name: folders with a settings file (wordstudy.ini).
    // Hidden folders (an install in progress) are none.
    QStringList PackNames() const;
    bool HasPack(const QString& name) const;

    // A pack name is one folder name: at most this many bytes in UTF-8, not hidden, without
    // a line break or any other control character.
    static constexpr int kMaxNameBytes = 255;
    static bool IsValidName(const QString& name);
    // Why `name` cannot be a pack name, in one line; empty when it can.
    static QString NameProblem(const QString& name);

    // The settings file: in the config folder, where the file of the data folder is moved
    // the first time it is read.
    QString SettingsPath() const;
    // The pack chosen last; empty for the sample pack (also when none was chosen).
    QString LastChosen() const;
    // `review_words` in the same file: at most so many words a review session (1 to 200);
    // `fallback` when unset or out of range.
    int ReviewSessionWords(int fallback) const;
    // Empty `name`: the sample pack. Throws StoreError when the file cannot be written.
    void SetLastChosen(const QString& name) const;

private:
    // The settings file to read: the config folder's, after moving the data folder's there
    // when only that one exists; the old one where it cannot be moved.
    QString SettingsToRead() const;

    QString home_;
    QString configHome_;
};

}  // namespace ws
