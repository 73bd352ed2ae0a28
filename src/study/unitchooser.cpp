// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/unitchooser.h"

#include "platform/services.h"
#include "store/appsettings.h"
#include "store/moduledb2.h"
#include "store/settingswriter.h"
#include "store/storeerror.h"
#include "store/unitcatalog.h"
#include "study/bookchooser.h"
#include "study/formbook.h"
#include "study/unitprintdialog.h"

#include <QPointer>

namespace ws {

namespace {
// Lets the user pick a unit and saves the pick. ChooseAndStore reads the books first, hands them
// to a BookChooser as its single pack, runs a modal form over it and, if something was chosen,
// passes book and unit to StoreUnit. The choice is kept in the BookChooser, not in the form, so it
// can still be read once the form is deleted. A StoreError while reading or writing ends in a
// message box and false.
const char16_t kTitle[] = u"蓝桔英语";
}

UnitChooser::UnitChooser(ModuleDB2& db, const Services& services)
    : db_(db), services_(services) {}

bool UnitChooser::ChooseAndStore(QWidget* parentWindow) {
    std::vector<BookUnits> books;
    try {
        books = UnitCatalog(db_).ReadBooks();
    } catch (const StoreError& e) {
        services_.prompter->Ask(
            QStringLiteral("无法读取词库，仍学习现在的单元。\n\n%1").arg(e.message()),
            QString::fromUtf16(kTitle), PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }
    BookChooser chooser({BookChooser::PackOf(QString(), books)}, 0, db_.CurrentBook,
                        db_.CurrentUnit);
    {
        QPointer<FormBook> form = new FormBook(chooser, parentWindow);
        // The callback holds `chooser` and `form` by reference. Both outlive it, because the form
        // is deleted at the end of this block, before either goes out of scope.
        form->SetPrint([&](const UnitPlace& place) {
            UnitPrintDialog::PrintUnit(db_, chooser.BookAt(place).Book, chooser.UnitAt(place).Unit, QString(),
                                       services_, form);
        });
        services_.modal->ShowModal(form);
        // Null when the parent window went away while the chooser was open.
        delete form.data();
    }
    if (!chooser.Chosen()) return false;
    return StoreUnit(db_, services_, chooser.ChosenBook(), chooser.ChosenUnit());
}

bool UnitChooser::StoreUnit(ModuleDB2& db, const Services& services, int16_t book,
                            int16_t unit) {
    try {
        SettingsWriter::Write(db.SettingsDatabasePath(), db.settings().DatabasePassword, book,
                              unit);
    } catch (const StoreError& e) {
        services.prompter->Ask(
            QStringLiteral("无法保存所选的单元，仍学习现在的单元。\n\n%1").arg(e.message()),
            QString::fromUtf16(kTitle), PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }
    return true;
}

}  // namespace ws
