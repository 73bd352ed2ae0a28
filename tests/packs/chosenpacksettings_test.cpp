// SPDX-License-Identifier: GPL-3.0-or-later
// The pack chosen last lives in the config folder; the file earlier releases kept in the data
// folder is moved there once, and no choice is lost on the way.
#include "packs/packlocations.h"
#include "store/storeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "filebytes.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

struct Row {
    const char* name;
    QByteArray oldFile;     // in the data folder; empty: none
    QByteArray configFile;  // in the config folder; empty: none
    bool configBlocked;     // the config folder cannot be made (a file stands in its way)
    QString chosen;         // what LastChosen() gives
    bool oldRemains;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class ChosenPackSettings : public ::testing::TestWithParam<Row> {
protected:
    QTemporaryDir dir_;
    QString data_ = dir_.path() + "/share/wordstudy";
    QString config_ = dir_.path() + "/config/wordstudy";
    QString old_ = data_ + "/wordstudy.conf";
    QString moved_ = config_ + "/wordstudy.conf";
};

TEST_P(ChosenPackSettings, ReadsTheChoiceMovingTheOldFileOnce) {
    const Row& r = GetParam();
    if (!r.oldFile.isEmpty()) PutFile(old_, r.oldFile);
    if (!r.configFile.isEmpty()) PutFile(moved_, r.configFile);
    if (r.configBlocked) PutFile(dir_.path() + "/config", "not a folder");
    const PackLocations packs(data_, config_);
    EXPECT_EQ(packs.LastChosen(), r.chosen);
    EXPECT_EQ(QFileInfo::exists(old_), r.oldRemains);
    if (!r.configBlocked && !r.oldFile.isEmpty() && r.configFile.isEmpty()) {
        EXPECT_EQ(ReadBytesOrEmpty(moved_), r.oldFile);  // moved whole
    }
    EXPECT_EQ(packs.LastChosen(), r.chosen) << "a second read";
}

INSTANTIATE_TEST_SUITE_P(
    Move, ChosenPackSettings,
    ::testing::Values(
        Row{"NoFileIsTheSamplePack", {}, {}, false, {}, false},
        Row{"TheOldFileIsMoved", "[General]\nPack=class 3\n", {}, false, "class 3", false},
        Row{"TheConfigFileWinsAndTheOldOneIsLeft", "[General]\nPack=old\n", "[General]\nPack=new\n", false, "new", true},
        Row{"AnUnmovableOldFileIsStillRead", "[General]\nPack=class 3\n", {}, true, "class 3", true}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(ChosenPackSettingsWrite, AChoiceGoesToTheConfigFolderKeepingTheMovedFilesOtherKeys) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/share/wordstudy", config = dir.path() + "/config/wordstudy";
    PutFile(data + "/wordstudy.conf", "[General]\nPack=a\nOther=kept\n");
    const PackLocations packs(data, config);
    packs.SetLastChosen("b");
    EXPECT_FALSE(QFileInfo::exists(data + "/wordstudy.conf"));
    const QSettings written(config + "/wordstudy.conf", QSettings::IniFormat);
    EXPECT_EQ(written.value("Pack").toString(), "b");
    EXPECT_EQ(written.value("Other").toString(), "kept");
    EXPECT_EQ(packs.LastChosen(), "b");
}

TEST(ChosenPackSettingsWrite, AConfigFolderThatCannotBeWrittenIsAnErrorNotASilentLoss) {
    QTemporaryDir dir;
    PutFile(dir.path() + "/config", "not a folder");
    const PackLocations packs(dir.path() + "/share/wordstudy", dir.path() + "/config/wordstudy");
    EXPECT_THROW(packs.SetLastChosen("b"), StoreError);
}

// The review's session size beside the choice: a number in range, else the default.
TEST(ReviewSessionSetting, ANumberInRangeElseTheDefault) {
    const std::pair<QByteArray, int> rows[] = {
        {"", 20}, {"review_words=5\n", 5}, {"review_words=200\n", 200}, {"review_words=0\n", 20},
        {"review_words=201\n", 20}, {"review_words=many\n", 20}};
    for (const auto& [line, want] : rows) {
        QTemporaryDir dir;
        const QString config = dir.path() + "/config/wordstudy";
        PutFile(config + "/wordstudy.conf", "[General]\nPack=a\n" + line);
        EXPECT_EQ(PackLocations(dir.path() + "/share/wordstudy", config).ReviewSessionWords(20), want)
            << line.toStdString();
    }
}

}  // namespace
}  // namespace ws::test
