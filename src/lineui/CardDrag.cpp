/*
 * Runs a card's drag from the first check to the clean-up after the drop. begin() first asks for a
 * refusal, then builds the data and the ghost picture, marks the card as dragged and blocks in
 * QDrag's own loop while a CardDragWatch writes the log. Both the static flag and the line's
 * dragging ID are set just before that loop and cleared in finish(), so nothing may return between
 * the two.
 */
#include "lineui/CardDrag.h"

#include "core/QuillaneLog.h"
#include "lineui/CardDragImage.h"
#include "lineui/CardDragWatch.h"
#include "lineui/CardMenu.h"

#include <QCursor>
#include <QDrag>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quillane {

namespace {

bool dragging = false;

// Cuts the fraction off instead of rounding: 119.6 is logged as 119.
QString whole(double value) { return QString::number(int(value)); }

} // namespace

bool CardDrag::isDragging() { return dragging; }

std::optional<QUrl> CardDrag::firstMissing(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (!QFileInfo::exists(url.toLocalFile()))
            return url;
    }
    return std::nullopt;
}

// Files are looked at first, so a card with URLs never carries text. A card with neither files,
// text nor a note gives null, which begin() turns into nothingToCarry.
std::unique_ptr<QMimeData> CardDrag::mimeData(const Tolped& card) {
    const QList<QUrl> urls = CardMenu::urlList(card);
    auto data = std::make_unique<QMimeData>();
    if (!urls.isEmpty()) {
        data->setUrls(urls);
        return data;
    }
    if (const Payload::Text* text = card.payload.asText()) {
        data->setText(text->text);
        return data;
    }
    if (const Payload::NoteCase* note = card.payload.asNote()) {
        data->setText(note->note.text);
        return data;
    }
    return nullptr;
}

// Existence is tested first, so a file that is both gone and blocked counts as missing. Without
// the firstBlocked hook no file counts as blocked.
std::optional<std::pair<QUrl, CardDrag::Outcome>> CardDrag::refusal(const Tolped& card, const Hooks& hooks) {
    const QList<QUrl> urls = CardMenu::urlList(card);
    if (const std::optional<QUrl> gone = firstMissing(urls))
        return std::pair{*gone, Outcome::missingFile};
    if (hooks.firstBlocked) {
        if (const std::optional<QUrl> blocked = hooks.firstBlocked(urls))
            return std::pair{*blocked, Outcome::blockedFile};
    }
    return std::nullopt;
}

// Only a missing file prunes the line; a blocked one leaves the cards as they are.
CardDrag::Outcome CardDrag::refuse(Line& line, const QUrl& url, Outcome why, const Hooks& hooks) {
    if (why == Outcome::missingFile) {
        QuillaneLog::write(QStringLiteral("Drag refused: file gone at ") + url.toLocalFile());
        line.prune();
    } else {
        QuillaneLog::write(QStringLiteral("Drag blocked: no access to ") + url.toLocalFile());
    }
    if (hooks.explain) {
        // The hook and the URL are captured by value because this runs after refuse() has
        // returned. With the line as context, the call is dropped if the line is destroyed first.
        QTimer::singleShot(0, &line, [explain = hooks.explain, url, why] { explain(url, why); });
    }
    return why;
}

CardDrag::Outcome CardDrag::begin(QWidget* source, Line& line, const Tolped& card, const Hooks& hooks,
                                  std::optional<Place> place) {
    if (const auto refused = refusal(card, hooks))
        return refuse(line, refused->first, refused->second, hooks);
    std::unique_ptr<QMimeData> data = mimeData(card);
    if (!data) {
        QuillaneLog::write(QStringLiteral("Drag abandoned: nothing to carry (%1 files)")
                               .arg(CardMenu::urlList(card).size()));
        return Outcome::nothingToCarry;
    }
    const QList<QUrl> files = CardMenu::urlList(card);
    QuillaneLog::write(QStringLiteral("Drag start: %1 item(s), types %2")
                           .arg(files.isEmpty() ? 1 : files.size())
                           .arg(offeredTypes(*data)));
    const double scale = source->devicePixelRatioF();
    const QImage ghost = CardDragImage::ghost(card, scale);
    // Divided by the image's own ratio, as a thumbnail need not have the screen's: 240x128 pixels
    // at ratio 2 are 120x64 points.
    const QSizeF ghostPoints = QSizeF(ghost.size()) / ghost.devicePixelRatio();
    const QPoint began = QCursor::pos();
    if (!place)
        place = Place{QSizeF(source->size()), QPointF(source->mapFromGlobal(began))};
    const QRectF frame = CardDragImage::frameFor(ghostPoints, place->area);
    QuillaneLog::write(QStringLiteral("Drag ghost: %1x%2 in %3x%4")
                           .arg(whole(ghostPoints.width()), whole(ghostPoints.height()),
                                whole(frame.width()), whole(frame.height())));
    QPixmap shown = QPixmap::fromImage(ghost.scaled((frame.size() * scale).toSize(), Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation));
    shown.setDevicePixelRatio(scale);
    auto* drag = new QDrag(source);
    // Taken before release() empties the pointer; the drag then owns the data and the watch still
    // reads it.
    const QMimeData& offered = *data;
    drag->setMimeData(data.release());
    drag->setPixmap(shown);
    // The ghost stays where it lies on the card, under the pointer as it was pressed.
    drag->setHotSpot((place->pointer - frame.topLeft()).toPoint());
    QuillaneLog::write(QStringLiteral("Drag formation: pile, began at %1,%2").arg(began.x()).arg(began.y()));
    dragging = true;
    line.setDraggingID(card.id);
    // Lives on the stack, so its timer ticks during exec() and ends when begin() returns.
    CardDragWatch watch(offered, files, hooks.canOpen, began);
    const Qt::DropAction action = drag->exec(Qt::CopyAction, Qt::CopyAction);
    // Runs for a drop nobody accepted too, otherwise the card would stay marked as dragged.
    finish(line, action);
    return action == Qt::IgnoreAction ? Outcome::notAccepted : Outcome::dropped;
}

QString CardDrag::offeredTypes(const QMimeData& data) {
    if (!data.hasUrls())
        return QStringLiteral("text");
    // Built from the first URL alone, so the log names the forms of a single file however many are
    // carried. The hasUrls() test above guarantees that there is a first one.
    QMimeData first;
    first.setUrls({data.urls().constFirst()});
    return first.formats().join(QLatin1Char(','));
}

void CardDrag::finish(Line& line, Qt::DropAction action) {
    dragging = false;
    const QPoint at = QCursor::pos();
    QuillaneLog::write(QStringLiteral("Drag ended: operation %1 at %2,%3").arg(int(action)).arg(at.x()).arg(at.y()));
    line.setDraggingID(std::nullopt);
    line.prune();
    if (action == Qt::MoveAction) {
        // A second prune, 600 ms after the one above, catches files that go only once the drag has
        // ended.
        QTimer::singleShot(secondEndDelayMs, &line, [line = QPointer<Line>(&line)] {
            if (line)
                line->prune();
        });
    }
}

} // namespace quillane
