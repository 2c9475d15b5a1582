#pragma once

// Cards for the running program, finding them on screen and reaching them as a hand would.

#include "app/PassThrough.h"
#include "app/RunningApp.h"
#include "core/Attic.h"
#include "support/PointerMotion.h"

#include <QCursor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QTest>

namespace quillane::test {

// Clipboard cards "card number 0" … on the line before the program starts, newest first.
inline void hangTextCards(RunningApp& app, int count) {
    QList<Attic::Entry> entries;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) {
        Attic::Entry card;
        card.payload = Payload::text(QStringLiteral("card number %1").arg(i));
        card.origin = Origin(std::nullopt, now.addSecs(-i));
        card.id = QUuid::createUuid();
        entries.append(card);
    }
    RunningApp::writeFile(app.dataFolder() + "/History.json", Attic::encode(entries));
}

// The cards' rectangles in the line panel, left to right, read from the panel's input shape:
// its tall pieces (the rope's marks and the pager are shallow), less the reach the panel grows
// cards by. The shape comes in bands, so a card may be cut into pieces of the same width.
inline QList<QRect> cardsInShape(const QList<QRect>& shape) {
    QMap<std::pair<int, int>, QRect> byColumn;
    for (const QRect& piece : shape)
        byColumn[{piece.left(), piece.right()}] |= piece;
    QList<QRect> cards;
    const int reach = int(PassThrough::cardGrowth);
    for (const QRect& column : std::as_const(byColumn))
        if (column.height() >= 60)
            cards.append(column.adjusted(reach, reach, -reach, -reach));
    return cards;
}

// The cards of the line that shows (panel coordinates): the panel takes clicks only while the
// pointer is over something of it, and then on all its cards, so a pointer swept along the line
// finds them in the input shape.
inline QList<QRect> sweepForCards(quint32 line) {
    QList<QRect> cards;
    for (int x = 600; x <= 1860 && cards.isEmpty(); x += 40) {
        movePointer(x, 100);
        (void)QTest::qWaitFor([&] { return !(cards = cardsInShape(inputShape(line))).isEmpty(); }, 150);
    }
    return cards;
}

// Glides the pointer there in small steps from below, as a hand would, so the line hears it
// arrive.
inline void glideTo(QPoint target) {
    const QPoint start(target.x(), target.y() + 120);
    for (int step = 0; step <= 10; ++step) {
        const QPoint at = start + (target - start) * step / 10;
        movePointer(at.x(), at.y());
        QTest::qWait(25);
    }
    QTest::qWait(300);
}

// Slides the pointer from where it is to there in small steps.
inline void slideTo(QPoint target) {
    const QPoint start = QCursor::pos();
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = start + (target - start) * step / 10;
        movePointer(at.x(), at.y());
        QTest::qWait(25);
    }
}

} // namespace quillane::test
