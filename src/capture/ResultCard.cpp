/*
 * Turns the capture state into a list of text items, measures them, finds a place for the card and
 * paints it, or paints the translated picture into the selection instead. draw() runs the whole
 * path: items(), width(), placed() (which calls measure(), place() and clearOf()), then the rows.
 * Placement works in y-up view points, where a rectangle's y() is its lower edge; painting works
 * in widget points, where y grows downwards. The spacing numbers in draw() must add up to those
 * measure() counts, or the text leaves the card.
 */
#include "capture/ResultCard.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureInk.h"
#include "capture/OverlayCanvas.h"
#include "core/Localization.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace quillane {

namespace {

using State = CaptureState;

constexpr double gap = 10;
constexpr double inset = 12;
constexpr double itemGap = 23;
constexpr double padding = 28;
constexpr double closingLine = 16;

// The text as a layout breaks it: QTextLayout ends a line only at a line separator, never at
// "\n", so each break of the words ("\r\n", "\r" or "\n") becomes one.
QString withBreaks(const QString& text) {
    QString laid = text;
    // The pair goes first; otherwise "\r\n" would become two line breaks.
    laid.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
    laid.replace(u'\r', QChar::LineSeparator);
    laid.replace(u'\n', QChar::LineSeparator);
    return laid;
}

// Lays the text out in a width, lines 1 pt apart; answers the height.
double layOut(QTextLayout& layout, double width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + 1;
    }
    layout.endLayout();
    // Takes off the gap after the last line: three lines of 17 give 3 * 18 - 1 = 53.
    return std::max(0.0, y - 1);
}

// Moves a span of the given size into low..high. With 12..100 and size 30, a wanted 90 becomes 70;
// a span too large for the range starts at low.
double heldInside(double low, double high, double wanted, double size) {
    return std::min(std::max(low, high - size), std::max(low, wanted));
}

// The larger y, which for y-up rectangles is the upper edge on the screen.
double bottomOf(const QRectF& r) { return r.y() + r.height(); }

} // namespace

QFont ResultCard::itemFont(double size) {
    return CaptureInk::font(size, QFont::Normal);
}

double ResultCard::textHeight(const QString& text, const QFont& font, double width) {
    QTextLayout layout(withBreaks(text), font);
    return std::ceil(layOut(layout, width));
}

// The first state that holds wins, so a running translation hides the words until it ends. The
// numbers are font size, ink alpha and row height; words above a translation are dimmed to 0.5.
QList<ResultCard::Item> ResultCard::items(const OverlayCanvas& surface) {
    const State& s = surface.state();
    if (s.translating)
        return {{Localization::localized("Translating…"), 13, 0.93, 19}};
    if (s.isNothing())
        return {{Localization::localized("No text found"), 13, 0.93, 19}};
    if (s.isGoing())
        return {{Localization::localized("Reading…"), 13, 0.93, 19}};
    const QString words = surface.words().value_or(QString());
    if (const std::optional<QString> translation = surface.shownTranslation())
        return {{words, 12, 0.5, 17}, {*translation, 14, 0.95, 19}};
    return {{words, 13, 0.93, 19}};
}

// Follows the selection between 340 and 560, but never exceeds the bounds less 24 (or 240 if that
// is more). In bounds 1000 wide a selection of 100 gives 340 and one of 400 gives 400; in bounds
// 300 wide the card gets 276.
double ResultCard::width(double selectionWidth, double boundsWidth) {
    const double widest = std::max(boundsWidth - 24, 240.0);
    return std::min(std::min(widest, 560.0), std::max(selectionWidth, 340.0));
}

// Gives each item its full height while room lasts, cuts the first that does not fit to whole
// rows, and gives later ones 0. Bounds 800 high leave 656 - 28 - 16 = 612. Items needing 400 and
// 300 with 19 pt rows: the first leaves 212, the gap leaves 189, so the second gets 9 rows, 171,
// and the card is 28 + 16 + 400 + 23 + 171 = 638 high.
ResultCard::Measured ResultCard::measure(const QList<Item>& items, double width,
                                         double boundsHeight) {
    const double textWidth = width - 32;
    // Padding and the closing line are held back from the start, so a cut found later still has
    // room for its message.
    double room = std::max(0.82 * boundsHeight, 160.0) - 28 - 16;
    Measured measured;
    bool earlierCut = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // At least one row, even for empty text.
        const double need = std::max(textHeight(item.text, itemFont(item.size), textWidth), item.line);
        double height = 0;
        if (earlierCut) {
            height = 0;
        } else if (i == 0 ? room >= need : room >= need + itemGap) {
            height = need;
            room -= i == 0 ? need : need + itemGap;
        } else {
            if (i > 0)
                room -= itemGap;
            height = room <= 0 ? 0 : std::floor(room / item.line) * item.line;
            room = 0;
            measured.cut = earlierCut = true;
        }
        measured.heights.append(height);
    }
    double total = padding + (measured.cut ? closingLine : 0);
    for (qsizetype i = 0; i < measured.heights.size(); ++i)
        total += measured.heights[i] + (i > 0 ? itemGap : 0);
    measured.height = total;
    return measured;
}

