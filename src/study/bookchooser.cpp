// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/bookchooser.h"

#include "store/unitcatalog.h"

namespace ws {

// Holds the packs a chooser offers and turns places in them, which are list indexes, into stored
// book and unit numbers. The constructor searches the current pack for the stored numbers and
// leaves the current place empty when they are not listed. Choose takes only a place that IsValid
// accepts, and a request for a pack drops any choice made before it. The pack list does not change
// after construction, so an accepted place stays valid.
BookChooser::BookChooser(std::vector<ChooserPack> packs, int currentPack, int16_t currentBook,
                         int16_t currentUnit)
    : packs_(std::move(packs)) {
    if (currentPack < 0 || currentPack >= static_cast<int>(packs_.size())) return;
    const auto& books = packs_[static_cast<size_t>(currentPack)].Books;
    for (size_t b = 0; b < books.size(); ++b) {
        if (books[b].Book != currentBook) continue;
        for (size_t u = 0; u < books[b].Units.size(); ++u)
            if (books[b].Units[u].Unit == currentUnit)
                current_ = UnitPlace{currentPack, static_cast<int>(b), static_cast<int>(u)};
    }
}

void BookChooser::Request(PackRequest request, int pack) {
    // A bad index or a pack that is not manageable is ignored, and an earlier choice then
    // survives.
    if (pack < 0 || pack >= static_cast<int>(packs_.size()) ||
        !packs_[static_cast<size_t>(pack)].Manageable)
        return;
    chosen_.reset();
    requested_ = Requested{request, pack};
}

// Drops units without words, then books left without units, so the chooser offers nothing empty.
// Problem stays empty and Manageable false; the caller sets them if needed.
ChooserPack BookChooser::PackOf(const QString& name, const std::vector<BookUnits>& books) {
    ChooserPack pack{name, {}};
    for (const BookUnits& b : books) {
        ChooserBook book{b.Book, {}};
        for (const UnitWordCount& u : b.Units)
            if (u.Words > 0) book.Units.push_back({u.Unit, u.Sections});
        if (!book.Units.empty()) pack.Books.push_back(std::move(book));
    }
    return pack;
}

QString BookChooser::BookTitle(int16_t book) {
    return book == 0 ? QStringLiteral("预备册") : QStringLiteral("第 %1 册").arg(book);
}

QString BookChooser::UnitTitle(int16_t unit) { return QStringLiteral("第 %1 单元").arg(unit); }

bool BookChooser::IsValid(const UnitPlace& p) const {
    // Each index is checked before it is used to reach the next list.
    if (p.Pack < 0 || p.Pack >= static_cast<int>(packs_.size())) return false;
    const auto& books = packs_[static_cast<size_t>(p.Pack)].Books;
    if (p.Book < 0 || p.Book >= static_cast<int>(books.size())) return false;
    return p.Unit >= 0 && p.Unit < static_cast<int>(books[static_cast<size_t>(p.Book)].Units.size());
}

const ChooserPack& BookChooser::PackAt(const UnitPlace& p) const {
    // An index outside the list throws std::out_of_range, in BookAt and UnitAt too; IsValid tests
    // a place without throwing.
    return packs_.at(static_cast<size_t>(p.Pack));
}

const ChooserBook& BookChooser::BookAt(const UnitPlace& p) const {
    return PackAt(p).Books.at(static_cast<size_t>(p.Book));
}

const ChooserUnit& BookChooser::UnitAt(const UnitPlace& p) const {
    return BookAt(p).Units.at(static_cast<size_t>(p.Unit));
}

void BookChooser::Choose(const UnitPlace& place) {
    if (IsValid(place)) chosen_ = place;
}

// 0 is also the number of a real book, so only Chosen() tells whether anything was chosen.
int16_t BookChooser::ChosenBook() const { return chosen_ ? BookAt(*chosen_).Book : int16_t{0}; }

int16_t BookChooser::ChosenUnit() const { return chosen_ ? UnitAt(*chosen_).Unit : int16_t{0}; }

}  // namespace ws
