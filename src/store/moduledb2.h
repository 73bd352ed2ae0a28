// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <cstdint>
#include <vector>

namespace ws {

class AppFolder;
class mdu_MyCrypto;
class Prompter;
class Sleeper;
class TableReader;
struct AppSettings;

struct WordRecord {
    int16_t Section = 0;
    int16_t Composition = 0;
    QString English;  // as stored, not trimmed
    QString Chinese;  // as stored, not trimmed
    bool Familiar = false;
};

// The word store: the settings and word databases and the in-memory word lists shared by
// every panel and window (one instance for the program). Lists are indexed from 0.
class ModuleDB2 {
public:
    static constexpr const char* kSettingsDatabase = "daradiraz.dae";
    static constexpr const char* kDefaultPicture = "ljy";

    ModuleDB2(const AppFolder& folder, mdu_MyCrypto& crypto, const AppSettings& settings,
              TableReader& reader, Prompter& prompter, Sleeper& sleeper);

    // LoadLastBookUnit, LoadUnitWords(CurrentBook, CurrentUnit), SelectSection(1).
    // A unit without words throws UnitWithoutWords after its message box.
    void OpenWordStore();
    void LoadLastBookUnit();
    bool LoadUnitWords(int16_t book, int16_t unit);
    void SelectSection(int16_t section);
    void BuildGameWords();
    void UpdateCurrentWord();
    void ResetFamiliarMarks();

    int16_t CurrentBook = 0;
    int16_t CurrentUnit = 0;
    std::vector<WordRecord> UnitWords;
    std::vector<WordRecord> SectionWords;
    std::vector<WordRecord> GameWords;
    int16_t UnitWordCount() const { return static_cast<int16_t>(UnitWords.size()); }
    int16_t SectionWordCount() const { return static_cast<int16_t>(SectionWords.size()); }
    int16_t GameWordCount() const { return static_cast<int16_t>(GameWords.size()); }
    int16_t FamiliarCount = 0;
    int16_t CurrentWordIndex = 0;
    QString CurrentEnglish;
    QString CurrentChinese;
    QString PreviousEnglish;

    // Paths (scrambled form) of the two databases.
    QString SettingsDatabasePath() const;
    QString WordDatabasePath() const;

    // The plain (".mdb") path beside a database's scrambled path.
    QString PlainPathOf(const QString& scrambledPath) const;

    const AppFolder& folder() const { return folder_; }
    mdu_MyCrypto& crypto() { return crypto_; }
    TableReader& reader() { return reader_; }
    const AppSettings& settings() const { return settings_; }

private:
    const AppFolder& folder_;
    mdu_MyCrypto& crypto_;
    const AppSettings& settings_;
    TableReader& reader_;
    Prompter& prompter_;
    Sleeper& sleeper_;
};

}  // namespace ws
