/*
 * Paints the face of a text card and prepares the text for it. shownText puts the text into
 * display form once, and the caller hands that back to paint, so a repaint need not convert it
 * again. paint settles the ink and the caption first, fills the rounded face, then sets the text
 * in the room textArea leaves and the caption below it. Text and caption are both measured from
 * the same content rectangle.
 */
#include "lineui/TextCardFace.h"

#include "core/PayloadCard.h"
#include "uikit/ElidedLines.h"
#include "uikit/LinePalette.h"
#include "lineui/TolpedView.h"
#include "platform/OutsideText.h"
#include "core/VuxTokens.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace quillane {

namespace {

constexpr double textInset = 10;
constexpr double textTop = 7;
// TolpedView::textLines asks for the caption at this same width; if the two differed, its line
// count could allow for a caption that is not painted.
constexpr double captionFits = 132;
constexpr double lineSpacing = 1;

double captionBlockHeight() {
    // rule gap 5, rule 0.5, caption 4 above + line + 7 below
    return 5 + 0.5 + 4 + QFontMetricsF(Vux::systemFont(9, QFont::Medium)).height() + 7;
}

void paintText(QPainter& painter, const Tolped& card, const QString& shownText, const QRectF& area,
               const QColor& ink) {
    const QFont font = PayloadCard::font(card.payload);
    const ElidedLines text(shownText, font, area.width(), TolpedView::textLines(card), ElidedLines::Breaks::newLines);
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.lineSpacing() + lineSpacing;
    // Three lines have two gaps, so the spacing after the last one comes off.
    const double blockHeight = text.lines().size() * lineHeight - lineSpacing;
    // The block is centred by its widest line and the lines share that left edge: 90 in an area of
    // 130 starts 20 in.
    const double left = area.left() + (area.width() - text.widest()) / 2;
    // Text too tall for the area starts at its top, so the clip cuts only the end.
    double top = area.top() + std::max(0.0, (area.height() - blockHeight) / 2);
    painter.setFont(font);
    painter.setPen(ink);
    painter.save();
    painter.setClipRect(area);
    for (const QString& line : text.lines()) {
        painter.drawText(QPointF(left, top + metrics.ascent()), OutsideText::isolated(line));
        top += lineHeight;
    }
    painter.restore();
}

void paintCaption(QPainter& painter, const QString& caption, const QRectF& content, const QColor& ink, bool dark) {
    const QFont font = Vux::systemFont(9, QFont::Medium);
    const QFontMetricsF metrics(font);
    const double captionTop = content.bottom() - 7 - metrics.height();
    const double ruleTop = captionTop - 4 - 0.5;
    QColor rule = LinePalette::primary(dark);
    rule.setAlphaF(0.12f);
    painter.fillRect(QRectF(content.left() + 9, ruleTop, content.width() - 18, 0.5), rule);
    painter.setFont(font);
    painter.setPen(ink);
    const double width = content.width() - 2 * textInset;
    painter.drawText(QPointF(content.left() + textInset, captionTop + metrics.ascent()),
                     metrics.elidedText(caption, Qt::ElideRight, width));
}

} // namespace

QString TextCardFace::shownText(const QString& text) {
    const QString marked = OutsideText::shown(text);
    if (!marked.contains(QLatin1Char('\r')))
        return marked;
    QString shown;
    shown.reserve(marked.size());
    for (qsizetype i = 0; i < marked.size(); ++i) {
        const QChar c = marked[i];
        // The '\r' of a pair is dropped and its '\n' copied on the next turn: "a\r\nb\rc" becomes
        // "a\nb\nc".
        if (c != QLatin1Char('\r')) {
            shown.append(c);
        } else if (i + 1 >= marked.size() || marked[i + 1] != QLatin1Char('\n')) {
            // "\r\n" is one break; a lone "\r" is a break of its own.
            shown.append(QLatin1Char('\n'));
        }
    }
    return shown;
}

QRectF TextCardFace::textArea(const QRectF& content, bool hasCaption) {
    const double bottom = hasCaption ? content.bottom() - captionBlockHeight() : content.bottom();
    return QRectF(content.left() + textInset, content.top() + textTop, content.width() - 2 * textInset,
                  bottom - content.top() - textTop);
}

void TextCardFace::paint(QPainter& painter, const Tolped& card, const QString& shownText, const QRectF& outer,
                         bool dark) {
    if (!card.payload.asText())
        return;
    const QRectF content = outer.adjusted(4, 4, -4, -4);
    const auto colour = card.payload.colorValue();
    const QColor ink = colour ? TolpedView::ink(colour->color) : LinePalette::primary(dark);
    const std::optional<QString> caption = card.origin.caption(card.payload, captionFits);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath shape;
    shape.addRoundedRect(content, 16, 16);
    // Intersecting keeps a clip the caller has set, which the default would replace.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(content, colour ? colour->color : PayloadCard::paper(dark));
    paintText(painter, card, shownText, textArea(content, caption.has_value()), ink);
    if (caption)
        paintCaption(painter, *caption, content, ink, dark);
    painter.restore();
}

} // namespace quillane
