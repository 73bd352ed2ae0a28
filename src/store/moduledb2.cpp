// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/moduledb2.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>
#include <limits>

#include "platform/roundhalfeven.h"
#include "platform/services.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/mdu_mycrypto.h"
#include "store/plaindatabase.h"
#include "store/storeerror.h"
#include "store/tablereader.h"
#include "store/trimspaces.h"

namespace ws {

namespace {

// Loads the word lists from two databases that stay unscrambled just for the length of each read.
// OpenWordStore sets the order: the settings database gives the last book and unit, their rows
// become UnitWords, and SectionWords is filtered from that. GameWords is another filtered copy, so
// both have to be rebuilt after UnitWords changes. CurrentWordIndex refers to SectionWords, and
// UpdateCurrentWord turns it into the current texts.
QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

// A column value as a 16-bit integer, rounded half to even like every conversion of the
// program; Null, text that is no number and values out of range are errors.
int16_t ToInt16(const DbRow& row, const QString& column, const QString& file) {
    const std::optional<QString>& v = row.value(column);
    if (!v)
        throw StoreError(
            QCoreApplication::translate("store", "%1: Invalid use of Null (column \"%2\").").arg(file, column));
    bool ok = false;
    const double d = v->trimmed().toDouble(&ok);
    if (!ok)
        throw StoreError(QCoreApplication::translate("store", "%1: Type mismatch (column \"%2\" holds \"%3\").")
                             .arg(file, column, *v));
    // Rounding comes before the range check: 32767.4 becomes 32767 and passes, while 32767.5 goes
    // to the even 32768 and is refused.
    const double r = RoundHalfEvenValue(d);
    // The test is negated so that a NaN, for which both comparisons are false, is refused as well.
    if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max()))
        throw StoreError(
            QStringLiteral("%1: Overflow (column \"%2\" holds %3).").arg(file, column, *v));
    return static_cast<int16_t>(r);
}

QString ToText(const DbRow& row, const QString& column, const QString& file) {
    const std::optional<QString>& v = row.value(column);
    if (!v)
        throw StoreError(
            QCoreApplication::translate("store", "%1: Invalid use of Null (column \"%2\").").arg(file, column));
    return *v;
}

// The result keeps the order of the source and holds its own records, so a Familiar mark set in
// one list does not show in another.
template <typename Keep>
std::vector<WordRecord> CopyWhere(const std::vector<WordRecord>& from, Keep keep) {
    std::vector<WordRecord> out;
    for (const WordRecord& w : from)
        if (keep(w)) out.push_back(w);
    return out;
}

}  // namespace

ModuleDB2::ModuleDB2(const AppFolder& folder, mdu_MyCrypto& crypto, const AppSettings& settings,
                     TableReader& reader, Prompter& prompter, Sleeper& sleeper)
    : folder_(folder),
      crypto_(crypto),
      settings_(settings),
      reader_(reader),
      prompter_(prompter),
      sleeper_(sleeper) {}

QString ModuleDB2::SettingsDatabasePath() const {
    return folder_.Path(QLatin1String(kSettingsDatabase));
}

QString ModuleDB2::WordDatabasePath() const {
    return folder_.Path(settings_.WordDatabaseName + QLatin1String(".dae"));
}

QString ModuleDB2::PlainPathOf(const QString& scrambledPath) const {
    // Drops the last four characters whatever they are, so the path must end in a suffix of that
    // length: "daradiraz.dae" gives "daradiraz.mdb". The directory of the argument is ignored; the
    // result is placed through folder_.
    return folder_.Path(QFileInfo(scrambledPath).fileName().chopped(4) + QLatin1String(".mdb"));
}

void ModuleDB2::OpenWordStore() {
    LoadLastBookUnit();
    // Relies on CurrentBook and CurrentUnit, which the call above has just set.
    if (!LoadUnitWords(CurrentBook, CurrentUnit)) throw UnitWithoutWords();
    SelectSection(1);
}