// Tries the card over the selection's centre, then below, above, right and left of it, and answers
// none if nothing fits. A selection at least as large as the area skips the first try.
std::optional<QRectF> ResultCard::place(double w, double h, const QRectF& s, const QRectF& a) {
    const double x = heldInside(a.x(), a.right(), s.center().x() - w / 2, w);
    if (!(s.width() >= a.width() && s.height() >= a.height())) {
        const double y = heldInside(a.y(), bottomOf(a), s.center().y() - h / 2, h);
        const QRectF over(x, y, w, h);
        // Holding the card to the area can pull it off the centre when the centre itself lies in
        // the margin outside the area; then the sides are tried.
        if (over.contains(s.center()))
            return over;
    }
    const double below = s.y() - gap - h;
    if (below >= a.y())
        return QRectF(x, below, w, h);
    const double above = bottomOf(s) + gap;
    if (above + h <= bottomOf(a))
        return QRectF(x, above, w, h);
    const double y = heldInside(a.y(), bottomOf(a), s.center().y() - h / 2, h);
    if (s.right() + gap + w <= a.right())
        return QRectF(s.right() + gap, y, w, h);
    if (s.x() - gap - w >= a.x())
        return QRectF(s.x() - gap - w, y, w, h);
    return std::nullopt;
}

QRectF ResultCard::clearOf(const QRectF& capsule, const QRectF& card, const QRectF& s, const QRectF& a) {
    if (capsule.isEmpty() || !card.intersects(capsule))
        return card;
    QRectF moved = card;
    // moveTop sets the smaller y, here the lower edge, so the card rises: a capsule from 40 to 84
    // puts it at 94.
    moved.moveTop(bottomOf(capsule) + gap);
    if (bottomOf(moved) > bottomOf(a))
        return card;
    if (card.contains(s.center()) ? !moved.contains(s.center()) : (!card.intersects(s) && moved.intersects(s)))
        return card;
    return moved;
}

QRectF ResultCard::placed(const QList<Item>& items, double w, const QRectF& s, const QRectF& bounds,
                          const QRectF& capsule, Measured* result) {
    const QRectF a = bounds.adjusted(inset, inset, -inset, -inset);
    Measured measured = measure(items, w, bounds.height());
    std::optional<QRectF> card = place(w, measured.height, s, a);
    // Second try with a narrower card, which may fit beside the selection. It takes the wider
    // side's room, at least 340 and always less than before, and is measured again because
    // narrower text wraps taller.
    if (!card && w > 340) {
        const double widest = std::max(bounds.width() - 24, 240.0);
        const double room = std::max(a.right() - s.right() - gap, s.x() - gap - a.x());
        w = std::max(340.0, std::min({room, std::min(widest, 560.0), w - 1}));
        measured = measure(items, w, bounds.height());
        card = place(w, measured.height, s, a);
    }
    // Last resort: inside the selection's lower left corner, 12 in from its edges, and lowered if
    // its upper edge would leave the area.
    if (!card) {
        const double h = measured.height;
        const double x = heldInside(a.x(), a.right(), s.x() + inset, w);
        double y = s.y() + inset;
        if (y + h > bottomOf(a))
            y = std::max(a.y(), bottomOf(a) - inset - h);
        card = QRectF(x, y, w, h);
    }
    // The measurement of the final width, so the heights match the card returned.
    if (result)
        *result = measured;
    return clearOf(capsule, *card, s, a);
}

