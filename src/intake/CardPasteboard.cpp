/*
 * Connects the line's clipboard hooks to a pasteboard and to PasteInto. Both copy functions have
 * PasteInto::item build what is written, so they differ only in the pasteboard call that takes it,
 * and they return that call's result.
 */
#include "intake/CardPasteboard.h"

#include "intake/PasteInto.h"
#include "platform/Pasteboard.h"

namespace quillane {

void CardPasteboard::install(LineServices& services, Pasteboard& pasteboard) {
    // The hook holds a reference, so the pasteboard must outlive the services object and any copy
    // of this hook. The paste hook needs no such care, as it asks for the shared PasteInto on each
    // call.
    services.copyToPasteboard = [&pasteboard](const Payload& payload,
                                              const std::optional<RichText>& rich,
                                              bool withFormatting) {
        return copy(pasteboard, payload, rich, withFormatting);
    };
    services.pasteIntoFront = [](const Payload& payload, const std::optional<RichText>& rich) {
        return PasteInto::shared().paste(payload, rich);
    };
}

bool CardPasteboard::copy(Pasteboard& pasteboard, const Payload& payload,
                          const std::optional<RichText>& rich, bool withFormatting) {
    return pasteboard.write(PasteInto::item(payload, rich, withFormatting));
}

bool CardPasteboard::copyIntoVacancy(Pasteboard& pasteboard, const Payload& payload,
                                     const std::optional<RichText>& rich, bool withFormatting) {
    return pasteboard.writeIntoVacancy(PasteInto::item(payload, rich, withFormatting));
}

} // namespace quillane
