/*
 * Each tint sets the bit of its choice, and walking the fixed list of choices then yields every
 * present one once, in that list's order, whatever the notes' order.
 */
#include "core/NoteTintFilter.h"

#include <bitset>

namespace quillane {

QList<NoteTintChoice> NoteTintFilter::available(const QList<std::optional<NoteTint>>& tints) {
    std::bitset<allNoteTintChoices.size()> present;
    for (const std::optional<NoteTint>& tint : tints)
        present.set(static_cast<size_t>(noteTintChoice(tint)));
    QList<NoteTintChoice> choices;
    for (NoteTintChoice choice : allNoteTintChoices) {
        if (present.test(static_cast<size_t>(choice)))
            choices.append(choice);
    }
    return choices;
}

} // namespace quillane
