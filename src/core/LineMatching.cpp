#include "core/LineMatching.h"

#include "core/Line.h"
#include "core/LineFilters.h"
#include "core/LinePaging.h"

namespace quillane {

LineMatching::LineMatching(Line& line) : line_(line) {}

bool LineMatching::passesNoteFilters(const Tolped& card) const {
    return LineFilters::keepsNote(card, line_.showingTints_, line_.showingRecordings_);
}

bool LineMatching::passesClipboardFilters(const Tolped& card, const QString& foldedQuery) const {
    if (line_.showingPinned_ && !card.pinned)
        return false;
    if (line_.showing_ != Line::Filter::all && !LineFilters::accepts(line_.showing_, card.payload))
        return false;
    if (line_.dateRange_ && !line_.dateRange_->contains(card.origin.at))
        return false;
    return foldedQuery.isEmpty() || searchStrings_.matches(card, foldedQuery);
}

bool LineMatching::filterHidesSomething() const {
    if (line_.deck_ == Line::Deck::notes || line_.showing_ == Line::Filter::all)
        return false;
    return matching().size() != liveCount();
}

bool LineMatching::narrows() const {
    if (line_.deck_ == Line::Deck::notes)
        return line_.showingRecordings_ || !line_.showingTints_.empty();
    return filterHidesSomething() || !line_.activeQuery().isEmpty() || line_.dateRange_ || line_.showingPinned_;
}

QList<NoteTintChoice> LineMatching::pillTints() const {
    QList<std::optional<NoteTint>> tints;
    for (const Tolped& card : line_.notes_) {
        if (card.falling)
            continue;
        const Payload::NoteCase* note = card.payload.asNote();
        tints.append(note ? note->note.tint : std::nullopt);
    }
    return LineFilters::pillDots(tints);
}

bool LineMatching::hasRecordings() const {
    return std::any_of(line_.notes_.begin(), line_.notes_.end(), [](const Tolped& card) {
        return !card.falling && LineFilters::hasRecording(card);
    });
}

void LineMatching::pruneNoteFilters() {
    std::set<NoteTintChoice> present;
    for (const Tolped& card : line_.notes_)
        if (!card.falling)
            present.insert(LineFilters::tintChoice(card));
    if (present.size() < 2 && !line_.showingTints_.empty())
        line_.setShowingTints({});
    if (!hasRecordings() && line_.showingRecordings_)
        line_.setShowingRecordings(false);
}

int LineMatching::liveCount() const {
    const QList<Tolped>& cards = line_.onLine();
    return int(std::count_if(cards.begin(), cards.end(),
                             [](const Tolped& card) { return !card.falling; }));
}

QList<Tolped> LineMatching::matching() const {
    QList<Tolped> cards;
    cards.reserve(line_.onLine().size());
    if (line_.deck_ == Line::Deck::notes) {
        for (const Tolped& card : line_.notes_)
            if (!card.falling && passesNoteFilters(card))
                cards.append(card);
        return cards;
    }
    const QString query = line_.activeQuery();
    const QString foldedQuery = query.isEmpty() ? QString() : Tolped::folded(query);
    for (const Tolped& card : line_.items_)
        if (!card.falling && passesClipboardFilters(card, foldedQuery))
            cards.append(card);
    // The folded strings are kept while a search goes on, for the cards still on the line.
    if (foldedQuery.isEmpty())
        searchStrings_.clear();
    else
        searchStrings_.keepOnly(line_.items_);
    return cards;
}

QList<Tolped> LineMatching::visibleItems(int fits) const {
    const QList<Tolped> cards = matching();
    const int start = LinePaging::pageStart(line_.panOffset_, int(cards.size()), fits);
    return cards.mid(start, std::max(fits, 1));
}

bool LineMatching::centre(const QUuid& id, int fits) {
    const QList<Tolped> cards = matching();
    const auto found = std::find_if(cards.begin(), cards.end(),
                                    [&](const Tolped& card) { return card.id == id; });
    if (found == cards.end())
        return false;
    const std::optional<int> offset = LinePaging::centredOffset(
        line_.panOffset_, int(found - cards.begin()), int(cards.size()), fits);
    if (!offset)
        return false;
    line_.setPanOffset(*offset);
    return true;
}

void LineMatching::pan(int by, int fits) {
    line_.panOffset_ = LinePaging::panned(line_.panOffset_, by, int(matching().size()), fits);
    emit line_.panOffsetChanged();
}

} // namespace quillane
