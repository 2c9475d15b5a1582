#pragma once

#include "core/LineServices.h"

namespace quillane {

class Pasteboard;

// The line's way onto the real clipboard: copying a card back and pasting it into the
// window in front, each as one item carrying the own-write marker.
class CardPasteboard {
public:
    // Fills the line's clipboard hooks with the given pasteboard and PasteInto.
    static void install(LineServices& services, Pasteboard& pasteboard);

    static bool copy(Pasteboard& pasteboard, const Payload& payload,
                     const std::optional<RichText>& rich, bool withFormatting);
    // As copy, only onto a clipboard left empty by a program that quit and taken by nobody since.
    static bool copyIntoVacancy(Pasteboard& pasteboard, const Payload& payload,
                                const std::optional<RichText>& rich, bool withFormatting);
};

} // namespace quillane
