// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit chooser's flow, for one pack or many: it reads what the packs hold, shows the
// chooser's dialog (FormBook) over its model (BookChooser), and stores the chosen unit. A
// unit of the open pack is stored in its settings database; a unit of another pack is stored
// in that pack, the pack is remembered as the one chosen last, and the program is asked to
// switch to it. A pack of the user's own may be renamed or removed from the dialog (after a
// confirmation); the dialog then opens again over the packs as they are. Every failure is
// told in a message box with its reason; the stored unit then stays as it was.

#include <QString>

#include <optional>

#include <cstdint>
#include <functional>

class QWidget;

namespace ws {

class BookChooser;
struct ChooserPack;
struct UnitPlace;

class ModuleDB2;
class PackCatalog;
struct Services;

class ChooserFlow {
public:
    // Over the open pack alone (`catalog` null), or over every pack of `catalog`; `openPack`:
    // the name of the pack open now, empty for the sample. `switchTo` is called with the
    // chosen pack's name (empty for the sample) once its unit is stored.
    ChooserFlow(ModuleDB2& db, const Services& services, const PackCatalog* catalog = nullptr,
                QString openPack = {}, std::function<void(const QString&)> switchTo = {});

    // True when a unit of the open pack was stored (the caller reloads the reader).
    bool ChooseAndStore(QWidget* parentWindow);

    // Called with the old and the new name once a pack is renamed, so its records follow it;
    // false when they could not.
    std::function<bool(const QString& from, const QString& to)> onPackRenamed;

private:
    void Tell(const QString& text, bool failure) const;
    bool StoreInOpenPack(int16_t book, int16_t unit);
    bool StoreInOtherPack(const QString& name, int16_t book, int16_t unit);
    // The questions, asked over the open chooser: the new name (none when cancelled or
    // unchanged), whether to remove; then the steps themselves once it has closed.
    std::optional<QString> AskNewName(const QString& name, QWidget* parent) const;
    bool ConfirmRemove(const QString& name, const ChooserPack& listed) const;
    bool RenamePack(const QString& name, const QString& newName);
    void RemovePack(const QString& name);
    // "打印…": the selected unit's sheets, from the open pack's store or the other pack's.
    void PrintUnit(const QString& name, const BookChooser& chooser, const UnitPlace& place, QWidget* parent);

    ModuleDB2& db_;
    const Services& services_;
    const PackCatalog* catalog_;
    QString open_;
    std::function<void(const QString&)> switchTo_;
};

}  // namespace ws
