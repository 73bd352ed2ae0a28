// SPDX-License-Identifier: GPL-3.0-or-later
// The chooser with the user's own packs, through widget events: every pack at the top
// level, the sample first; a unit of another pack is stored in that pack and the program
// asked to switch; a pack that cannot be opened leaves everything as it was.
#include "shell/formmain.h"
#include "packs/packcatalog.h"
#include "packs/startpack.h"
#include "shell/chooserflow.h"

#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/contentlock.h"
#include "files/foldercopy.h"
#include "packs/packlocations.h"
#include "programrig.h"
#include "storerig.h"
#include "study/formbook.h"
#include "study/unitprintdialog.h"
#include "tempcontent.h"

#include <QDirIterator>
#include <QInputDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ws::test {
namespace {

std::pair<int, int> StoredUnit(const QString& root) {
    const AppFolder folder(root);
    return StoredBookUnit(folder, AppSettings::Load(folder));
}

QStringList PlainFiles(const QString& root) {
    QStringList plain;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = QDir(root).relativeFilePath(it.next());
        if (f.endsWith(".mdb") || f.endsWith(".tmp") || (f.startsWith("voice/") && f.endsWith(".wav")) ||
            (f.startsWith("Pics/") && f.endsWith(".jpg") && f != "Pics/ljy.jpg"))
            plain << f;
    }
    return plain;
}

