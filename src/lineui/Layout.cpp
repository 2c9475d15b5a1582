/*
 * Computes positions on the line from a few figures for each deck and a shallow rope curve. Cards
 * hang from that curve at the points cardXs gives, and the hint, marks and pager are placed from
 * its middle.
 */
#include "lineui/Layout.h"

#include "core/PayloadCard.h"

#include <algorithm>
#include <cmath>

namespace quillane {

Layout::DeckGeometry Layout::geometry(Line::Deck deck) {
    if (deck == Line::Deck::notes)
        return {240, 230, 344, 244};
    return {188, 170, 210, std::nullopt};
}

double Layout::ropeSag(double width) {
    return std::min(0.018 * width, 30.0);
}

double Layout::ropeY(double x, double width) {
    if (width <= 0)
        return 10;
    const double t = x / width;
    // 4t(1 - t) is 0 at both ends and 1 in the middle: a width of 1000 sags by 18, so y goes from
    // 10 to 28 and back.
    return 10 + 4 * ropeSag(width) * t * (1 - t);
}

double Layout::ropeMidY(double width) {
    return ropeY(width / 2, width);
}

int Layout::pageSize(Line::Deck deck, double width) {
    // The first card needs no slot, hence the 1: at width 1000 the items deck holds trunc(800 /
    // 188) + 1 = 5 cards.
    const double fits = std::trunc((width - 200) / geometry(deck).slot) + 1;
    return std::max(1, int(fits));
}

double Layout::cardDepth(const Tolped& card) {
    return PayloadCard::outerSize(card).height();
}

double Layout::pillDepth(Line::Deck deck, const QList<double>& depths) {
    double deepest = 0;
    for (double depth : depths)
        deepest = std::max(deepest, depth);
    if (const auto cap = geometry(deck).pillDepthCap)
        deepest = std::min(deepest, *cap);
    return deepest;
}

double Layout::pillDepth(const Line& line) {
    QList<double> depths;
    for (const Tolped& card : line.onLine()) {
        if (!card.falling)
            depths.append(cardDepth(card));
    }
    return pillDepth(line.deck(), depths);
}

bool Layout::deckEmpty(const QList<Tolped>& deckCards) {
    return std::all_of(deckCards.begin(), deckCards.end(),
                       [](const Tolped& card) { return card.falling; });
}

QList<double> Layout::cardXs(Line::Deck deck, double width, int count) {
    const double slot = geometry(deck).slot;
    // Too many cards for full slots are squeezed together: six items at width 1000 stand 160
    // apart, from x 100 to 900.
    const double spacing = count <= 1 ? slot : std::min(slot, std::max(0.0, width - 200) / (count - 1));
    QList<double> xs;
    xs.reserve(count);
    for (int i = 0; i < count; ++i)
        xs.append(i * spacing + width / 2 - (count - 1) * spacing / 2);
    return xs;
}

QRectF Layout::cardFrame(Line::Deck deck, double width, double x) {
    const DeckGeometry g = geometry(deck);
    const double y = ropeY(x, width);
    return {x - g.cardWidth / 2, y - clipRise, g.cardWidth, g.depth - y};
}

QPointF Layout::hintCentre(double width) {
    return {width / 2, ropeMidY(width) + 34};
}

QPointF Layout::marksCentre(double width) {
    // The floor keeps the marks from rising too high on a flat rope: at width 1000, 28 - 24 = 4
    // becomes 8.
    return {width / 2, std::max(8.0, ropeMidY(width) - 24)};
}

QPointF Layout::pagerCentre(double width, double pillDepth) {
    return {width / 2, ropeMidY(width) - clipRise + 14 + pillDepth + 35};
}

double Layout::hiddenOffset(Line::Deck deck) {
    return -(geometry(deck).depth + 12);
}

} // namespace quillane