void ModuleDB2::LoadLastBookUnit() {
    const QString scrambled = SettingsDatabasePath();
    // From here on any throw, such as a missing row or a bad number, leaves through the destructor
    // of db, which scrambles the file again.
    PlainDatabase db(crypto_, scrambled, PlainPathOf(scrambled));
    const QString file = FileName(db.path());
    const std::vector<DbRow> rows =
        reader_.Read(db.path(), settings_.DatabasePassword, QStringLiteral("FeatureTable"));
    if (rows.empty())
        throw StoreError(
            QCoreApplication::translate("store", "%1: Either BOF or EOF is True (table \"FeatureTable\" has no row).")
                .arg(file));
    const int16_t book = ToInt16(rows.front(), QStringLiteral("LastBook"), file);
    const int16_t unit = ToInt16(rows.front(), QStringLiteral("LastUnit"), file);
    // Both numbers are converted before either is stored, so a bad LastUnit cannot leave a new
    // book paired with an old unit.
    CurrentBook = book;
    CurrentUnit = unit;
    db.Scramble();
}

// Returns false only when the query finds no row; bad values and failing reads throw. The
// arguments are not stored in CurrentBook and CurrentUnit, and SectionWords and GameWords keep
// their old contents until they are rebuilt.
bool ModuleDB2::LoadUnitWords(int16_t book, int16_t unit) {
    const QString scrambled = WordDatabasePath();
    PlainDatabase db(crypto_, scrambled, PlainPathOf(scrambled));
    const QString file = FileName(db.path());
    // Both numbers are 16-bit integers written in decimal: nothing else can reach the SQL.
    const QString query =
        QStringLiteral("select * from LJYWORD where Book = %1 and Unit = %2").arg(book).arg(unit);
    const std::vector<DbRow> rows = reader_.Read(db.path(), settings_.DatabasePassword, query);
    if (rows.empty()) {
        prompter_.Ask(QStringLiteral("没有找到您要的单词库，请下载最新的版本！"),
                      QStringLiteral("蓝桔英语"), PromptButtons::Ok, PromptIcon::None);
        sleeper_.Sleep(10);
        db.Scramble();
        return false;
    }
    // The count methods cast sizes to int16_t, where 32768 would turn negative. Checking here
    // covers the filtered lists too, since they cannot be longer than UnitWords.
    if (rows.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        throw StoreError(QCoreApplication::translate("store", "%1: Overflow (%2 words in book %3, unit %4).")
                             .arg(file)
                             .arg(rows.size())
                             .arg(book)
                             .arg(unit));
    std::vector<WordRecord> words;
    words.reserve(rows.size());
    for (const DbRow& row : rows) {
        WordRecord w;
        w.English = ToText(row, QStringLiteral("English"), file);
        w.Chinese = ToText(row, QStringLiteral("Chinese"), file);
        w.Composition = ToInt16(row, QStringLiteral("Composition"), file);
        w.Section = ToInt16(row, QStringLiteral("Section"), file);
        words.push_back(std::move(w));
    }
    // The swap waits until every row has been converted, so an error halfway leaves the previous
    // unit's words in place.
    UnitWords = std::move(words);
    CurrentWordIndex = 0;
    sleeper_.Sleep(10);
    // A failure to scramble throws from here with UnitWords already replaced.
    db.Scramble();
    return true;
}

// A section number that no word has gives an empty list with index 0, which UpdateCurrentWord then
// ignores.
void ModuleDB2::SelectSection(int16_t section) {
    SectionWords = CopyWhere(UnitWords, [&](const WordRecord& w) { return w.Section == section; });
    CurrentWordIndex = 0;
}

// FamiliarCount is not touched here; ResetFamiliarMarks sets it to zero together with the marks.
void ModuleDB2::BuildGameWords() {
    GameWords = CopyWhere(UnitWords, [](const WordRecord& w) { return w.Composition == 0; });
}

void ModuleDB2::UpdateCurrentWord() {
    // An index outside the section (an empty section) leaves the current word as it is.
    if (CurrentWordIndex < 0 || CurrentWordIndex >= SectionWordCount()) return;
    const WordRecord& w = SectionWords[static_cast<size_t>(CurrentWordIndex)];
    if (w.English == CurrentEnglish) return;
    PreviousEnglish = CurrentEnglish;
    // The lists hold the text as stored; trimming happens only as a word becomes current.
    CurrentEnglish = TrimSpaces(w.English);
    CurrentChinese = TrimSpaces(w.Chinese);
}

// Count and marks are cleared together so that they agree. Only the copies in GameWords are reset.
void ModuleDB2::ResetFamiliarMarks() {
    FamiliarCount = 0;
    for (WordRecord& w : GameWords) w.Familiar = false;
}

}  // namespace ws
