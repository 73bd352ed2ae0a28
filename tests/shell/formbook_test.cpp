// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the unit from the main window, on a copy of the packed sample content read
// through mdbtools: what the chooser lists, what choosing stores and shows, what cancelling
// leaves; the help and game icons.

#include "controls/designfont.h"
#include "shell/formmain.h"

#include "programrig.h"
#include "storerig.h"
#include "games/wordppk.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "store/settingswriter.h"
#include "store/storeerror.h"
#include "study/effects/modtranseffects.h"
#include "study/formbook.h"
#include "study/readword.h"
#include "study/wordlist.h"
#include "tempcontent.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace ws::test {
namespace {

// Follows a choice of unit from the main window's button or icon through the chooser to the
// settings database and back to the reader. No dialog waits for a person: a handler registered
// under the dialog's class name acts while it is open, so it must be in place before the click
// that opens it. Expected words and counts come from the pack's source table and not from the
// databases being tested. Most paths end with a look for plain or temporary files left in the
// content folder.
const char* const kFormBook = "ws::FormBook";
const char* const kFormHelp = "ws::FormHelp";

struct SourceWord {
    int book, unit, section;
    QString english;
};

// The sample pack's source: the words in table order.
std::vector<SourceWord> SourceWords() {
    QFile f(QStringLiteral(WS_SOURCE_DIR "/content/words.tsv"));
    // A missing source gives an empty list, which the listing test catches by asking for at least
    // four units.
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Empty parts are skipped, so the newline at the end of the file does not become a row without
    // cells.
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList head = lines.front().split('\t');
    // Columns are found by their heading, so their order is free. All four headings must exist,
    // because indexOf gives -1 for a missing one and that is no valid cell.
    const int b = head.indexOf("Book"), u = head.indexOf("Unit"), s = head.indexOf("Section"),
              e = head.indexOf("English");
    std::vector<SourceWord> words;
    for (const QString& line : lines.mid(1)) {
        const QStringList cells = line.split('\t');
        words.push_back({cells[b].toInt(), cells[u].toInt(), cells[s].toInt(), cells[e].trimmed()});
    }
    return words;
}

// The first row in table order that belongs to section 1 of the unit, or an empty string if there
// is none.
QString FirstWord(int book, int unit) {
    for (const SourceWord& w : SourceWords())
        if (w.book == book && w.unit == unit && w.section == 1) return w.english;
    return {};
}

// The program over a private copy of the sample pack, with recorded prompts and dialogs.
class ChooserTest : public ::testing::Test, protected ProgramRig {
protected:
    ChooserTest() {
        // The rig is a base class, so what Deps hands out is built before the window.
        window = std::make_unique<FormMain>(Deps());
        window->Form_Initialize();
        window->show();
    }
    ~ChooserTest() override {
        // The window goes first, while the rig's objects it works with still exist.
        window.reset();
        // The hook is static and would outlast this test, so a failure set up here would reach the
        // next one.
        SettingsWriter::SetFileOperationHook({});
    }

    QPushButton* Button(const char* name) { return window->findChild<QPushButton*>(name); }
    // The tests use number 0 for the chooser, 1 for the game and 3 for the help.
    QToolButton* Icon(int i) {
        return window->findChild<QToolButton*>(QStringLiteral("imgCommand_%1").arg(i));
    }
    // Read from the label, so a test sees what is on screen and not what the reader holds.
    QString ReaderEnglish() { return window->ReadWord1->findChild<QLabel*>("txtEnglish")->text(); }

    // The unit the settings database holds, read as the next start reads it.
    std::pair<int, int> StoredUnit() { return StoredBookUnit(folder, settings); }

