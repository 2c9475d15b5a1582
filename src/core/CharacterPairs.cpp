/*
 * Folds each pair of neighbouring units into one bit set, then tests a text's pairs against it;
 * two pairs sharing a bit can only turn a "no" into a "maybe".
 */
#include "core/CharacterPairs.h"

namespace quillane {

CharacterPairs::CharacterPairs(const QStringList& strings) {
    for (const QString& string : strings) {
        const char16_t* units = reinterpret_cast<const char16_t*>(string.utf16());
        for (qsizetype i = 1; i < string.size(); ++i)
            seen_.set(slot(units[i - 1], units[i]));
    }
}

bool CharacterPairs::mayHold(const QString& text) const {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 1; i < text.size(); ++i)
        if (!seen_.test(slot(units[i - 1], units[i])))
            return false;
    // A text shorter than two units has no pair to miss, so it always passes.
    return true;
}

} // namespace quillane
