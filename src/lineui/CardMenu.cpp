/*
 * Builds a card's context menu and answers what the card's files and link are. build() decides
 * from the payload kind, the pin state and the hooks which items appear, and hands the copy, QR
 * and file items to helpers that append in call order. The item handlers run later, after build()
 * has returned, so they hold the card's ID or a copy instead of the reference. They do hold the
 * line by reference, so it must outlive the menu.
 */
#include "lineui/CardMenu.h"

#include "core/CallIfSet.h"
#include "core/Line.h"
#include "core/Localization.h"
#include "core/PayloadCard.h"
#include "lineui/ClosureMenuItem.h"
#include "lineui/LinkOpener.h"
#include "platform/Defaults.h"

namespace quillane {

void CardMenu::addItem(QMenu& menu, const QString& english, std::function<void()> handler) {
    menu.addAction(new ClosureMenuItem(Localization::string(english), QKeySequence(), std::move(handler), &menu));
}

// The drag uses this list as well, and an empty one tells it to carry text instead.
QList<QUrl> CardMenu::urlList(const Tolped& card) {
    if (const Payload::Image* image = card.payload.asImage())
        return {image->url};
    if (const Payload::File* file = card.payload.asFile())
        return file->urls;
    return {};
}

bool CardMenu::canMarkUp(const QUrl& url) {
    return Line::canMarkUp(url);
}

std::optional<QUrl> CardMenu::browserLink(const Tolped& card) {
    const Payload::Text* text = card.payload.asText();
    if (!text || !PayloadCard::isLink(card.payload))
        return std::nullopt;
    // Trimmed because spaces or a line break around the address would spoil the parsing.
    const QUrl url(text->text.trimmed());
    // A bare "example.com" parses as a path without a scheme and gets no browser item.
    if (url.scheme().isEmpty() || !LinkOpener::isSafe(url))
        return std::nullopt;
    return url;
}

std::unique_ptr<QMenu> CardMenu::build(Line& line, const Tolped& card, const Hooks& hooks) {
    auto menu = std::make_unique<QMenu>();
    const QUuid id = card.id;
    const bool isNote = card.payload.asNote() != nullptr;
    const bool isText = card.payload.asText() != nullptr;
    if (!isNote && hooks.preview)
        addItem(*menu, QStringLiteral("Preview"), [preview = hooks.preview, id] { preview(id); });
    addCopyGroup(*menu, line, card, hooks);
    if (!isNote) {
        // The label shows the state at the time of building, while the handler flips the state
        // found at the click.
        addItem(*menu, line.isPinned(id) ? QStringLiteral("Unpin") : QStringLiteral("Pin"), [&line, id] {
            line.setPinned(id, !line.isPinned(id));
        });
    }
    addItem(*menu, QStringLiteral("Paste into Frontmost App"), [&line, id] { line.paste(id); });
    // A note passes this test only to be kept from the file items; browserLink() gives a link for
    // text alone.
    if (isText || isNote) {
        if (const std::optional<QUrl> link = browserLink(card))
            addItem(*menu, QStringLiteral("Open in Browser"), [url = *link] { LinkOpener::open(url); });
    } else {
        addFileItems(*menu, line, card);
    }
    const QList<QUrl> urls = urlList(card);
    // One blocked file is enough, and the item appears once however many are blocked.
    if (hooks.firstBlocked && hooks.firstBlocked(urls))
        addItem(*menu, QStringLiteral("File Access…"), [open = hooks.openFileAccess] {
            callIfSet(open);
        });
    const bool inInbox = line.isInInbox(id);
    // A picture or file card gets this item only while it is in the inbox. For a text or note card
    // the inbox answer, taken now, picks which of the two save calls runs.
    if (isText || isNote || inInbox) {
        addItem(*menu, QStringLiteral("Save to Desktop"), [&line, id, inInbox] {
            if (inInbox)
                line.saveToDesktop(id);
            else
                line.saveTextToDesktop(id);
        });
    }
    // A pinned card has no delete item; it must be unpinned first and the menu opened again.
    if (line.isPinned(id))
        return menu;
    menu->addSeparator();
    addItem(*menu, card.isFile() ? QStringLiteral("Remove Card") : QStringLiteral("Delete"),
            [&line, id] { line.discard(id, false); });
    return menu;
}

void CardMenu::addCopyGroup(QMenu& menu, Line& line, const Tolped& card, const Hooks& hooks) {
    const QUuid id = card.id;
    if (card.payload.asNote()) {
        addItem(menu, QStringLiteral("Copy"), [&line, id] { line.copy(id); });
        // The hook takes the whole card, so the handler keeps a copy made when the menu was built.
        if (hooks.editNote)
            addItem(menu, QStringLiteral("Edit"), [edit = hooks.editNote, card] { edit(card); });
        return;
    }
    if (card.payload.asText()) {
        // A plain click copies with formatting exactly when the setting is on; the menu offers
        // the other choice.
        if (Defaults::shared().boolValue(Line::copyWithFormattingKey, false))
            addItem(menu, QStringLiteral("Copy plain text"), [&line, id] { line.copy(id, false); });
        else
            addItem(menu, QStringLiteral("Copy formatted"), [&line, id] { line.copy(id, true); });
        return;
    }
    addItem(menu, QStringLiteral("Copy"), [&line, id] { line.copy(id); });
    addQRGroup(menu, line, card);
}

void CardMenu::addQRGroup(QMenu& menu, Line& line, const Tolped& card) {
    const QUuid id = card.id;
    // Without a code the group adds nothing, not even its separators.
    const std::optional<QString> code = line.qrText(id);
    if (!code)
        return;
    menu.addSeparator();
    addItem(menu, QStringLiteral("Copy QR code contents"), [&line, id] { line.copyQRCode(id); });
    // Only a code that holds a link gets this item; the link found now is the one opened later.
    if (const std::optional<QUrl> link = LinkOpener::linkInCode(*code))
        addItem(menu, QStringLiteral("Open Link"), [url = *link] { LinkOpener::open(url); });
    menu.addSeparator();
}

void CardMenu::addFileItems(QMenu& menu, Line& line, const Tolped& card) {
    const QUuid id = card.id;
    // Needs a single URL from the card as well as a kind that can be marked up.
    if (const std::optional<QUrl> url = card.url(); url && canMarkUp(*url))
        addItem(menu, QStringLiteral("Markup"), [&line, id] { line.markup(id); });
    addItem(menu, QStringLiteral("Show in File Manager"), [&line, id] { line.reveal(id); });
}

} // namespace quillane