    // Content files that are plain, or left by a settings write.
    QStringList PlainOrTemporary() {
        QStringList odd;
        QDirIterator it(content.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Relative paths let the folder prefixes below match wherever the temporary folder
            // lies.
            const QString f = QDir(content.path()).relativeFilePath(it.next());
            // A .wav counts only under voice/ and a .jpg only under Pics/, where Pics/ljy.jpg is
            // excepted. So voice/a.wav is reported, while a .wav in another folder is not.
            if (f.endsWith(".mdb") || f.endsWith(".tmp") || (f.endsWith(".wav") && f.startsWith("voice/")) ||
                (f.endsWith(".jpg") && f.startsWith("Pics/") && f != "Pics/ljy.jpg"))
                odd << f;
        }
        return odd;
    }

    // Opens the chooser from `open`; `use` gets it while it is open.
    void WithChooser(const std::function<void()>& open, const std::function<void(FormBook*)>& use) {
        // `use` is captured by reference, which holds because the dialog runs to its end inside
        // open(). The handler stays registered afterwards, and the next call replaces it.
        modal.handlers[kFormBook] = [&](QDialog* d) { use(static_cast<FormBook*>(d)); };
        open();
    }

    std::unique_ptr<FormMain> window;
};

TEST_F(ChooserTest, ListsEveryBookAndUnitWithItsSectionCountsAndSelectsTheStoredOne) {
    std::map<std::pair<int, int>, std::array<int, 3>> expected;
    // Sections 1 to 3 become indexes 0 to 2, and a unit seen for the first time starts with three
    // zeros. A word of book 1, unit 2, section 3 adds one to the last count of {1, 2}.
    for (const SourceWord& w : SourceWords()) ++expected[{w.book, w.unit}][w.section - 1];
    // Without this an unreadable source would be compared as an empty list.
    ASSERT_GE(expected.size(), 4u);

    QStringList listed;
    WithChooser([&] { QTest::mouseClick(Button("cmdBook"), Qt::LeftButton); }, [&](FormBook* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("选择词库"));
        EXPECT_EQ(f->palette().color(QPalette::Window), QColor(192, 192, 255));
        EXPECT_EQ(f->lstUnits->font().families(), DesignFamilies(QStringLiteral("宋体")));
        QTreeWidget* list = f->lstUnits;
        EXPECT_EQ(list->headerItem()->text(1), " Words ");
        EXPECT_EQ(list->headerItem()->text(2), " Practice ");
        EXPECT_EQ(list->headerItem()->text(3), " Read ");
        // The tree is read from top to bottom, so the comparison below checks the order of books
        // and units as well as their counts.
        for (int b = 0; b < list->topLevelItemCount(); ++b) {
            QTreeWidgetItem* book = list->topLevelItem(b);
            for (int u = 0; u < book->childCount(); ++u) {
                QTreeWidgetItem* unit = book->child(u);
                listed << book->text(0) + " " + unit->text(0) + ": " + unit->text(1) + " " +
                              unit->text(2) + " " + unit->text(3);
            }
        }
        // The stored unit (book 1, unit 1) is selected, in view, and the list has the keys.
        QTreeWidgetItem* current = list->currentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->parent()->text(0), QStringLiteral("第 1 册"));
        EXPECT_EQ(current->text(0), QStringLiteral("第 1 单元"));
        EXPECT_TRUE(current->isSelected());
        // Intersecting is enough: the row may be partly cut off at an edge.
        EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(current)));
        EXPECT_EQ(f->focusWidget(), list);
        EXPECT_TRUE(f->cmdOK->isEnabled());
        // Escape ends the dialog, so this test reads the list without choosing anything.
        QTest::keyClick(list, Qt::Key_Escape);
    });
    QStringList want;
    // The map is sorted by book and then unit, which is the order expected on screen. Book 0 has a
    // name of its own instead of a number.
    for (const auto& [key, counts] : expected)
        want << (key.first == 0 ? QStringLiteral("预备册") : QStringLiteral("第 %1 册").arg(key.first)) +
                    QStringLiteral(" 第 %1 单元: %2 %3 %4")
                        .arg(key.second).arg(counts[0]).arg(counts[1]).arg(counts[2]);
    EXPECT_EQ(listed, want);
    // One click must open the chooser once and nothing else.
    EXPECT_EQ(modal.shown, QStringList{kFormBook});
    EXPECT_TRUE(PlainOrTemporary().isEmpty()) << PlainOrTemporary().join(", ").toStdString();
}

