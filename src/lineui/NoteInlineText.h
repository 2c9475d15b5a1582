#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillane {

// The text of one note line with its bold runs shown in bold and their "**" marks left out.
class NoteInlineText {
public:
    struct Piece {
        QString text;
        bool bold = false;
        bool operator==(const Piece&) const = default;
    };

    static QList<Piece> pieces(const QString& text);

    // Draws the pieces in `font` within `box`, at most `lines` lines, the last one cut short
    // with an ellipsis when the text goes on; the lines are centred vertically in `box`.
    static void paint(QPainter& painter, const QList<Piece>& pieces, const QRectF& box, const QFont& font,
                      int lines, const QColor& colour, bool struckThrough);
};

} // namespace quillane
