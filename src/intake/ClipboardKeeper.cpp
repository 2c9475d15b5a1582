/*
 * Remembers which card matches the clipboard's content and puts it back when the clipboard's owner
 * goes away. The watcher's signals keep held_ current: a taken copy sets it, a passed-over one
 * clears it. ownerGone then tries the offer and reports the outcome through ownerLost, also when
 * there was nothing to offer.
 */
#include "intake/ClipboardKeeper.h"

#include "core/Line.h"
#include "core/QuillaneLog.h"
#include "intake/CardPasteboard.h"
#include "intake/ClipboardWatcher.h"
#include "intake/FormatCopy.h"
#include "platform/Pasteboard.h"

namespace quillane {

// The line and the pasteboard are kept as references and must outlive the keeper; the watcher is
// needed only for the connections.
ClipboardKeeper::ClipboardKeeper(Line& line, ClipboardWatcher& watcher, Pasteboard& pasteboard,
                                 QObject* parent)
    : QObject(parent), line_(line), pasteboard_(pasteboard) {
    connect(&watcher, &ClipboardWatcher::taken, this, &ClipboardKeeper::cardTaken);
    connect(&watcher, &ClipboardWatcher::passedOver, this, [this] { held_.reset(); });
    connect(&pasteboard_, &Pasteboard::ownerGone, this, &ClipboardKeeper::ownerGone);
}

ClipboardKeeper::~ClipboardKeeper() = default;

bool ClipboardKeeper::isListening() const { return pasteboard_.isWatching(); }

// Has to run once the line already contains the new card, since it reads the id from there. The
// first card that is not falling counts as the newest; with none, held_ is cleared.
void ClipboardKeeper::cardTaken() {
    const QList<Tolped>& cards = line_.items();
    const auto newest = std::find_if(cards.begin(), cards.end(), [](const Tolped& card) { return !card.falling; });
    if (newest == cards.end())
        held_.reset();
    else
        held_ = newest->id;
}

void ClipboardKeeper::ownerGone() {
    const bool offered = offerNewestAgain();
    if (offered)
        QuillaneLog::write(QStringLiteral("Clipboard owner gone: the newest card offered again"));
    emit ownerLost(offered);
}

bool ClipboardKeeper::offerNewestAgain() {
    if (!held_)
        return false;
    const QList<Tolped>& cards = line_.items();
    const auto newest = std::find_if(cards.begin(), cards.end(), [](const Tolped& card) { return !card.falling; });
    // Only while that card is still the newest: an older one would surprise a paste.
    if (newest == cards.end() || newest->id != *held_) {
        // Forgetting the card here means that a later loss does not bring it back, even if it
        // becomes the newest again. After an offer held_ stays set, so the same card can be
        // offered at the next loss.
        held_.reset();
        return false;
    }
    // A program may have copied in the moment since the owner quit: its copy stands.
    return CardPasteboard::copyIntoVacancy(pasteboard_, newest->payload, newest->rich,
                                           FormatCopy::isEnabled());
}

} // namespace quillane
