#include "lineui/TextCardFace.h"

#include "core/PayloadCard.h"
#include "uikit/LinePalette.h"
#include "lineui/TolpedView.h"
#include "platform/OutsideText.h"
#include "core/VuxTokens.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace quillane {

namespace {

constexpr double textInset = 10;
constexpr double textTop = 7;
constexpr double captionFits = 132;
constexpr double lineSpacing = 1;

double captionBlockHeight() {
    // rule gap 5, rule 0.5, caption 4 above + line + 7 below
    return 5 + 0.5 + 4 + QFontMetricsF(Vux::systemFont(9, QFont::Medium)).height() + 7;
}

struct TextLines {
    QStringList lines;
    double blockWidth = 0;
};

// Breaks the text into at most `limit` lines of `width`; the last one ends in an ellipsis
// when text is left over.
TextLines breakLines(const QString& shownText, const QFont& font, double width, int limit) {
    QString flowing = shownText;
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flowing, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    TextLines result;
    const QFontMetricsF metrics(font);
    while (result.lines.size() < limit) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const int start = line.textStart();
        QString shown = flowing.mid(start, line.textLength());
        const bool last = result.lines.size() == limit - 1;
        if (last && start + line.textLength() < flowing.size()) {
            QString rest = flowing.mid(start);
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            shown = metrics.elidedText(rest, Qt::ElideRight, width);
        }
        shown.remove(QChar::LineSeparator);
        result.lines.append(shown);
        result.blockWidth = std::max(result.blockWidth, std::min(width, metrics.horizontalAdvance(shown)));
    }
    layout.endLayout();
    return result;
}

void paintText(QPainter& painter, const Tolped& card, const QString& shownText, const QRectF& area,
               const QColor& ink) {
    const QFont font = PayloadCard::font(card.payload);
    const TextLines text = breakLines(shownText, font, area.width(), TolpedView::textLines(card));
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.lineSpacing() + lineSpacing;
    const double blockHeight = text.lines.size() * lineHeight - lineSpacing;
    const double left = area.left() + (area.width() - text.blockWidth) / 2;
    double top = area.top() + std::max(0.0, (area.height() - blockHeight) / 2);
    painter.setFont(font);
    painter.setPen(ink);
    painter.save();
    painter.setClipRect(area);
    for (const QString& line : text.lines) {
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
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(content, colour ? colour->color : PayloadCard::paper(dark));
    paintText(painter, card, shownText, textArea(content, caption.has_value()), ink);
    if (caption)
        paintCaption(painter, *caption, content, ink, dark);
    painter.restore();
}

} // namespace quillane
