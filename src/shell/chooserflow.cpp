// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/chooserflow.h"

#include "packs/packcatalog.h"
#include "packs/packstore.h"
#include "platform/services.h"
#include "store/appsettings.h"
#include "store/moduledb2.h"
#include "store/settingswriter.h"
#include "store/storeerror.h"
#include "store/unitcatalog.h"
#include "study/bookchooser.h"
#include "study/formbook.h"
#include "study/unitprintdialog.h"

#include <QInputDialog>
#include <QPointer>

#include <vector>

namespace ws {

// Runs the choice of a unit as a loop: ChooseAndStore reads the packs, opens the dialog over a
// fresh model, and acts on what the model holds once the dialog is gone. A rename or removal
// changes the packs, so the loop then reads them again; a chosen unit or a cancel ends it. The
// dialog's callbacks only ask or print, while renaming, removing and storing wait until it has
// closed. A pack's position in the list of names is what ties its name to its entry in the model.
ChooserFlow::ChooserFlow(ModuleDB2& db, const Services& services, const PackCatalog* catalog,
                         QString openPack, std::function<void(const QString&)> switchTo)
    : db_(db),
      services_(services),
      catalog_(catalog),
      open_(std::move(openPack)),
      switchTo_(std::move(switchTo)) {}

void ChooserFlow::Tell(const QString& text, bool failure) const {
    services_.prompter->Ask(text, QStringLiteral("蓝桔英语"), PromptButtons::Ok,
                            failure ? PromptIcon::Critical : PromptIcon::Information);
}

bool ChooserFlow::StoreInOpenPack(int16_t book, int16_t unit) {
    try {
        SettingsWriter::Write(db_.SettingsDatabasePath(), db_.settings().DatabasePassword, book,
                              unit);
    } catch (const StoreError& e) {
        Tell(QStringLiteral("无法保存所选的单元，仍学习现在的单元。\n\n%1").arg(e.message()), true);
        return false;
    }
    return true;
}

bool ChooserFlow::StoreInOtherPack(const QString& name, int16_t book, int16_t unit) {
    QStringList notices;
    try {
        const bool stored = catalog_->StoreUnit(name, book, unit, &notices);
        for (const QString& notice : notices) Tell(notice, false);
        // A unit without words comes back as false, not as an exception; thrown here, it is caught
        // just below and told in the same message as a pack that fails to open.
        if (!stored)
            throw StoreError(QStringLiteral("%1 %2 没有单词。")
                                 .arg(BookChooser::BookTitle(book), BookChooser::UnitTitle(unit)));
    } catch (const StoreError& e) {
        Tell(QStringLiteral("无法打开词库“%1”，仍学习现在的单元。\n\n%2")
                 .arg(PackCatalog::TitleOf(name), e.message()),
             true);
        return false;
    }
    return true;
}

void ChooserFlow::PrintUnit(const QString& name, const BookChooser& chooser, const UnitPlace& place,
                            QWidget* parent) {
    // `place` holds positions in the model's lists; the store is asked by the book and unit
    // numbers found at them.
    const int16_t book = chooser.BookAt(place).Book, unit = chooser.UnitAt(place).Unit;
    std::vector<SheetWord> words;
    bool read = false;
    // The open pack is read through the database already held, so it is not opened a second time.
    if (name == open_) {
        read = UnitPrintDialog::ReadUnit(db_, book, unit, services_, &words);
    } else {
        // Another pack is held only while its words are read, not while the sheets are made.
        QStringList notices;
        try {
            PackStore pack(catalog_->FolderOf(name, &notices), PackStore::Hold::Locked);
            read = UnitPrintDialog::ReadUnit(pack.db, book, unit, services_, &words);
        } catch (const StoreError& e) {
            Tell(QStringLiteral("无法打开词库“%1”。\n\n%2").arg(PackCatalog::TitleOf(name), e.message()), true);
        }
        for (const QString& notice : notices) Tell(notice, false);
    }
    // `read` is still false when the other pack could not be opened, so no empty sheets are shown
    // after the message.
    if (read) UnitPrintDialog::Show(std::move(words), book, unit, PackCatalog::TitleOf(name), services_, parent);
}

bool ChooserFlow::ChooseAndStore(QWidget* parentWindow) {
    // The pack and the unit in it to select when the chooser comes back.
    QString reselect;
    UnitPlace reselectAt;
    // Alone, the open pack is listed without a title, as the only one there is.
    for (;;) {
        const bool many = catalog_ && catalog_->Offered();
        const QStringList names = many ? catalog_->Names() : QStringList{open_};
        // Runs parallel to `names`: each name adds exactly one entry, a failed one too, so an
        // index from the dialog or the model can be used in `names` directly. Skipping a pack here
        // would shift the ones after it onto wrong names.
        std::vector<ChooserPack> listed;
        int openIndex = -1;
        for (const QString& name : names) {
            const QString title = many ? PackCatalog::TitleOf(name) : QString();
            if (name == open_) {
                // Taken before the entry is added, so it is the index the entry will get: with two
                // packs listed ahead of it, 2.
                openIndex = static_cast<int>(listed.size());
                try {
                    listed.push_back(BookChooser::PackOf(title, UnitCatalog(db_).ReadBooks()));
                } catch (const StoreError& e) {
                    Tell(QStringLiteral("无法读取词库，仍学习现在的单元。\n\n%1").arg(e.message()),
                         true);
                    // Without the open pack there is nothing to go on with, so the flow ends;
                    // another pack that fails is only listed with its reason.
                    return false;
                }
                continue;
            }
            QStringList notices;
            try {
                listed.push_back(BookChooser::PackOf(title, catalog_->ReadBooks(name, &notices)));
            } catch (const StoreError& e) {
                listed.push_back(ChooserPack{title, {}, e.message()});
            }
            // The open pack is in use and the sample is the program's: neither is the user's
            // to rename or remove here.
            listed.back().Manageable = catalog_->IsOwn(name);
            for (const QString& notice : notices) Tell(notice, false);
        }
        // `listed` is moved away here; later code reads the packs from the model.
        BookChooser chooser(std::move(listed), openIndex, db_.CurrentBook, db_.CurrentUnit);
        // Lives outside the dialog's block because the name is asked for while the dialog is open
        // but used only after it has closed.
        std::optional<QString> newName;
        {
            // The dialog is a child of the parent window, which may delete it while it is shown;
            // the QPointer then turns null instead of dangling. The callbacks capture `names`,
            // `chooser` and `form` by reference, so the dialog has to be gone before this turn of
            // the loop ends.
            QPointer<FormBook> form = new FormBook(chooser, parentWindow);
            form->SetPrint([&](const UnitPlace& place) {
                PrintUnit(names[place.Pack], chooser, place, form);
            });
            // The questions come over the chooser, which stays as it is when one is declined.
            form->SetConfirm([&](PackRequest request, int pack) {
                const QString& name = names[pack];
                // Keeps the typed name for RenamePack below; the dialog itself learns only whether
                // there is one.
                if (request == PackRequest::Rename) return (newName = AskNewName(name, form)).has_value();
                return ConfirmRemove(name, chooser.Packs()[static_cast<size_t>(pack)]);
            });
            // The packs were read again, so the position is looked up anew: a pack renamed from
            // place 1 to place 3 is selected at 3, with the book and unit positions it had before.
            if (!reselect.isEmpty() && names.contains(reselect))
                form->SelectUnit({static_cast<int>(names.indexOf(reselect)), reselectAt.Book, reselectAt.Unit});
            reselect.clear();
            services_.modal->ShowModal(form);
            // Has to be read before the dialog is deleted; with no unit selected, a default place
            // is kept.
            if (form) reselectAt = form->SelectedUnit().value_or(UnitPlace{});
            // Null when the parent window went away while the chooser was open.
            delete form.data();
        }
        if (const auto request = chooser.Request()) {
            const QString name = names[request->pack];
            if (request->request == PackRequest::Rename) {
                // The renamed pack's unit is selected again when the chooser comes back.
                reselect = newName && RenamePack(name, *newName) ? *newName : name;
            } else {
                RemovePack(name);
            }
            continue;  // the chooser again, over the packs as they are now
        }
        // Neither a request nor a choice: the dialog was cancelled, and nothing is stored.
        if (!chooser.Chosen()) return false;
        const QString chosen = names[chooser.Chosen()->Pack];
        if (chosen != open_) {
            if (StoreInOtherPack(chosen, chooser.ChosenBook(), chooser.ChosenUnit()) && switchTo_)
                switchTo_(chosen);
            // False even when the unit was stored: the caller reloads the reader only for the open
            // pack, and `switchTo_` has already been told of the other one.
            return false;
        }
        return StoreInOpenPack(chooser.ChosenBook(), chooser.ChosenUnit());
    }
}

std::optional<QString> ChooserFlow::AskNewName(const QString& name, QWidget* parent) const {
    QPointer<QInputDialog> ask = new QInputDialog(parent);
    ask->setObjectName("PackName");
    ask->setWindowTitle(QStringLiteral("词库改名"));
    ask->setLabelText(QStringLiteral("词库“%1”的新名字：").arg(name));
    ask->setTextValue(name);
    ask->setOkButtonText(QStringLiteral("改名"));
    ask->setCancelButtonText(QStringLiteral("取消"));
    services_.modal->ShowModal(ask);
    // `ask` is null when its parent went away during the question, which counts as a cancel.
    const bool accepted = ask && ask->result() == QDialog::Accepted;
    const QString newName = accepted ? ask->textValue() : QString();
    delete ask.data();
    if (!accepted || newName == name) return std::nullopt;
    return newName;
}

bool ChooserFlow::RenamePack(const QString& name, const QString& newName) {
    try {
        catalog_->Rename(name, newName);
    } catch (const StoreError& e) {
        Tell(QStringLiteral("无法为词库“%1”改名。\n\n%2").arg(name, e.message()), true);
        return false;
    }
    if (onPackRenamed && !onPackRenamed(name, newName))
        Tell(QStringLiteral("词库已改名为“%2”，但它的成绩记录没能跟着改名，还记在“%1”下。")
                 .arg(name, newName),
             true);
    // The pack itself has its new name even if its records stayed behind, so this is still a
    // success, and the chooser selects the pack by that name.
    return true;
}

bool ChooserFlow::ConfirmRemove(const QString& name, const ChooserPack& listed) const {
    int units = 0, words = 0;
    for (const ChooserBook& book : listed.Books)
        for (const ChooserUnit& unit : book.Units) {
            ++units;
            // A unit's words are the sum over its sections: two units with sections 10 and 12, and
            // 8, are told as 2 units and 30 words.
            for (int n : unit.Sections) words += n;
        }
    // What goes, counted, so a parent sees it is a whole pack and not one unit.
    const QString what = listed.Books.empty()
                             ? QStringLiteral("它的全部文件都会删除。")
                             : QStringLiteral("它的 %1 个单元、%2 个单词和它们的图片、声音都会删除。")
                                   .arg(units)
                                   .arg(words);
    // Any answer but Yes keeps the pack.
    return services_.prompter->Ask(QStringLiteral("删除词库“%1”吗？\n\n%2这不能撤销。").arg(name, what),
                                   QStringLiteral("蓝桔英语"), PromptButtons::YesNoKeep,
                                   PromptIcon::Question) == PromptAnswer::Yes;
}

void ChooserFlow::RemovePack(const QString& name) {
    try {
        catalog_->Remove(name);
    } catch (const StoreError& e) {
        Tell(QStringLiteral("无法删除词库“%1”。\n\n%2").arg(name, e.message()), true);
    }
}

}  // namespace ws
