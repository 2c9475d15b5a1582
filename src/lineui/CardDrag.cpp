#include "lineui/CardDrag.h"

#include "core/QuillaneLog.h"
#include "lineui/CardMenu.h"

#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quillane {

namespace {

bool dragging = false;

QPixmap ghost(const Tolped& card) {
    if (card.thumb && !card.thumb->isNull())
        return QPixmap::fromImage(card.thumb->scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QPixmap pixmap(120, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor(128, 128, 128);
    fill.setAlphaF(0.12);
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, 120, 64), 8, 8);
    const QString text = card.payload.pasteboardString().value_or(card.payload.fileHeadline()).left(64);
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    QFont font = painter.font();
    font.setPointSizeF(11);
    painter.setFont(font);
    painter.drawText(QRectF(8, 8, 104, 48), Qt::TextWordWrap, text);
    return pixmap;
}

} // namespace

bool CardDrag::isDragging() { return dragging; }

std::optional<QUrl> CardDrag::firstMissing(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (!QFileInfo::exists(url.toLocalFile()))
            return url;
    }
    return std::nullopt;
}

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

CardDrag::Outcome CardDrag::refuse(Line& line, const QUrl& url, Outcome why, const Hooks& hooks) {
    if (why == Outcome::missingFile) {
        QuillaneLog::write(QStringLiteral("Drag refused: file gone at ") + url.toLocalFile());
        line.prune();
    } else {
        QuillaneLog::write(QStringLiteral("Drag blocked: no access to ") + url.toLocalFile());
    }
    if (hooks.explain) {
        QTimer::singleShot(0, &line, [explain = hooks.explain, url, why] { explain(url, why); });
    }
    return why;
}

CardDrag::Outcome CardDrag::begin(QWidget* source, Line& line, const Tolped& card, const Hooks& hooks) {
    if (const auto refused = refusal(card, hooks))
        return refuse(line, refused->first, refused->second, hooks);
    std::unique_ptr<QMimeData> data = mimeData(card);
    if (!data) {
        QuillaneLog::write(QStringLiteral("Drag abandoned: nothing to carry (%1 files)")
                               .arg(CardMenu::urlList(card).size()));
        return Outcome::nothingToCarry;
    }
    QuillaneLog::write(QStringLiteral("Drag start: %1 item(s), types %2")
                           .arg(data->hasUrls() ? data->urls().size() : 1)
                           .arg(data->formats().join(QLatin1Char(','))));
    auto* drag = new QDrag(source);
    drag->setMimeData(data.release());
    const QPixmap picture = ghost(card);
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    dragging = true;
    line.setDraggingID(card.id);
    const Qt::DropAction action = drag->exec(Qt::CopyAction, Qt::CopyAction);
    finish(line, action);
    return action == Qt::IgnoreAction ? Outcome::notAccepted : Outcome::dropped;
}

void CardDrag::finish(Line& line, Qt::DropAction action) {
    dragging = false;
    QuillaneLog::write(QStringLiteral("Drag ended: operation %1").arg(int(action)));
    line.setDraggingID(std::nullopt);
    line.prune();
    if (action == Qt::MoveAction) {
        QTimer::singleShot(secondEndDelayMs, &line, [line = QPointer<Line>(&line)] {
            if (line)
                line->prune();
        });
    }
}

} // namespace quillane
