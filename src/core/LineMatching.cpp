/*
 * Filters the showing deck's cards, counts them and cuts out the page at the paging offset. One
 * walk, forEachMatch, serves the list, the count, the page and the centring, so their indexes
 * agree and falling cards are left out of each. Filters and query are read afresh from the line on
 * every walk, and the matches themselves are not cached. The note filters are pruned separately,
 * when the notes they rely on have gone.
 */
#include "core/LineMatching.h"

#include "core/Line.h"
#include "core/LineFilters.h"
#include "core/LinePaging.h"

namespace quillane {

LineMatching::LineMatching(Line& line) : line_(line) {}

bool LineMatching::passesNoteFilters(const Tolped& card) const {
    return LineFilters::keepsNote(card, line_.showingTints(), line_.showingRecordings());
}

bool LineMatching::passesClipboardFilters(const Tolped& card, const QString& foldedQuery) const {
    if (line_.showingPinned() && !card.pinned)
        return false;
    if (line_.showing() != Line::Filter::all && !LineFilters::accepts(line_.showing(), card.payload))
        return false;
    if (line_.dateRange() && !line_.dateRange()->contains(card.origin.at))
        return false;
    return foldedQuery.isEmpty() || searchStrings_.matches(card, foldedQuery);
}

// The count of matches also takes in the pinned, date and search conditions, so once a kind filter
// is on, a card hidden by one of those makes this true as well.
bool LineMatching::filterHidesSomething() const {
    if (line_.deck() == Line::Deck::notes || line_.showing() == Line::Filter::all)
        return false;
    return matchingCount() != liveCount();
}

bool LineMatching::narrows() const {
    if (line_.deck() == Line::Deck::notes)
        return line_.showingRecordings() || !line_.showingTints().empty();
    return filterHidesSomething() || !line_.activeQuery().isEmpty() || line_.dateRange() || line_.showingPinned();
}

// One entry goes in for each live note, repeats included; a card without a tint gives nullopt.
QList<NoteTintChoice> LineMatching::pillTints() const {
    QList<std::optional<NoteTint>> tints;
    for (const Tolped& card : line_.notes()) {
        if (card.falling)
            continue;
        const Payload::NoteCase* note = card.payload.asNote();
        tints.append(note ? note->note.tint : std::nullopt);
    }
    return LineFilters::pillDots(tints);
}

bool LineMatching::hasRecordings() const {
    return std::any_of(line_.notes().begin(), line_.notes().end(), [](const Tolped& card) {
        return !card.falling && LineFilters::hasRecording(card);
    });
}

void LineMatching::pruneNoteFilters() {
    std::set<NoteTintChoice> present;
    for (const Tolped& card : line_.notes())
        if (!card.falling)
            present.insert(LineFilters::tintChoice(card));
    // A tint filter needs at least two different choices among the live notes: three notes of one
    // tint make a set of one, and the filter is cleared.
    if (present.size() < 2 && !line_.showingTints().empty())
        line_.setShowingTints({});
    if (!hasRecordings() && line_.showingRecordings())
        line_.setShowingRecordings(false);
}

int LineMatching::liveCount() const {
    const QList<Tolped>& cards = line_.onLine();
    return int(std::count_if(cards.begin(), cards.end(),
                             [](const Tolped& card) { return !card.falling; }));
}

// Calls `visit` with each card that passes, in deck order, without copying any.
template <typename Visit>
void LineMatching::forEachMatch(Visit visit) const {
    // The notes deck takes no search, so this branch returns without touching the folded strings.
    if (line_.deck() == Line::Deck::notes) {
        for (const Tolped& card : line_.notes())
            if (!card.falling && passesNoteFilters(card))
                visit(card);
        return;
    }
    const QString query = line_.activeQuery();
    // Folded once for the whole walk instead of once per card.
    const QString foldedQuery = query.isEmpty() ? QString() : Tolped::folded(query);
    for (const Tolped& card : line_.items())
        if (!card.falling && passesClipboardFilters(card, foldedQuery))
            visit(card);
    // The folded strings are kept while a search goes on, for the cards still on the line.
    if (foldedQuery.isEmpty())
        searchStrings_.clear();
    else
        searchStrings_.keepOnly(line_.items());
}

QList<Tolped> LineMatching::matching() const {
    QList<Tolped> cards;
    cards.reserve(line_.onLine().size());
    forEachMatch([&](const Tolped& card) { cards.append(card); });
    return cards;
}

int LineMatching::matchingCount() const {
    int count = 0;
    forEachMatch([&](const Tolped&) { ++count; });
    return count;
}

// Only the page is copied: the line asks for it on every change, and a deck may hold a
// thousand cards.
QList<Tolped> LineMatching::visibleItems(int fits) const {
    // The deck is walked twice, because the start of the page depends on the full count. With 10
    // matches, an offset of 9 and room for 4, start is 6 and end is 10, so the last page is still
    // full.
    const int start = LinePaging::pageStart(panOffset_, matchingCount(), fits);
    const int end = start + std::max(fits, 1);
    QList<Tolped> page;
    int index = 0;
    forEachMatch([&](const Tolped& card) {
        if (index >= start && index < end)
            page.append(card);
        ++index;
    });
    return page;
}

// False has two meanings here: the card is not among the matches, or it is on the page already.
bool LineMatching::centre(const QUuid& id, int fits) {
    int count = 0;
    std::optional<int> position;
    forEachMatch([&](const Tolped& card) {
        if (!position && card.id == id)
            position = count;
        // The walk goes on after the card is found, since centring needs the total as well as the
        // position.
        ++count;
    });
    if (!position)
        return false;
    const std::optional<int> offset = LinePaging::centredOffset(panOffset_, *position, count, fits);
    if (!offset)
        return false;
    setPanOffset(*offset);
    return true;
}

// Signals on every call, even at either end of the deck where the offset stays the same.
void LineMatching::pan(int by, int fits) {
    panOffset_ = LinePaging::panned(panOffset_, by, matchingCount(), fits);
    emit line_.panOffsetChanged();
}

void LineMatching::setPanOffset(int offset) {
    if (panOffset_ == offset)
        return;
    panOffset_ = offset;
    emit line_.panOffsetChanged();
}

} // namespace quillane
