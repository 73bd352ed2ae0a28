// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/moduledb2.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <functional>

#include "fakes.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/mdu_mycrypto.h"
#include "store/storeerror.h"
#include "store/tablereader.h"
#include "storetest.h"

namespace ws::test {
namespace {

using Value = std::optional<QString>;

// Columns and values are matched by position, so both lists need the same length and order. A
// nullopt value stands for a Null field.
DbRow Row(QStringList columns, std::vector<Value> values) {
    return {std::move(columns), std::move(values)};
}

// The failure cases below change fields by position in this list: 3 is Section, 4 Composition, 5
// English and 6 Chinese. Reordering the names means changing those indexes and the value order in
// Word().
const QStringList kWordColumns = {"ID",          "Book",    "Unit",   "Section",
                                  "Composition", "English", "Chinese"};

// ID, Book and Unit are fixed. Book 1 and Unit 2 match the row in ScriptedReader::feature, so
// these rows belong to the unit that is opened by default. Numbers go in as text.
DbRow Word(int section, int composition, const QString& english, const QString& chinese) {
    return Row(kWordColumns, {"1", "1", "2", QString::number(section), QString::number(composition),
                              english, chinese});
}

// Answers from a script and checks that every file it is asked to read lies plain on disk.
class ScriptedReader : public TableReader {
public:
    // The source is noted before anything can throw, so a refused read still shows in the list.
    // The plain check comes before the password check for the same reason. Whatever is not
    // FeatureTable gets all of `words`: the where clause is not applied, so a test has to script
    // the rows the query would return.
    std::vector<DbRow> Read(const QString& plainPath, const QString& password,
                            const QString& source) override {
        sources << source;
        // A missing file gives an empty head, which fails the comparison below and so counts as
        // not plain.
        const QByteArray head =
            QFile::exists(plainPath) ? ReadBytes(plainPath).left(4) : QByteArray();
        // The length 4 is needed because the signature starts with a zero byte. Without it the
        // array would end at that byte and be empty.
        if (head != QByteArray("\x00\x01\x00\x00", 4)) notPlain << plainPath;
        if (password != "pw") throw StoreError("Not a valid password.");
        if (source == "FeatureTable") return feature;
        return words;
    }
    // Book 1 and unit 2 as text. These two values turn up in the word query the first test
    // expects.
    std::vector<DbRow> feature{Row({"LastBook", "LastUnit"}, {"1", "2"})};
    std::vector<DbRow> words;
    QStringList sources, notPlain;
};

// Members are built in declaration order, so what db is given stands before it. The constructor
// body runs after all of them: db already exists when the files are written and the settings
// filled in, and the tests go on changing reader.words and reader.feature after that.
class ModuleDB2Test : public ::testing::Test {
protected:
    ModuleDB2Test() {
        QDir().mkpath(root + "/Pics");
        QDir().mkpath(root + "/voice");
        WriteBytes(root + "/daradiraz.dae", settingsDb);
        WriteBytes(root + "/ljyword.dae", wordDb);
        settings.WordDatabaseName = "ljyword";
        settings.DatabasePassword = "pw";
        // Taken last, when both .dae files are in place. Tests compare the whole tree with it, so
        // a plain file left behind, a missing file or a changed byte shows up.
        atRest = Files();
    }
    QMap<QString, QByteArray> Files() const { return FileTree(root); }
    static QStringList English(const std::vector<WordRecord>& list) {
        QStringList out;
        for (const WordRecord& w : list) out << w.English;
        return out;
    }

