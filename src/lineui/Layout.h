#pragma once

#include "core/Line.h"
#include "core/Tolped.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

namespace quillane {

// Where everything on the line goes, from the deck and the width of the view alone.
// Qt coordinates of the line view: origin top-left, y down, points.
class Layout {
public:
    struct DeckGeometry {
        double slot;        // distance between neighbouring cards
        double cardWidth;   // width of a card's frame
        double depth;       // where card frames end, and the basis of the hide offset
        std::optional<double> pillDepthCap;
    };

    static DeckGeometry geometry(Line::Deck deck);

    static double ropeSag(double width);
    static double ropeY(double x, double width);
    static double ropeMidY(double width);

    // How many cards a page holds at this width (at least one).
    static int pageSize(Line::Deck deck, double width);

    // The height a card takes on the line.
    static double cardDepth(const Tolped& card);
    // The deepest of the depths, capped on the notes deck; 0 for none.
    static double pillDepth(Line::Deck deck, const QList<double>& depths);
    // pillDepth over the live cards of the deck that shows, on every page.
    static double pillDepth(const Line& line);

    // True when every card of the deck is falling, or it has none.
    static bool deckEmpty(const QList<Tolped>& deckCards);

    // Hanging points of the cards of a page, left to right, centred on the view.
    static QList<double> cardXs(Line::Deck deck, double width, int count);
    // The frame of a card hanging at x: its top 9.5 above the rope, its bottom at
    // depth − 9.5.
    static QRectF cardFrame(Line::Deck deck, double width, double x);

    static QPointF hintCentre(double width);
    static QPointF marksCentre(double width);
    static QPointF pagerCentre(double width, double pillDepth);

    // The vertical offset of the whole line when it is up.
    static double hiddenOffset(Line::Deck deck);

    static constexpr double clipRise = 9.5;
};

} // namespace quillane
