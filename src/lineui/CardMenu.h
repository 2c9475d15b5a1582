#pragma once

#include "core/Line.h"

#include <QMenu>
#include <functional>
#include <memory>
#include <optional>

namespace quillane {

// The context menu of one card, built anew at every right click for the kind of card under
// the pointer.
class CardMenu {
public:
    // What the menu reaches outside the line; an empty hook leaves its item out.
    struct Hooks {
        std::function<void(const QUuid&)> preview;
        std::function<void(const Tolped&)> editNote;
        // The first of the card's files the app may not open.
        std::function<std::optional<QUrl>(const QList<QUrl>&)> firstBlocked;
        std::function<void()> openFileAccess;
    };

    static std::unique_ptr<QMenu> build(Line& line, const Tolped& card, const Hooks& hooks);

    // A picture card's file, a file card's files; none for text and notes.
    static QList<QUrl> urlList(const Tolped& card);
    // A picture or a PDF.
    static bool canMarkUp(const QUrl& url);
    // The link "Open in Browser" would open for a text card.
    static std::optional<QUrl> browserLink(const Tolped& card);

private:
    static void addCopyGroup(QMenu& menu, Line& line, const Tolped& card, const Hooks& hooks);
    static void addQRGroup(QMenu& menu, Line& line, const Tolped& card);
    static void addFileItems(QMenu& menu, Line& line, const Tolped& card);
    static void addItem(QMenu& menu, const QString& english, std::function<void()> handler);
};

} // namespace quillane
