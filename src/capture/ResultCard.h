#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace quillane {

class OverlayCanvas;

// The card that shows a reading on the frozen picture (the words, "Reading…", "No text
// found", the words over their translation), laid over or beside the selection, and the
// in-place translated picture drawn into the selection, both revealed row by row.
// Rectangles are view points, y-up.
class ResultCard {
public:
    struct Item {
        QString text;
        double size = 13;
        double alpha = 0.93;
        double line = 19;
    };

    struct Measured {
        QList<double> heights;
        double height = 0;
        bool cut = false;
    };

    static QList<Item> items(const OverlayCanvas& surface);
    // The card's width for a selection width inside bounds of a width.
    static double width(double selectionWidth, double boundsWidth);
    static Measured measure(const QList<Item>& items, double width, double boundsHeight);
    // Where a card of that size goes beside, over or inside the selection, clear of the
    // toolbar's capsule where it can be.
    static QRectF placed(const QList<Item>& items, double width, const QRectF& selection,
                         const QRectF& bounds, const QRectF& capsule, Measured* measured = nullptr);
    // A card under the capsule moves up just clear of it, when it then still lies inside the
    // area and covers as much of the selection as it did: over its centre if it was, off it
    // if it was off it. Else it stays.
    static QRectF clearOf(const QRectF& capsule, const QRectF& card, const QRectF& s, const QRectF& area);
    static std::optional<QRectF> place(double w, double h, const QRectF& s, const QRectF& area);
    // The text's wrapped height in a width, whole points, lines 1 pt apart.
    static double textHeight(const QString& text, const QFont& font, double width);
    static QFont itemFont(double size);

    static void draw(const OverlayCanvas& surface, QPainter& painter, const QRectF& selection);
    static void drawInPlace(const OverlayCanvas& surface, QPainter& painter, const QImage& image,
                            const QRectF& selection);
};

} // namespace quillane
