/*
 * Turns text and a style into laid-out lines, then measures or paints them. size and draw both go
 * through layOut and work out the same box width, so a painted block fits its measured one. Each
 * call lays the text out afresh and nothing is cached between calls.
 */
#include "editor/TextLayout.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace quillane {

namespace {

// Laid out on a device of 72 dots an inch, a font's point size is its size in pixels.
QPaintDevice* pixelDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 2835 dots a metre × 0.0254 metres an inch is about 72.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

// Lines break only at line breaks: each is given more room than any text takes.
constexpr double unbounded = 1e7;

// Entry i of widths belongs to line i of the layout, which draw relies on when it aligns lines.
struct Lines {
    std::unique_ptr<QTextLayout> layout;
    std::vector<double> widths;
    double widest = 0;
    double height = 0;
};

Lines layOut(const QString& text, const ToolStyle& style) {
    // The space gives an empty text one line, and so a height. QTextLayout breaks at a line
    // separator, not at a newline character, hence the replacement.
    QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
    shown.replace(u'\n', QChar::LineSeparator);
    Lines lines;
    lines.layout = std::make_unique<QTextLayout>(shown, TextLayout::font(style), pixelDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    lines.layout->setTextOption(option);
    lines.layout->beginLayout();
    for (QTextLine line = lines.layout->createLine(); line.isValid(); line = lines.layout->createLine()) {
        line.setLineWidth(unbounded);
        // Each line starts where the heights before it end; all begin at x 0 until draw aligns
        // them.
        line.setPosition(QPointF(0, lines.height));
        lines.height += line.height();
        lines.widths.push_back(line.naturalTextWidth());
        lines.widest = std::max(lines.widest, line.naturalTextWidth());
    }
    lines.layout->endLayout();
    return lines;
}

} // namespace

QFont TextLayout::font(const ToolStyle& style) {
    QFont font = QGuiApplication::font();
    // A size that is below 1 or not a number becomes 1, as QFont needs a size above zero.
    font.setPointSizeF(std::isnan(style.fontSize) ? 1 : std::max(1.0, style.fontSize));
    font.setBold(style.isBold);
    font.setItalic(style.isItalic);
    return font;
}

QColor TextLayout::colour(const ToolStyle& style) {
    QColor colour = style.color.isValid() ? style.color.toRgb() : QColor(Qt::black);
    colour.setAlphaF(float(ToolStyle::boundedOpacity(style.opacity)));
    return colour;
}

QSizeF TextLayout::size(const QString& text, const ToolStyle& style) {
    const Lines lines = layOut(text, style);
    return QSizeF(std::ceil(lines.widest) + 2, std::ceil(lines.height));
}

void TextLayout::draw(QPainter& painter, const QString& text, const ToolStyle& style) {
    Lines lines = layOut(text, style);
    const double boxWidth = std::ceil(lines.widest) + 2;
    for (int i = 0; i < lines.layout->lineCount(); ++i) {
        QTextLine line = lines.layout->lineAt(i);
        double x = 0;
        if (style.alignment & Qt::AlignHCenter)
            x = (boxWidth - lines.widths[size_t(i)]) / 2;
        else if (style.alignment & Qt::AlignRight)
            x = boxWidth - lines.widths[size_t(i)];
        line.setPosition(QPointF(x, line.position().y()));
    }
    painter.save();
    painter.setPen(colour(style));
    lines.layout->draw(&painter, QPointF(0, 0));
    painter.restore();
}

} // namespace quillane