class PackChooserTest : public ::testing::Test, protected ProgramRig {
protected:
    PackChooserTest() {
        QDir().mkpath(packs.PacksRoot());
        FolderCopy::Copy(mine.path(), packs.PackPath("班级"));
        chooser = std::make_unique<ChooserFlow>(db, services, &catalog, QString(),
                                                [this](const QString& n) { switchedTo = n; });
        FormMainDeps deps = Deps();
        deps.packs = chooser.get();
        window = std::make_unique<FormMain>(deps);
        window->Form_Initialize();
        window->show();
    }
    ~PackChooserTest() override { window.reset(); }
    void Choose(const std::function<void(FormBook*)>& use) {
        modal.handlers["ws::FormBook"] = [&](QDialog* d) { use(static_cast<FormBook*>(d)); };
        QTest::mouseClick(window->findChild<QPushButton*>("cmdBook"), Qt::LeftButton);
    }
    // Clicks the unit `unit` of book `book` under the top-level item `pack`.
    static void Select(FormBook* f, int pack, const QString& book, const QString& unit) {
        QTreeWidgetItem* p = f->lstUnits->topLevelItem(pack);
        for (int b = 0; b < p->childCount(); ++b)
            for (int u = 0; u < p->child(b)->childCount(); ++u) {
                QTreeWidgetItem* item = p->child(b)->child(u);
                if (p->child(b)->text(0) != book || item->text(0) != unit) continue;
                f->lstUnits->scrollToItem(item);
                QTest::mouseClick(f->lstUnits->viewport(), Qt::LeftButton, {}, f->lstUnits->visualItemRect(item).center());
                return;
            }
        ADD_FAILURE() << "no such unit";
    }
    // Double-clicks the unit `unit` of book `book` under the top-level item `pack`.
    static void DoubleClick(FormBook* f, int pack, const QString& book, const QString& unit) {
        QTreeWidgetItem* p = f->lstUnits->topLevelItem(pack);
        for (int b = 0; b < p->childCount(); ++b) {
            if (p->child(b)->text(0) != book) continue;
            for (int u = 0; u < p->child(b)->childCount(); ++u) {
                QTreeWidgetItem* item = p->child(b)->child(u);
                if (item->text(0) != unit) continue;
                f->lstUnits->scrollToItem(item);
                const QPoint at = f->lstUnits->visualItemRect(item).center();
                QTest::mouseClick(f->lstUnits->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(f->lstUnits->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        ADD_FAILURE() << "no such unit";
    }

    TempContent mine;
    QTemporaryDir home;
    PackLocations packs{home.path() + "/wordstudy"};
    PackCatalog catalog{packs, content.path()};
    std::unique_ptr<ChooserFlow> chooser;
    std::unique_ptr<FormMain> window;
    std::optional<QString> switchedTo;
};

TEST_F(PackChooserTest, ListsThePacksAndAUnitOfAnotherPackSwitchesToIt) {
    Choose([&](FormBook* f) {
        QTreeWidget* list = f->lstUnits;
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("示例词库"));
        EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("班级"));
        for (int p = 0; p < 2; ++p) {
            ASSERT_EQ(list->topLevelItem(p)->childCount(), 2);
            EXPECT_EQ(list->topLevelItem(p)->child(0)->text(0), QStringLiteral("预备册"));
            EXPECT_EQ(list->topLevelItem(p)->child(1)->childCount(), 4);
        }
        // The open pack's stored unit is the one selected.
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->parent()->parent(), list->topLevelItem(0));
        DoubleClick(f, 1, QStringLiteral("预备册"), QStringLiteral("第 2 单元"));
    });
    EXPECT_EQ(switchedTo, QStringLiteral("班级"));
    EXPECT_EQ(packs.LastChosen(), QStringLiteral("班级"));
    EXPECT_EQ(StoredUnit(packs.PackPath("班级")), std::make_pair(0, 2));
    EXPECT_EQ(StoredUnit(content.path()), std::make_pair(1, 1));
    EXPECT_TRUE(PlainFiles(packs.PackPath("班级")).isEmpty());
    EXPECT_NO_THROW(ContentLock{packs.PackPath("班级")});  // not held by the chooser
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(PackChooserTest, APackThatCannotBeOpenedLeavesTheProgramOnItsPack) {
    // Another copy of the program takes the pack while the chooser is open.
    std::optional<ContentLock> other;
    Choose([&](FormBook* f) {
        other.emplace(packs.PackPath("班级"));
        DoubleClick(f, 1, QStringLiteral("第 1 册"), QStringLiteral("第 3 单元"));
    });
    EXPECT_FALSE(switchedTo);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_TRUE(prompter.asked[0].text.contains(QStringLiteral("已经在运行")))
        << prompter.asked[0].text.toStdString();
    EXPECT_TRUE(packs.LastChosen().isEmpty());
    EXPECT_EQ(StoredUnit(packs.PackPath("班级")), std::make_pair(1, 1));

    // Held when the chooser opens: listed by name with the reason, without units.
    Choose([&](FormBook* f) {
        ASSERT_EQ(f->lstUnits->topLevelItemCount(), 2);
        EXPECT_TRUE(f->lstUnits->topLevelItem(1)->text(0).startsWith(QStringLiteral("班级（")));
        EXPECT_EQ(f->lstUnits->topLevelItem(1)->childCount(), 0);
        QTest::keyClick(f->lstUnits, Qt::Key_Escape);
    });
    EXPECT_FALSE(switchedTo);
}

// "打印…" prints the selected unit of the open pack or of another, which is held only while
// its words are read (not while the print window is open); the chooser stays open and
// nothing is chosen.
TEST_F(PackChooserTest, PrintsTheSelectedUnitOfAnyPack) {
    struct Printed {
        QString title;
        size_t words;
    };
    std::vector<Printed> printed;
    modal.handlers["ws::UnitPrintDialog"] = [&](QDialog* d) {
        auto* dialog = static_cast<UnitPrintDialog*>(d);
        printed.push_back({dialog->title(), dialog->words().size()});
        EXPECT_NO_THROW(ContentLock{packs.PackPath("班级")});  // held only while its words were read
    };
    Choose([&](FormBook* f) {
        Select(f, 1, QStringLiteral("第 1 册"), QStringLiteral("第 2 单元"));
        QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
        Select(f, 0, QStringLiteral("预备册"), QStringLiteral("第 1 单元"));
        QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        QTest::keyClick(f->lstUnits, Qt::Key_Escape);
    });
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].title, QStringLiteral("班级 · 第 1 册 第 2 单元"));
    EXPECT_EQ(printed[1].title, QStringLiteral("示例词库 · 预备册 第 1 单元"));
    EXPECT_GT(printed[0].words, 10u);
    EXPECT_GT(printed[1].words, 10u);
    EXPECT_FALSE(switchedTo);
    EXPECT_EQ(StoredUnit(content.path()), std::make_pair(1, 1));
    EXPECT_TRUE(PlainFiles(packs.PackPath("班级")).isEmpty());
    EXPECT_NO_THROW(ContentLock{packs.PackPath("班级")});
    EXPECT_TRUE(prompter.asked.empty());
}

