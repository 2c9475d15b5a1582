#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// Builds the real zoom preview window off screen in a chosen state, draws it into a PNG and
// then drives it with made-up presses and pointer positions: where its controls, its paper
// and its text are, which cursors it shows there, and whether drags move and resize it.
// Prints three lines (targets, cursors, the written file); the window never shows.
class ZoomRenderer {
public:
    struct Request {
        QString to;
        QSizeF size{640, 440};
        bool pinned = false;
        bool dark = false;
        bool hovering = false;
        double opacity = 1.0;
        // A picture card showing this file; else a text card.
        std::optional<QString> image;
    };

    static inline const QString sampleText = QStringLiteral(
        "The window is the same whatever is in it, so the reader learns where to look and a window that changes "
        "shape between a note and a picture reads as two different things rather than the same one. This "
        "paragraph is here to be wrapped, scrolled and read at whatever size the window happens to be, which is "
        "the whole of what pinning it open is for.");

    // The lines printed, in order.
    static QStringList render(const Request& request);

    // The sample points of a window of this size, upwards: rows from y = 24 by 12 while
    // below height − 24, in each x from 24 by 12 while below width − 24.
    static QList<QPointF> samples(QSizeF frame);
};

} // namespace quillane
