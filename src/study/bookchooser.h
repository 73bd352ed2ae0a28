// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the unit chooser ("选择词库") shows and what was chosen in it, without widgets: a
// list of packs, each with its books and their units, the unit stored now, and the choice.
// Today there is one pack, the content folder's own.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ws {

struct BookUnits;

struct ChooserUnit {
    int16_t Unit = 0;
    std::array<int, 3> Sections{};  // words in sections 1 to 3
};

struct ChooserBook {
    int16_t Book = 0;
    std::vector<ChooserUnit> Units;
};

struct ChooserPack {
    QString Name;  // empty for the content folder's own pack
    std::vector<ChooserBook> Books;
    QString Problem;          // why it cannot be opened, whole; empty when it can
    bool Manageable = false;  // a user's own pack that may be renamed and removed here
};

// What the user asked to do with a pack instead of choosing a unit.
enum class PackRequest { Rename, Remove };

// A unit's place in the lists: indexes of pack, book and unit.
struct UnitPlace {
    int Pack = 0, Book = 0, Unit = 0;
    bool operator==(const UnitPlace&) const = default;
};

class BookChooser {
public:
    // `currentPack` with `currentBook`/`currentUnit` (book and unit numbers) name the unit
    // stored now; it need not be listed.
    BookChooser(std::vector<ChooserPack> packs, int currentPack, int16_t currentBook,
                int16_t currentUnit);

    static ChooserPack PackOf(const QString& name, const std::vector<BookUnits>& books);

    static QString BookTitle(int16_t book);  // "预备册" for book 0, else "第 N 册"
    static QString UnitTitle(int16_t unit);  // "第 N 单元"

    const std::vector<ChooserPack>& Packs() const { return packs_; }
    const ChooserPack& PackAt(const UnitPlace& p) const;
    const ChooserBook& BookAt(const UnitPlace& p) const;
    const ChooserUnit& UnitAt(const UnitPlace& p) const;
    bool IsValid(const UnitPlace& p) const;

    // The stored unit's place, when it is listed.
    std::optional<UnitPlace> Current() const { return current_; }

    void Choose(const UnitPlace& place);
    // A request for the pack at index `pack` (only a manageable one); it ends the choosing.
    void Request(PackRequest request, int pack);
    struct Requested {
        PackRequest request;
        int pack;
    };
    std::optional<Requested> Request() const { return requested_; }
    std::optional<UnitPlace> Chosen() const { return chosen_; }
    int16_t ChosenBook() const;
    int16_t ChosenUnit() const;

private:
    std::vector<ChooserPack> packs_;
    std::optional<UnitPlace> current_;
    std::optional<UnitPlace> chosen_;
    std::optional<Requested> requested_;
};

}  // namespace ws
