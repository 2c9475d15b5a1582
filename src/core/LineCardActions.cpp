/*
 * Carries out what is asked of one card, which callers name by its id. Copying, pasting, saving
 * text and discarding look the id up among the cards on show, while reveal, markup and saving a
 * file search the history list. The work itself goes through the callbacks of line_.services();
 * one that is unset is skipped or counts as a refusal. Paste, reveal and markup fall back on
 * copy() when they cannot do their own job. The only state kept here is the id of the card last
 * copied, which a timer clears.
 */
#include "core/LineCardActions.h"

#include "core/CallIfSet.h"
#include "core/DesktopCopy.h"
#include "core/Line.h"
#include "core/Localization.h"
#include "core/PayloadCard.h"
#include "core/QuillaneLog.h"
#include "platform/ActiveWindow.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "platform/SystemLog.h"

#include <QMimeDatabase>
#include <QTimer>
#include <algorithm>

namespace quillane {

namespace {

// The pointer leads into the given list, so it holds only while that list lives unchanged.
const Tolped* cardIn(const QList<Tolped>& cards, const QUuid& id) {
    const auto found = std::find_if(cards.cbegin(), cards.cend(), [&](const Tolped& card) { return card.id == id; });
    return found == cards.cend() ? nullptr : &*found;
}

} // namespace

LineCardActions::LineCardActions(Line& line) : line_(line) {}

void LineCardActions::copy(const QUuid& id, std::optional<bool> formatted) {
    const Tolped* card = shownCard(id);
    if (!card)
        return;
    // The caller's choice wins; the stored setting decides only when none was passed.
    const bool withFormatting =
        formatted.value_or(Defaults::shared().boolValue(Line::copyWithFormattingKey));
    if (line_.services().copyToPasteboard
        && !line_.services().copyToPasteboard(card->payload, card->rich, withFormatting))
        qCWarning(lineLog, "Could not put the card on the clipboard");
    markCopied(id);
}

std::optional<QString> LineCardActions::qrText(const QUuid& id) const {
    const Tolped* card = shownCard(id);
    // The list of codes may be unset or set but empty; both must be ruled out before first(),
    // which needs an element.
    if (!card || !card->qrcodes || card->qrcodes->isEmpty())
        return std::nullopt;
    return card->qrcodes->first();
}

void LineCardActions::copyQRCode(const QUuid& id) {
    const std::optional<QString> code = qrText(id);
    if (!code)
        return;
    // The code goes out as plain text with no rich form, so the formatting setting is not asked.
    callIfSet(line_.services().copyToPasteboard, Payload::text(*code), std::nullopt, false);
    markCopied(id);
}

// Marks the card and sets a timer to take the mark away. With the 1.2 s mark, copying A at 0 s and
// B at 0.5 s makes A's timer find B at 1.2 s and leave it; B's own timer clears it at 1.7 s. The
// timer is tied to line_, so it does not fire once the Line is gone, but it uses this, which must
// live as long as line_.
void LineCardActions::markCopied(const QUuid& id) {
    copiedID_ = id;
    emit line_.copiedIDChanged();
    QTimer::singleShot(Line::copiedMarkDuration, &line_, [this, id] {
        // A later copy of another card keeps its own mark.
        if (copiedID_ != id)
            return;
        copiedID_.reset();
        emit line_.copiedIDChanged();
    });
}

const Tolped* LineCardActions::shownCard(const QUuid& id) const { return cardIn(line_.onLine(), id); }

const Tolped* LineCardActions::historyCard(const QUuid& id) const { return cardIn(line_.items(), id); }

// Gives true only when the paste was reported as sent. Otherwise the card is copied, so that the
// user can paste it by hand, and the answer is false. The kind of card is read before the callback
// runs, and the card pointer is not used after it.
bool LineCardActions::paste(const QUuid& id) {
    const Tolped* card = shownCard(id);
    if (!card)
        return false;
    const bool isNote = card->payload.asNote() != nullptr;
    const bool sent = line_.services().pasteIntoFront && line_.services().pasteIntoFront(card->payload, card->rich);
    const std::optional<ActiveWindow::Front>& front = ActiveWindow::shared().front();
    // No front app and a front app without a name are both logged as "none".
    const QString frontName = front && !front->name.isEmpty() ? front->name : QStringLiteral("none");
    QuillaneLog::write(QStringLiteral("Paste %1: sent=%2, front app: %3")
                           .arg(isNote ? QStringLiteral("note") : QStringLiteral("card"),
                                sent ? QStringLiteral("true") : QStringLiteral("false"),
                                frontName));
    if (sent)
        return true;
    copy(id);
    return false;
}

void LineCardActions::reveal(const QUuid& id) {
    const Tolped* card = historyCard(id);
    if (!card)
        return;
    // A card without a file is copied instead. That copy looks among the cards on show, so a card
    // found only in the history is left alone.
    if (const std::optional<QUrl> url = card->url())
        callIfSet(line_.services().revealInFileManager, *url);
    else
        copy(id);
}

void LineCardActions::markup(const QUuid& id) {
    const Tolped* card = historyCard(id);
    const std::optional<QUrl> url = card ? card->url() : std::nullopt;
    // A missing card, a card without a file and a file of another kind all end here. The url is
    // tested first because canMarkUp() needs a value.
    if (!url || !canMarkUp(*url)) {
        copy(id);
        return;
    }
    // After the test above, a file that is not an image can only be a PDF.
    if (PayloadCard::isImageFile(*url))
        callIfSet(line_.services().openInEditor, *url);
    else
        callIfSet(line_.services().openInViewer, *url);
}

bool LineCardActions::canMarkUp(const QUrl& url) {
    // MatchExtension goes by the name alone, so the file is not read. inherits() also accepts
    // types derived from PDF.
    return PayloadCard::isImageFile(url)
           || QMimeDatabase().mimeTypeForFile(url.path(), QMimeDatabase::MatchExtension)
                  .inherits(QStringLiteral("application/pdf"));
}

void LineCardActions::saveToDesktop(const QUuid& id) {
    const Tolped* card = historyCard(id);
    const std::optional<QUrl> url = card ? card->url() : std::nullopt;
    if (!url)
        return;
    const QString desktop = AppPaths::desktopFolder();
    QString error;
    // Success is silent; a failure is logged, beeped and shown with the reason that copyFile left
    // in error.
    if (!DesktopCopy::copyFile(url->toLocalFile(), desktop, &error)) {
        qCWarning(lineLog, "Could not save to Desktop: %s", qUtf8Printable(error));
        callIfSet(line_.services().beep);
        tellDesktopFailed(QStringLiteral("The file could not be saved to the Desktop"), desktop, error);
    }
}

void LineCardActions::tellDesktopFailed(const QString& message, const QString& desktop,
                                        const QString& error) {
    // Only the message is translated; the folder and the reason follow as they are, each on its
    // own line.
    callIfSet(line_.services().alert, Localization::string(message), desktop + QLatin1Char('\n') + error);
}

void LineCardActions::saveTextToDesktop(const QUuid& id) {
    const Tolped* card = shownCard(id);
    if (!card)
        return;
    const Payload::Text* text = card->payload.asText();
    const Payload::NoteCase* note = card->payload.asNote();
    // A card that holds neither text nor a note gets a beep, unlike an unknown id, which ends
    // silently. Past this test note is set whenever text is null, which the choice below relies
    // on.
    if (!text && !note) {
        callIfSet(line_.services().beep);
        return;
    }
    const QString desktop = AppPaths::desktopFolder();
    QString error;
    if (!DesktopCopy::writeText(text ? text->text : note->note.text, desktop, &error)) {
        qCWarning(lineLog, "Could not save the snippet to the Desktop: %s", qUtf8Printable(error));
        callIfSet(line_.services().beep);
        tellDesktopFailed(QStringLiteral("The text could not be saved to the Desktop"), desktop, error);
    }
}

// Takes a card down by the way that fits its kind: a note is removed, an inbox card trashed, any
// other dropped. The pinned test comes first so that it covers all three. An unquiet call on a
// pinned card goes through the question, and a yes comes back here with quietly set, which skips
// the question.
void LineCardActions::discard(const QUuid& id, bool quietly) {
    const Tolped* card = shownCard(id);
    if (!card)
        return;
    if (!quietly && card->pinned) {
        confirmPinnedDiscard(*card);
        return;
    }
    if (card->payload.asNote()) {
        line_.removeNote(id, quietly);
        return;
    }
    if (line_.isInInbox(id))
        line_.trash(id, quietly);
    else
        line_.drop(id, quietly);
}

void LineCardActions::confirmPinnedDiscard(const Tolped& card) {
    // The question is modal: timers run meanwhile and may take the card off the list.
    const QUuid id = card.id;
    const LineServices::Question question{
        Localization::string(QStringLiteral("Delete this pinned card?")),
        pinnedDiscardText(card),
        Localization::string(QStringLiteral("Delete")),
        Localization::string(QStringLiteral("Keep them")),
    };
    // An unset callback counts as a no, and the pinned card stays. The second discard() looks the
    // id up afresh, so a card that went while the question was open is simply not found.
    if (line_.services().confirm && line_.services().confirm(question))
        discard(id, true);
}

QString LineCardActions::pinnedDiscardText(const Tolped& card) const {
    const std::optional<QUrl> url = card.url();
    // The path is cleaned as LineHistory does it before the same folder test, so both judge the
    // same form of path.
    if (url && line_.services().picturesContain && line_.services().picturesContain(LineHistory::cleanPath(*url)))
        return Localization::string(QStringLiteral(
            "The card is pinned — you asked to keep it. Its copy in the app's folder goes to the Trash with it."));
    if (card.payload.asNote())
        return Localization::string(QStringLiteral(
            "The note is pinned — you asked to keep it. A note taken down is gone for good."));
    return Localization::string(QStringLiteral(
        "The card is pinned — you asked to keep it. The original file is not touched."));
}

} // namespace quillane
