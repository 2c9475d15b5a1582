#pragma once

// A history of 1000 cards, newest first, every fifth a picture in a real screen-sized PNG in
// the pictures folder: what a user who copies a lot has after a few weeks. Other sizes and
// shares of pictures can be asked for.
#include "core/Attic.h"
#include "intake/Inbox.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QUrl>
#include <QUuid>

namespace quillane::bench {

constexpr int seededCards = 1000;
constexpr int seededPictures = 200;

// A screen-sized picture with some detail, so that decoding it costs what a real one does.
inline QImage screenPicture(int n) {
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 90, 230));
    QPainter painter(&image);
    for (int y = 0; y < 1080; y += 24)
        painter.drawText(10, y, QStringLiteral("Picture %1 line %2 — some text to read").arg(n).arg(y));
    return image;
}

// Writes the pictures into the pictures folder; the entries are for `Attic::save`. The pictures
// are spread evenly, the newest card first among them.
inline QList<Attic::Entry> makeHistory(int cards = seededCards, int pictures = seededPictures) {
    Inbox::prepare();
    QList<Attic::Entry> entries;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int pictureEvery = pictures > 0 ? cards / pictures : 0;
    for (int i = 0; i < cards; ++i) {
        Attic::Entry entry;
        entry.id = QUuid::createUuid();
        entry.origin = Origin(QStringLiteral("Editor"), now.addSecs(-i * 60));
        entry.pinned = i % 97 == 0;
        if (pictureEvery > 0 && i % pictureEvery == 0 && i / pictureEvery < pictures) {
            const QString path = Inbox::folder() + QStringLiteral("/Clipboard %1.png").arg(i);
            screenPicture(i).save(path, "PNG");
            entry.payload = Payload::image(QUrl::fromLocalFile(path));
            entry.ocr = QStringLiteral("Picture %1 some text to read").arg(i);
            entry.qrcodes = QStringList{};
        } else {
            entry.payload = Payload::text(QStringLiteral("Copied text number %1: ").arg(i) +
                                          QString(200, QLatin1Char('x')));
        }
        entries.append(entry);
    }
    return entries;
}

} // namespace quillane::bench
