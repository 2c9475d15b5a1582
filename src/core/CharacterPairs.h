#pragma once

#include <QString>
#include <QStringList>
#include <bitset>

namespace quillane {

// Which pairs of neighbouring characters (UTF-16 units) some strings hold, kept as a 4096-bit
// fingerprint. A string that holds a text holds each of the text's pairs, so a text with a
// pair missing from the fingerprint is in none of the strings: those need not be read.
class CharacterPairs {
public:
    CharacterPairs() = default;
    explicit CharacterPairs(const QStringList& strings);

    // False only when none of the strings can hold the text.
    bool mayHold(const QString& text) const;

private:
    static constexpr std::size_t slotCount = 4096;
    static std::size_t slot(char16_t first, char16_t second) {
        return (std::size_t(first) * 31 + second) % slotCount;
    }

    std::bitset<slotCount> seen_;
};

} // namespace quillane
