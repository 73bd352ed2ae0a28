// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/packchooser.h"

#include "platform/services.h"
#include "shell/packstore.h"
#include "shell/startpack.h"
#include "store/moduledb2.h"
#include "store/settingswriter.h"
#include "store/storeerror.h"
#include "store/unitcatalog.h"
#include "study/bookchooser.h"
#include "study/formbook.h"
#include "study/unitprintdialog.h"
#include "study/unitchooser.h"

#include <QPointer>

#include <vector>

namespace ws {

namespace {

// Offers the books and units of the sample pack and of the user's own packs in one window and
// stores the choice. The open pack is read through the database already in use; each other pack is
// opened only for as long as it is read, printed from or written to. A unit of the open pack is
// stored in place. For one of another pack, the unit is written there first, the pack is
// remembered as last chosen, and the caller's switch function is then called.
const char16_t kTitle[] = u"蓝桔英语";

QString Title(const QString& name) {
    return name.isEmpty() ? QString::fromUtf8(StartPack::kSampleName) : name;
}

}  // namespace

PackChooser::PackChooser(PackLocations packs, QString installedPack, QString openPack,
                         ModuleDB2& db, const Services& services,
                         std::function<void(const QString&)> switchTo)
    : packs_(std::move(packs)),
      installed_(std::move(installedPack)),
      open_(std::move(openPack)),
      db_(db),
      services_(services),
      switchTo_(std::move(switchTo)) {}

bool PackChooser::Offered() const { return !packs_.PackNames().isEmpty(); }

ChooserPack PackChooser::ReadPack(const QString& title, const QString& folder) {
    // The store is a local, so the pack is closed again as soon as its books have been read.
    PackStore pack(folder, PackStore::Hold::Locked);
    return BookChooser::PackOf(title, UnitCatalog(pack.db).ReadBooks());
}

QString PackChooser::FolderOf(const QString& name) const {
    // An empty name stands for the sample pack throughout this class; only the user's own packs
    // have a path by name.
    if (!name.isEmpty()) return packs_.PackPath(name);
    // The sample's folder as at start-up: its per-user copy is made or refreshed here, and
    // a copy kept aside is told about as at start-up.
    const StartPack sample = StartPack::Sample(installed_, packs_);
    for (const QString& notice : sample.notices)
        services_.prompter->Ask(notice, QString::fromUtf16(kTitle), PromptButtons::Ok,
                                PromptIcon::Information);
    return sample.folder;
}

bool PackChooser::StoreInOtherPack(const QString& name, int16_t book, int16_t unit) {
    try {
        {
            // The inner block closes the pack before it is recorded as last chosen and before the
            // caller switches to it.
            PackStore pack(FolderOf(name), PackStore::Hold::Locked);
            // The unit is loaded first to make sure it has words. If it has none, the throw leads
            // to the same message as a pack that cannot be opened, and nothing has been written.
            if (!pack.db.LoadUnitWords(book, unit))
                throw StoreError(QStringLiteral("%1 %2 没有单词。")
                                     .arg(BookChooser::BookTitle(book), BookChooser::UnitTitle(unit)));
            SettingsWriter::Write(pack.db.SettingsDatabasePath(), pack.settings.DatabasePassword,
                                  book, unit);
        }
        // Reached only when the unit has been written, so a failure leaves the earlier choice in
        // force.
        packs_.SetLastChosen(name);
    } catch (const StoreError& e) {
        services_.prompter->Ask(
            QStringLiteral("无法打开词库“%1”，仍学习现在的单元。\n\n%2").arg(Title(name), e.message()),
            QString::fromUtf16(kTitle), PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }
    return true;
}

bool PackChooser::ChooseAndStore(QWidget* parentWindow) {
    // names and listed run in parallel: each pass adds exactly one entry or leaves the function,
    // so a pack index from the chooser also serves for names. With packs A and B the names are "",
    // A and B, and openIndex is 1 when A is open.
    QStringList names = packs_.PackNames();
    names.prepend(QString());  // the sample pack
    std::vector<ChooserPack> listed;
    int openIndex = -1;
    for (const QString& name : names) {
        if (name == open_) {
            openIndex = static_cast<int>(listed.size());
            try {
                listed.push_back(BookChooser::PackOf(Title(name), UnitCatalog(db_).ReadBooks()));
            } catch (const StoreError& e) {
                services_.prompter->Ask(
                    QStringLiteral("无法读取词库，仍学习现在的单元。\n\n%1").arg(e.message()),
                    QString::fromUtf16(kTitle), PromptButtons::Ok, PromptIcon::Critical);
                // If the open pack itself cannot be read, the whole choice is given up; another
                // pack's failure only costs that pack its units.
                return false;
            }
            continue;
        }
        try {
            listed.push_back(ReadPack(Title(name), FolderOf(name)));
        } catch (const StoreError& e) {
            // Listed without units, with the first line of the store's reason.
            listed.push_back(ChooserPack{
                QStringLiteral("%1（%2）").arg(Title(name), e.message().section('\n', 0, 0)), {}});
        }
    }
    BookChooser chooser(std::move(listed), openIndex, db_.CurrentBook, db_.CurrentUnit);
    {
        QPointer<FormBook> form = new FormBook(chooser, parentWindow);
        // The handler refers to names, chooser and form by reference, which is enough because it
        // is used while the modal call below is running.
        form->SetPrint([&](const UnitPlace& place) {
            const QString name = names[place.Pack];
            const int16_t book = chooser.BookAt(place).Book, unit = chooser.UnitAt(place).Unit;
            if (name == open_) {
                UnitPrintDialog::PrintUnit(db_, book, unit, Title(name), services_, form);
                return;
            }
            try {
                // Held only while the print dialog is up, then closed again.
                PackStore pack(FolderOf(name), PackStore::Hold::Locked);
                UnitPrintDialog::PrintUnit(pack.db, book, unit, Title(name), services_, form);
            } catch (const StoreError& e) {
                services_.prompter->Ask(QStringLiteral("无法打开词库“%1”。\n\n%2").arg(Title(name), e.message()),
                                        QString::fromUtf16(kTitle), PromptButtons::Ok, PromptIcon::Critical);
            }
        });
        services_.modal->ShowModal(form);
        // The form is null here if its parent was destroyed while it was open, and deleting null
        // does nothing.
        delete form.data();
    }
    if (!chooser.Chosen()) return false;
    const QString chosen = names[chooser.Chosen()->Pack];
    if (chosen != open_) {
        if (StoreInOtherPack(chosen, chooser.ChosenBook(), chooser.ChosenUnit()) && switchTo_)
            switchTo_(chosen);
        // False even when the switch succeeded: true is kept for a unit stored in the open pack,
        // which the caller answers by reloading its reader.
        return false;
    }
    return UnitChooser::StoreUnit(db_, services_, chooser.ChosenBook(), chooser.ChosenUnit());
}

}  // namespace ws
