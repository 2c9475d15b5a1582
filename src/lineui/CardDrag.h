#pragma once

#include "core/Line.h"

#include <QMimeData>
#include <QPointF>
#include <QSizeF>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quillane {

// Dragging a card off the line into other programs: a picture or file card carries its files
// as a URI list, a text or note card its plain text. A card with a file that is gone or that
// the app may not open does not leave; the user is told which of the two it was.
class CardDrag {
public:
    enum class Outcome { dropped, notAccepted, missingFile, blockedFile, nothingToCarry };

    struct Hooks {
        // The first of the files the app may not open.
        std::function<std::optional<QUrl>(const QList<QUrl>&)> firstBlocked;
        // Whether one file can be opened where it lies, for the drag's log.
        std::function<bool(const QUrl&)> canOpen;
        // Tells the user why the card did not leave; called after the current event.
        std::function<void(const QUrl&, Outcome)> explain;
    };

    // The card's area the drag leaves from, and the pointer in it.
    struct Place {
        QSizeF area;
        QPointF pointer;
    };

    static constexpr int secondEndDelayMs = 600;

    // True from the start of a card's drag until it ends; one flag for all cards.
    static bool isDragging();

    // The first file of the list that no longer exists.
    static std::optional<QUrl> firstMissing(const QList<QUrl>& urls);
    // What the drag carries; none for a card with nothing to carry.
    static std::unique_ptr<QMimeData> mimeData(const Tolped& card);
    // Why the card cannot leave, if it cannot: a gone file before a blocked one.
    static std::optional<std::pair<QUrl, Outcome>> refusal(const Tolped& card, const Hooks& hooks);

    // Runs the drag from `source` until it ends. A refused drag starts nothing; a card whose
    // file is gone comes down with the others that lost theirs.
    // Without a place, the source's whole area under the pointer.
    static Outcome begin(QWidget* source, Line& line, const Tolped& card, const Hooks& hooks,
                         std::optional<Place> place = std::nullopt);

    // What the drag offers, as the log's "Drag start" line names it: "text" for a card's
    // text, else the forms the first file is offered in.
    static QString offeredTypes(const QMimeData& data);

private:
    static Outcome refuse(Line& line, const QUrl& url, Outcome why, const Hooks& hooks);
    static void finish(Line& line, Qt::DropAction action);
};

} // namespace quillane