    QTemporaryDir tmp;
    QString root = tmp.path() + "/app";
    AppFolder folder{root};
    mdu_MyCrypto crypto{folder};
    AppSettings settings;
    ScriptedReader reader;
    FakePrompter prompter;
    FakeTimeline timeline;
    ModuleDB2 db{folder, crypto, settings, reader, prompter, timeline};
    // The two databases differ in length, 12288 and 20480 bytes before scrambling, so mixing them
    // up would change the snapshot.
    QByteArray settingsDb = Scrambled(PlainJet(3 * 4096)), wordDb = Scrambled(PlainJet(5 * 4096));
    QMap<QString, QByteArray> atRest;
};

TEST_F(ModuleDB2Test, OpenWordStoreLoadsTheStoredUnitAndLeavesBothFilesScrambled) {
    // The two words of section 1 are not neighbours, and one has spaces around it. This shows that
    // the section list is picked by number and that loading does not trim.
    reader.words = {Word(1, 0, " apple ", " 苹果 "), Word(2, 0, "pear", "梨"),
                    Word(1, 3, "ice cream", "冰淇淋"), Word(3, 0, "cat", "猫")};
    db.OpenWordStore();

    // The name "ljyword" from the settings appears in capitals in the query, and the numbers come
    // from the feature row, so the settings database has to be read first.
    EXPECT_EQ(reader.sources,
              (QStringList{"FeatureTable", "select * from LJYWORD where Book = 1 and Unit = 2"}));
    EXPECT_TRUE(reader.notPlain.isEmpty()) << reader.notPlain.join(", ").toStdString();
    EXPECT_EQ(db.CurrentBook, 1);
    EXPECT_EQ(db.CurrentUnit, 2);
    EXPECT_EQ(db.UnitWordCount(), 4);
    EXPECT_EQ(English(db.UnitWords), (QStringList{" apple ", "pear", "ice cream", "cat"}));
    EXPECT_EQ(db.UnitWords[0].Chinese, " 苹果 ");
    EXPECT_EQ(db.UnitWords[2].Composition, 3);
    for (const WordRecord& w : db.UnitWords) EXPECT_FALSE(w.Familiar);
    // Opening also selects section 1, without a call to SelectSection.
    EXPECT_EQ(English(db.SectionWords), (QStringList{" apple ", "ice cream"}));
    EXPECT_EQ(db.CurrentWordIndex, 0);
    // One wait of 10 for the whole opening, although two databases are read.
    EXPECT_EQ(timeline.sleeps, std::vector<int>{10});
    EXPECT_EQ(Files(), atRest);
    EXPECT_TRUE(crypto.PlainNow().isEmpty());
}

TEST_F(ModuleDB2Test, SectionAndGameListsAreCopiesInUnitOrder) {
    reader.words = {Word(1, 0, "a", "甲"), Word(2, 1, "b", "乙"), Word(3, 0, "c", "丙"),
                    Word(2, 0, "d", "丁"), Word(2, 2, "e", "戊")};
    db.OpenWordStore();
    // Both values are moved off zero so that a reset can be seen. SelectSection has to set the
    // index back to 0, while the familiar count must still be 2 further down.
    db.CurrentWordIndex = 3;
    db.FamiliarCount = 2;
    db.SelectSection(2);
    EXPECT_EQ(English(db.SectionWords), (QStringList{"b", "d", "e"}));
    EXPECT_EQ(db.SectionWordCount(), 3);
    EXPECT_EQ(db.CurrentWordIndex, 0);

    // BuildGameWords goes through the whole unit, not the selected section 2, and takes the words
    // whose Composition is 0. Here b has 1 and e has 2, so a, c and d remain. Index and familiar
    // count stay as they were.
    db.CurrentWordIndex = 1;
    db.BuildGameWords();
    EXPECT_EQ(English(db.GameWords), (QStringList{"a", "c", "d"}));
    EXPECT_EQ(db.GameWordCount(), 3);
    EXPECT_EQ(db.CurrentWordIndex, 1);
    EXPECT_EQ(db.FamiliarCount, 2);

    // GameWords[1] and UnitWords[2] are both the word "c", so a shared record would show the mark
    // in both lists.
    db.GameWords[1].Familiar = true;
    EXPECT_FALSE(db.UnitWords[2].Familiar);  // a copy, not a view
    db.ResetFamiliarMarks();
    EXPECT_EQ(db.FamiliarCount, 0);
    EXPECT_FALSE(db.GameWords[1].Familiar);
}

TEST_F(ModuleDB2Test, EmptySectionsAndNoGameWordsGiveEmptyLists) {
    // The single word lies in section 1 and has Composition 5, so section 3 is empty and so is the
    // game list.
    reader.words = {Word(1, 5, "a", "甲")};
    db.OpenWordStore();
    db.SelectSection(3);
    EXPECT_EQ(db.SectionWordCount(), 0);
    db.BuildGameWords();
    EXPECT_EQ(db.GameWordCount(), 0);
    // A value that is not empty, so that moving the empty CurrentEnglish into it would be noticed.
    db.PreviousEnglish = "ljy";
    db.UpdateCurrentWord();  // nothing to show: nothing changes
    EXPECT_EQ(db.PreviousEnglish, "ljy");
}

TEST_F(ModuleDB2Test, UpdateCurrentWordComparesTheStoredTextExactly) {
    reader.words = {Word(1, 0, "apple", "苹果"), Word(1, 0, " pear ", " 梨 ")};
    db.OpenWordStore();
    // The first update finds "apple" different from the empty CurrentEnglish and moves that empty
    // text here, replacing "ljy". The second finds no difference. Had it counted as a change,
    // PreviousEnglish would be "apple".
    db.PreviousEnglish = "ljy";
    db.UpdateCurrentWord();
    db.UpdateCurrentWord();
    EXPECT_EQ(db.CurrentEnglish, "apple");
    EXPECT_EQ(db.PreviousEnglish, "");  // changed once, from the empty start

    // The record keeps " pear " with its spaces, but the shown English and Chinese are trimmed.
    // The comparison uses the untrimmed text, which is why the next update counts as a change
    // again.
    db.CurrentWordIndex = 1;
    db.UpdateCurrentWord();
    EXPECT_EQ(db.PreviousEnglish, "apple");
    EXPECT_EQ(db.CurrentEnglish, "pear");
    EXPECT_EQ(db.CurrentChinese, "梨");
    db.UpdateCurrentWord();  // " pear " differs from "pear": a change every time
    EXPECT_EQ(db.PreviousEnglish, "pear");
    EXPECT_EQ(db.CurrentEnglish, "pear");
}

TEST_F(ModuleDB2Test, AUnitWithoutWordsShowsTheMessageOnceAndEndsScrambled) {
    reader.words = {};
    EXPECT_THROW(db.OpenWordStore(), UnitWithoutWords);
    // An ASSERT, because the lines after it index the first entry.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "没有找到您要的单词库，请下载最新的版本！");
    EXPECT_EQ(prompter.asked[0].title, "蓝桔英语");
    EXPECT_EQ(prompter.asked[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(Files(), atRest);

    // A loaded unit is needed first, so that the failed load of unit 3 has something it could
    // wrongly clear. LoadUnitWords reports an empty unit by returning false, where OpenWordStore
    // throws.
    reader.words = {Word(1, 0, "a", "甲")};
    ASSERT_TRUE(db.LoadUnitWords(1, 2));
    reader.words = {};
    EXPECT_FALSE(db.LoadUnitWords(1, 3));
    EXPECT_EQ(English(db.UnitWords), QStringList{"a"});  // left as it was
}

TEST_F(ModuleDB2Test, ALeftoverPlainSettingsDatabaseIsUsedAndScrambled) {
    // With the .dae gone, the plain .mdb is the sole copy of the settings. It has to be read as it
    // lies and then end up scrambled under the .dae name, with the .mdb gone.
    QFile::remove(root + "/daradiraz.dae");
    const QByteArray plain = PlainJet(3 * 4096);
    WriteBytes(root + "/daradiraz.mdb", plain);
    reader.words = {Word(1, 0, "a", "甲")};
    db.LoadLastBookUnit();
    EXPECT_TRUE(reader.notPlain.isEmpty());
    EXPECT_FALSE(QFile::exists(root + "/daradiraz.mdb"));
    EXPECT_EQ(ReadBytes(root + "/daradiraz.dae"), Scrambled(plain));
}

// Failures the Part leaves to the database engine: an error, and both files scrambled.
TEST_F(ModuleDB2Test, FailuresAreErrorsAndLeaveTheFilesScrambled) {
    // `arrange` spoils one thing in an otherwise working reader or settings object, and `mustSay`
    // is a part of the message that points to the fault.
    struct Case {
        const char* name;
        std::function<void(ScriptedReader&, AppSettings&)> arrange;
        QString mustSay;
    };
    // The first six cases fail at the settings database, the last four at the word rows. A
    // LastBook of 40000 is above 32767, the largest 16-bit integer, and so gives "Overflow".
    const Case cases[] = {
        {"wrong password", [](ScriptedReader&, AppSettings& s) { s.DatabasePassword = "x"; },
         "password"},
        {"no FeatureTable row", [](ScriptedReader& r, AppSettings&) { r.feature.clear(); },
         "FeatureTable"},
        {"Null LastUnit",
         [](ScriptedReader& r, AppSettings&) { r.feature[0].values[1] = std::nullopt; },
         "LastUnit"},
        {"no LastBook column",
         [](ScriptedReader& r, AppSettings&) { r.feature[0].columns[0] = "Book"; }, "LastBook"},
        {"LastBook out of range",
         [](ScriptedReader& r, AppSettings&) { r.feature[0].values[0] = "40000"; }, "Overflow"},
        {"LastBook not a number",
         [](ScriptedReader& r, AppSettings&) { r.feature[0].values[0] = "one"; }, "Type mismatch"},
        {"Null English",
         [](ScriptedReader& r, AppSettings&) { r.words[1].values[5] = std::nullopt; }, "English"},
        {"Null Chinese",
         [](ScriptedReader& r, AppSettings&) { r.words[0].values[6] = std::nullopt; }, "Chinese"},
        {"Null Section",
         [](ScriptedReader& r, AppSettings&) { r.words[1].values[3] = std::nullopt; }, "Section"},
        {"no Composition column",
         [](ScriptedReader& r, AppSettings&) {
             for (DbRow& w : r.words) w.columns[4] = "Level";
         },
         "Composition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reader, settings, prompter, crypto and store are new for each case, so no fault carries
        // over. The folder is shared: the check that it equals atRest also guarantees the starting
        // state of the next case.
        ScriptedReader r;
        r.words = {Word(1, 0, "a", "甲"), Word(1, 0, "b", "乙")};
        AppSettings s = settings;
        c.arrange(r, s);
        FakePrompter p;
        mdu_MyCrypto cr(folder);
        ModuleDB2 m(folder, cr, s, r, p, timeline);
        try {
            m.OpenWordStore();
            ADD_FAILURE() << "no error";
        } catch (const StoreError& e) {
            EXPECT_TRUE(e.message().contains(c.mustSay)) << e.what();
        }
        EXPECT_EQ(Files(), atRest);
        EXPECT_TRUE(cr.PlainNow().isEmpty());
        // In the cases that spoil words[1] the row before it is good. The list must be empty all
        // the same, so no half-loaded unit is left.
        EXPECT_TRUE(m.UnitWords.empty());
    }
}

TEST_F(ModuleDB2Test, NumbersBecome16BitIntegersRoundedHalfToEven) {
    // 1.5 rules out cutting off the fraction, and 2.5 rules out rounding halves up, which would
    // give 3. The last two are the limits of a 16-bit integer and must still pass.
    const std::pair<QString, int> cases[] = {{"3", 3},   {"-2", -2},       {"1.5", 2},
                                             {"2.5", 2}, {"32767", 32767}, {"-32768", -32768}};
    for (const auto& [text, want] : cases) {
        reader.feature[0].values[0] = text;
        db.LoadLastBookUnit();
        EXPECT_EQ(db.CurrentBook, want) << text.toStdString();
    }
}

}  // namespace
}  // namespace ws::test