// A pack that cannot be opened is readable whole: its reason in the tooltip and under the list.
TEST_F(PackChooserTest, ADamagedPacksReasonIsShownWhole) {
    const ContentLock other(packs.PackPath("班级"));
    Choose([&](FormBook* f) {
        QTreeWidgetItem* damaged = f->lstUnits->topLevelItem(1);
        ASSERT_NE(f->lblStatus, nullptr);
        for (const QString& shown : {damaged->toolTip(0), f->lblStatus->text()}) {
            EXPECT_TRUE(shown.contains(QStringLiteral("已经在运行"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains("The program is already running")) << shown.toStdString();
        }
        EXPECT_TRUE(f->lblStatus->isVisible());
        QTest::keyClick(f->lstUnits, Qt::Key_Escape);
    });
}

struct ManageCase {
    const char* name;
    bool rename;                   // else remove
    PromptAnswer confirm;          // the answer to the removal's question
    QString newName;               // for a rename
    QStringList packsAfter;
    QString chosenAfter;           // the pack chosen last afterwards
};

class PackManaging : public PackChooserTest, public ::testing::WithParamInterface<ManageCase> {};

// An own pack is renamed or removed from the chooser, which then opens again over the packs as
// they are (a declined question leaves it open as it was); the sample pack, which is open,
// cannot be.
TEST_P(PackManaging, AnOwnPackIsRenamedOrRemovedAndTheChooserOpensAgain) {
    const ManageCase& c = GetParam();
    packs.SetLastChosen("班级");
    prompter.answers.push_back(c.confirm);
    modal.handlers["QInputDialog"] = [&](QDialog* d) {
        static_cast<QInputDialog*>(d)->setTextValue(c.newName);
        d->accept();
    };
    QStringList renamed;
    chooser->onPackRenamed = [&](const QString& from, const QString& to) {
        renamed << from << to;
        return true;
    };
    int shown = 0;
    QStringList listedAgain;
    Choose([&](FormBook* f) {
        if (shown++ == 0) {
            ASSERT_NE(f->cmdRename, nullptr);
            // A unit of the sample pack: neither button acts on it.
            f->lstUnits->setCurrentItem(f->lstUnits->topLevelItem(0)->child(0)->child(0));
            EXPECT_FALSE(f->cmdRename->isEnabled());
            EXPECT_FALSE(f->cmdRemove->isEnabled());
            f->lstUnits->setCurrentItem(f->lstUnits->topLevelItem(1)->child(0)->child(0));
            ASSERT_TRUE(f->cmdRemove->isEnabled());
            QTreeWidgetItem* selected = f->lstUnits->currentItem();
            // The question comes over the chooser, which is still up when it is answered.
            prompter.onAsk = [&] { EXPECT_TRUE(f->isVisible()) << "the chooser went away"; };
            QTest::mouseClick(c.rename ? f->cmdRename : f->cmdRemove, Qt::LeftButton);
            prompter.onAsk = {};
            if (c.confirm == PromptAnswer::No) {
                // Declined: the chooser stays as it was, its selection too.
                EXPECT_TRUE(f->isVisible());
                EXPECT_EQ(f->lstUnits->currentItem(), selected);
                for (int p = 0; p < f->lstUnits->topLevelItemCount(); ++p)
                    listedAgain << f->lstUnits->topLevelItem(p)->text(0);
                QTest::keyClick(f->lstUnits, Qt::Key_Escape);
            }
            return;
        }
        // After a rename the chooser comes back on the unit it was on, under the new name.
        if (c.rename) {
            ASSERT_GE(f->lstUnits->topLevelItemCount(), 2);
            EXPECT_EQ(f->lstUnits->topLevelItem(1)->text(0), c.newName);
            EXPECT_EQ(f->lstUnits->currentItem(), f->lstUnits->topLevelItem(1)->child(0)->child(0));
        }
        for (int p = 0; p < f->lstUnits->topLevelItemCount(); ++p)
            listedAgain << f->lstUnits->topLevelItem(p)->text(0);
        QTest::keyClick(f->lstUnits, Qt::Key_Escape);
    });
    EXPECT_EQ(shown, c.confirm == PromptAnswer::No ? 1 : 2);
    EXPECT_EQ(packs.PackNames(), c.packsAfter);
    EXPECT_EQ(packs.LastChosen(), c.chosenAfter);
    EXPECT_FALSE(switchedTo);
    // With no pack of the user's left, the sample's books stand at the top, as they always did.
    const QStringList expected =
        c.packsAfter.isEmpty() ? QStringList{QStringLiteral("预备册"), QStringLiteral("第 1 册")}
                               : QStringList{QStringLiteral("示例词库")} + c.packsAfter;
    EXPECT_EQ(listedAgain, expected);
    EXPECT_TRUE(QDir(packs.PacksRoot()).entryList(QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot)
                    .filter(QRegularExpression("^\\.")).isEmpty());
    // Its records are told to follow a renamed pack, and only then.
    const QStringList told = c.rename ? QStringList{QStringLiteral("班级"), c.newName} : QStringList{};
    EXPECT_EQ(renamed, told);
    // The removal asks with 否 as the default and names the pack and what it holds.
    if (!c.rename) {
        ASSERT_FALSE(prompter.asked.empty());
        const auto& asked = prompter.asked.front();
        EXPECT_EQ(asked.buttons, PromptButtons::YesNoKeep);
        EXPECT_TRUE(asked.text.contains(QStringLiteral("“班级”"))) << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains(QRegularExpression(QStringLiteral("\\d+ 个单元、\\d+ 个单词"))))
            << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains(QStringLiteral("这不能撤销"))) << asked.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PackManaging,
    ::testing::Values(
        ManageCase{"renamed", true, PromptAnswer::Yes, QStringLiteral("三年级一班"),
                   {QStringLiteral("三年级一班")}, QStringLiteral("三年级一班")},
        ManageCase{"removal_confirmed", false, PromptAnswer::Yes, {}, {}, {}},
        ManageCase{"removal_declined", false, PromptAnswer::No, {}, {QStringLiteral("班级")},
                   QStringLiteral("班级")}),
    [](const auto& info) { return std::string(info.param.name); });

// A name that cannot be a pack's is refused with the rule, and the pack keeps its name.
TEST_F(PackChooserTest, ARenameToANameThatCannotBeOneChangesNothing) {
    modal.handlers["QInputDialog"] = [&](QDialog* d) {
        static_cast<QInputDialog*>(d)->setTextValue("a/b");
        d->accept();
    };
    int shown = 0;
    Choose([&](FormBook* f) {
        if (shown++ > 0) return QTest::keyClick(f->lstUnits, Qt::Key_Escape);
        f->lstUnits->setCurrentItem(f->lstUnits->topLevelItem(1)->child(0)->child(0));
        QTest::mouseClick(f->cmdRename, Qt::LeftButton);
    });
    EXPECT_EQ(packs.PackNames(), QStringList{QStringLiteral("班级")});
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_TRUE(prompter.asked[0].text.contains("one folder name")) << prompter.asked[0].text.toStdString();
    EXPECT_EQ(prompter.asked[0].icon, PromptIcon::Critical);
}

}  // namespace
}  // namespace ws::test