void ResultCard::draw(const OverlayCanvas& surface, QPainter& painter, const QRectF& selection) {
    // Painting also writes: it stores the card's rectangle in the state and reports the reveal,
    // hence the casts.
    CaptureState& s = const_cast<OverlayCanvas&>(surface).state();
    if (!s.reading && !surface.preview().previewReading)
        return;
    if (s.inPlaceImage) {
        // In place there is no card, so the selection itself is recorded as the result's
        // rectangle.
        s.resultCard = selection;
        drawInPlace(surface, painter, *s.inPlaceImage, selection);
        return;
    }
    const QList<Item> list = items(surface);
    Measured measured;
    const QRectF card = placed(list, width(selection.width(), surface.viewBounds().width()), selection,
                               surface.viewBounds(), CaptureBar::layout(surface).capsule, &measured);
    s.resultCard = card;

    int rows = 0;
    QStringList texts;
    for (qsizetype i = 0; i < list.size(); ++i) {
        texts << list[i].text;
        // Must count rows as the painting loop does, since rowAlpha() is asked by the same running
        // index. A height of 50 with 19 pt rows makes 3.
        if (measured.heights[i] > 0)
            rows += std::max(1, int(std::ceil(measured.heights[i] / list[i].line)));
    }
    const bool animated = surface.words().has_value() && !s.translating;
    // The separator keeps item borders in the key, so "ab", "c" and "a", "bc" differ. This is
    // reported before isRevealing() and rowAlpha() are asked below.
    const_cast<OverlayCanvas&>(surface).noteReveal(texts.join(QChar(0x0001)), rows, animated);

    const bool dark = surface.isDark();
    const QRectF local = surface.toWidget(card);
    painter.setPen(QPen(CaptureInk::ink(dark, 0.14), 1));
    painter.setBrush(CaptureInk::cardGround(dark));
    painter.drawRoundedRect(local, 10, 10);

    // Taken from the placed card, not from width(), because placed() may have narrowed it; the
    // text has to wrap as it was measured.
    const double textWidth = card.width() - 32;
    // Half of the 28 pt padding; the other half stays below the text.
    double cursor = local.y() + 14; // widget y, downwards
    int row = 0;
    const bool revealing = surface.isRevealing();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const double height = measured.heights[i];
        if (height <= 0)
            continue;
        if (i > 0) {
            // 11 above the rule, 1 for the rule and 11 below make the 23 of itemGap.
            cursor += 11;
            painter.fillRect(QRectF(local.x() + 16, cursor, textWidth, 1), CaptureInk::ink(dark, 0.14));
            cursor += 12;
        }
        const Item& item = list[i];
        const QRectF box(local.x() + 16, cursor, textWidth, height);
        QTextLayout layout(withBreaks(item.text), itemFont(item.size));
        layOut(layout, textWidth);
        const int itemRows = std::max(1, int(std::ceil(height / item.line)));
        painter.save();
        painter.setPen(CaptureInk::ink(dark, item.alpha));
        // Each band draws the whole layout clipped to one row's slice, which lets rows fade
        // separately. The last band may be lower than a row, and text past a cut height is never
        // drawn. The row index runs on across items.
        for (int k = 0; k < itemRows; ++k, ++row) {
            const QRectF band = QRectF(box.x(), box.y() + k * item.line, textWidth, item.line)
                                    .intersected(box);
            const double alpha = revealing ? surface.rowAlpha(row) : 1.0;
            if (band.isEmpty() || alpha <= 0)
                continue;
            painter.save();
            painter.setClipRect(band);
            painter.setOpacity(alpha);
            layout.draw(&painter, box.topLeft());
            painter.restore();
        }
        painter.restore();
        cursor += height;
    }
    if (measured.cut) {
        painter.setFont(itemFont(11));
        painter.setPen(CaptureInk::ink(dark, 0.45));
        painter.drawText(QRectF(local.x() + 16, cursor, textWidth, 16), Qt::AlignLeft | Qt::AlignTop,
                         Localization::localized("More text — all of it is in the clipboard"));
    }
}

void ResultCard::drawInPlace(const OverlayCanvas& surface, QPainter& painter, const QImage& image,
                             const QRectF& selection) {
    const State& s = surface.state();
    const QRectF r = surface.toWidget(selection);
    // Without a running reveal, or without the base picture or boxes it needs, the finished
    // picture is drawn at once.
    if (!surface.isRevealing() || !s.inPlaceBase || s.inPlaceBoxes.isEmpty()) {
        painter.drawImage(r, image);
        return;
    }
    painter.drawImage(r, *s.inPlaceBase);
    QPainterPath whole;
    QList<QPair<QRectF, double>> fading;
    for (qsizetype i = 0; i < s.inPlaceBoxes.size(); ++i) {
        const double alpha = surface.rowAlpha(int(i));
        if (alpha <= 0)
            continue;
        const QRectF& box = s.inPlaceBoxes[i];
        // Boxes are fractions of the picture, y up; the widget's y grows downwards.
        const QRectF view(r.x() + box.x() * r.width(),
                          r.y() + (1 - box.y() - box.height()) * r.height(),
                          box.width() * r.width(), box.height() * r.height());
        const QRectF grown = view.adjusted(-0.5, -0.5, 0.5, 0.5);
        if (alpha >= 0.999)
            whole.addRect(grown);
        else
            fading.append({grown, alpha});
    }
    if (!whole.isEmpty()) {
        painter.save();
        painter.setClipPath(whole);
        painter.drawImage(r, image);
        painter.restore();
    }
    // Each fading row needs a draw of its own, because the painter's opacity applies to a whole
    // draw.
    for (const auto& [box, alpha] : fading) {
        painter.save();
        painter.setClipRect(box);
        painter.setOpacity(alpha);
        painter.drawImage(r, image);
        painter.restore();
    }
}

} // namespace quillane