// The three ways to choose, each on the unit after the stored one (the arrow key moves
// there at once) or another one further down.
TEST_F(ChooserTest, ChoosingStoresTheUnitAndTheReaderShowsItsFirstWord) {
    struct Way {
        const char* name;
        std::function<void(FormBook*)> choose;
        std::pair<int, int> unit;
    };
    // The ways run one after another in the same window, so each starts from the unit stored by
    // the one before: from (1, 1) to (1, 2), then (1, 4), then (0, 2).
    const std::vector<Way> ways = {
        {"Enter after the Down key",
         [](FormBook* f) {
             // The stored unit is already selected and the list has the keys, so a single Down
             // reaches unit 2.
             QTest::keyClick(f->lstUnits, Qt::Key_Down);
             QTest::keyClick(f->lstUnits, Qt::Key_Return);
         },
         {1, 2}},
        {"double-click",
         [](FormBook* f) {
             // Book 0 is the first top-level item, so index 1 is book 1, and child 3 is its unit
             // 4.
             QTreeWidgetItem* item = f->lstUnits->topLevelItem(1)->child(3);
             // visualItemRect gives viewport coordinates, which is why the mouse events go to the
             // viewport and not to the list.
             const QPoint at = f->lstUnits->visualItemRect(item).center();
             // What a window system delivers: press, release, double-click, release.
             QTest::mouseClick(f->lstUnits->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(f->lstUnits->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseRelease(f->lstUnits->viewport(), Qt::LeftButton, {}, at);
         },
         {1, 4}},
        {"确定 after the Up key into the book above",
         [](FormBook* f) {
             // From the first unit of book 1, Up has to pass the book's own heading and land on
             // the last unit of book 0, which is unit 2.
             f->lstUnits->setCurrentItem(f->lstUnits->topLevelItem(1)->child(0));
             QTest::keyClick(f->lstUnits, Qt::Key_Up);
             QTest::mouseClick(f->cmdOK, Qt::LeftButton);
         },
         {0, 2}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        WithChooser([&] { QTest::mouseClick(Button("cmdBook"), Qt::LeftButton); }, way.choose);
        // The database on disk and the open store are checked separately, since a choice kept only
        // in memory would be lost at the next start.
        EXPECT_EQ(StoredUnit(), way.unit);
        EXPECT_EQ(db.CurrentBook, way.unit.first);
        EXPECT_EQ(db.CurrentUnit, way.unit.second);
        EXPECT_TRUE(window->ReadWord1->isVisible());
        EXPECT_EQ(ReaderEnglish(), FirstWord(way.unit.first, way.unit.second));
        // A choice that succeeds asks and reports nothing.
        EXPECT_TRUE(prompter.asked.empty());
        EXPECT_TRUE(PlainOrTemporary().isEmpty()) << PlainOrTemporary().join(", ").toStdString();
    }
}

TEST_F(ChooserTest, ChoosingTheStoredUnitReloadsItAtSectionOne) {
    // A section label and the word list are clicked first, so that a reload can be told apart from
    // nothing having happened.
    QTest::mouseClick(window->ReadWord1->findChild<QLabel*>("lblSection_1"), Qt::LeftButton);
    window->findChild<QPushButton*>("cmdWordList")->click();
    // No arrow key is pressed, so the stored unit stays selected. Key_Enter is the keypad's key, a
    // different code from the Key_Return used above.
    WithChooser([&] { QTest::mouseClick(Icon(0), Qt::LeftButton); },
                [](FormBook* f) { QTest::keyClick(f->lstUnits, Qt::Key_Enter); });
    EXPECT_EQ(StoredUnit(), std::make_pair(1, 1));
    EXPECT_TRUE(window->ReadWord1->isVisible());
    EXPECT_FALSE(window->WordList1->isVisible());
    EXPECT_EQ(ReaderEnglish(), FirstWord(1, 1));
}

TEST_F(ChooserTest, EscapeTheCloseBoxAndCancelChangeNothingFromEitherEntryPoint) {
    // Whole file contents are kept, because comparing only the unit would miss a rewrite that
    // stores the same choice again.
    const QByteArray before = [&] {
        QFile f(content.path() + "/daradiraz.dae");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString word = ReaderEnglish();
    struct Way {
        const char* name;
        std::function<void(FormBook*)> leave;
    };
    const std::vector<Way> ways = {
        {"Escape", [](FormBook* f) {
             // Each way of leaving moves the selection first, so there is a changed choice to
             // throw away.
             QTest::keyClick(f->lstUnits, Qt::Key_Down);
             QTest::keyClick(f->lstUnits, Qt::Key_Escape);
         }},
        {"close box", [](FormBook* f) {
             QTest::keyClick(f->lstUnits, Qt::Key_Down);
             f->close();
         }},
        {"取消", [](FormBook* f) {
             QTest::keyClick(f->lstUnits, Qt::Key_Down);
             QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
         }},
    };
    for (const Way& way : ways) {
        // Three ways from two entry points make six rounds in one window, so each round also shows
        // that the one before left nothing behind.
        for (int entry = 0; entry < 2; ++entry) {
            SCOPED_TRACE(std::string(way.name) + (entry ? " from the icon" : " from 选择词库"));
            // The record of shown dialogs grows over the rounds, and mid() from this count leaves
            // only what the current round opened.
            const int shown = modal.shown.size();
            WithChooser(
                [&] { QTest::mouseClick(entry ? static_cast<QWidget*>(Icon(0)) : Button("cmdBook"), Qt::LeftButton); },
                way.leave);
            EXPECT_EQ(modal.shown.mid(shown), QStringList{kFormBook});
            QFile f(content.path() + "/daradiraz.dae");
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before);
            EXPECT_EQ(ReaderEnglish(), word);
            EXPECT_EQ(db.CurrentUnit, 1);
        }
    }
    EXPECT_TRUE(PlainOrTemporary().isEmpty()) << PlainOrTemporary().join(", ").toStdString();
}

TEST_F(ChooserTest, AFailedWriteShowsTheReasonAndKeepsTheUnit) {
    // The hook is told the operation and the path, and throwing from it stands in for a full disk.
    // Other operations pass, so the failure comes at the write itself.
    SettingsWriter::SetFileOperationHook([](const char* op, const QString& path) {
        if (QByteArray(op) == "write")
            throw StoreError(QStringLiteral("Cannot write \"%1\": No space left on device").arg(path));
    });
    // The reader is moved off its starting word, since a wrong reload of the same unit would
    // otherwise show the same text and go unnoticed.
    QTest::keyClick(window->ReadWord1, Qt::Key_Right);
    const QString word = ReaderEnglish();
    WithChooser([&] { QTest::mouseClick(Button("cmdBook"), Qt::LeftButton); }, [](FormBook* f) {
        QTest::keyClick(f->lstUnits, Qt::Key_Down);
        QTest::keyClick(f->lstUnits, Qt::Key_Return);
    });
    // The lines below index the first prompt, so the test has to stop here if there is none.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_TRUE(prompter.asked[0].text.contains(QStringLiteral("无法保存所选的单元")));
    EXPECT_TRUE(prompter.asked[0].text.contains("No space left on device"));
    // A failed write must leave the earlier choice readable on disk.
    EXPECT_EQ(StoredUnit(), std::make_pair(1, 1));
    EXPECT_EQ(ReaderEnglish(), word);  // not reloaded
    EXPECT_TRUE(PlainOrTemporary().isEmpty()) << PlainOrTemporary().join(", ").toStdString();
}

TEST_F(ChooserTest, AnUnreadableWordDatabaseShowsTheReasonAndOpensNothing) {
    const QString path = content.path() + "/ljyword.dae";
    // The file is cut after the window has loaded its unit, so the reader still has its words and
    // the failure comes only when the chooser is asked for.
    QFile::resize(path, 10000);
    const QString word = ReaderEnglish();
    // No handler is registered, because the chooser must not open at all.
    QTest::mouseClick(Button("cmdBook"), Qt::LeftButton);
    EXPECT_TRUE(modal.shown.isEmpty());
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_TRUE(prompter.asked[0].text.contains(QStringLiteral("无法读取词库")));
    EXPECT_TRUE(prompter.asked[0].text.contains("ljyword")) << prompter.asked[0].text.toStdString();
    EXPECT_EQ(ReaderEnglish(), word);
    EXPECT_EQ(StoredUnit(), std::make_pair(1, 1));
    EXPECT_TRUE(PlainOrTemporary().isEmpty()) << PlainOrTemporary().join(", ").toStdString();
}

TEST_F(ChooserTest, TheHelpButtonAndIconShowTheProgramsHelp) {
    QStringList texts;
    // Each opening adds the text it shows, so the entries follow the order of the clicks.
    modal.handlers[kFormHelp] = [&](QDialog* d) {
        texts << d->findChild<QTextBrowser*>("txtHelp")->toPlainText();
    };
    QTest::mouseClick(Button("cmdHelp"), Qt::LeftButton);
    QTest::mouseClick(Icon(3), Qt::LeftButton);
    ASSERT_EQ(texts.size(), 2);
    // The button and the icon must lead to the same text, so the parts below are looked for in one
    // of them only.
    EXPECT_EQ(texts[0], texts[1]);
    for (const char* part : {"使用帮助", "选择词库", "单词听读", "单词列表", "快乐游戏", "单元测试",
                             "单词听写", "成绩汇报"})
        EXPECT_TRUE(texts[0].contains(QString::fromUtf8(part))) << part;

    // Removed while the window is open: the third opening must notice it, so a text kept from the
    // earlier ones would fail here.
    QFile::remove(content.path() + "/AppPics/studyhelp.txt");
    QTest::mouseClick(Icon(3), Qt::LeftButton);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[2], QStringLiteral("没有找到帮助文件。"));
    EXPECT_EQ(modal.shown, QStringList(3, kFormHelp));
}

TEST_F(ChooserTest, TheGameIconStartsAGameAsTheGameButtonDoes) {
    for (QWidget* start : {static_cast<QWidget*>(Icon(1)), static_cast<QWidget*>(Button("cmdGame"))}) {
        // Cleared in each round, so the comparison below sees only the dialog opened by this
        // click.
        modal.shown.clear();
        // Goes back to the reader, so the second round does not start with the game already on
        // screen.
        window->findChild<QPushButton*>("cmdReadWord")->click();
        QTest::mouseClick(start, Qt::LeftButton);
        EXPECT_TRUE(window->WordPPK1->isVisible());
        EXPECT_FALSE(window->ReadWord1->isVisible());
        EXPECT_EQ(modal.shown, QStringList{"ws::FormRRK"}) << start->objectName().toStdString();
    }
}

TEST_F(ChooserTest, OnlyTheIconButtonsShowTheHandPointer) {
    for (int i : {0, 1, 3}) EXPECT_EQ(Icon(i)->cursor().shape(), Qt::PointingHandCursor) << i;
    // A Qt widget without a cursor of its own takes its parent's, so this also fails if the hand
    // is set on the whole window instead of the icons.
    for (const char* name : {"cmdBook", "cmdHelp", "cmdReadWord", "cmdGame"})
        EXPECT_EQ(Button(name)->cursor().shape(), Qt::ArrowCursor) << name;
}

}  // namespace
}  // namespace ws::test
