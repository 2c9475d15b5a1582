/*
 * Supplies the overlay's colours, fonts and tinted symbols through static functions. Colours and
 * fonts come straight from the arguments, the application font or Vux; glyph() is the costly path,
 * which looks in a cache shared by the whole process and on a miss renders an SVG resource, tints
 * it and stores it. drawGlyph() goes through the same cache, so a repeated paint costs a lookup
 * and an image draw. The cache has no lock, so calls must stay on one thread.
 */
#include "capture/CaptureInk.h"

#include "core/VuxTokens.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace quillane {

namespace {

// Symbols are kept at twice the point size, sharp on 1× and 2× screens alike.
constexpr double glyphDensity = 2;

QHash<QString, QImage>& glyphs() {
    // Entries are added and not removed, so the cache grows with each new mix of name, size,
    // weight and colour.
    static QHash<QString, QImage> cache;
    return cache;
}

QString decimal(double value) {
    QString text = QString::number(value, 'f', 6);
    // The decimal point stops the loop, so zeros of the whole part survive: 400 goes from
    // "400.000000" to "400." and then "400.0", and 11.5 gives "11.5".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.append(QLatin1Char('0'));
    return text;
}

// Heavier weights stroke the symbol thicker than its drawing.
double strokeScale(QFont::Weight weight) {
    return weight >= QFont::DemiBold ? 1.25 : 1.0;
}

} // namespace

QColor CaptureInk::ink(bool dark, double alpha) {
    const double white = dark ? 0.96 : 0.09;
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

QColor CaptureInk::cardGround(bool dark) {
    return dark ? QColor::fromRgbF(0.135f, 0.135f, 0.135f, 0.98f)
                : QColor::fromRgbF(1, 1, 1, 0.99f);
}

QColor CaptureInk::onClay() { return Vux::onClaySmallInk(); }
QColor CaptureInk::clay() { return Vux::clayInk(); }
QColor CaptureInk::claySoft() { return Vux::claySoftInk(); }

QFont CaptureInk::font(double size, QFont::Weight weight) {
    QFont font = QApplication::font();
    Vux::setPoints(font, size);
    font.setWeight(weight);
    return font;
}

QFont CaptureInk::fixedDigitsFont(double size, QFont::Weight weight) {
    // Qt 6.4 cannot ask a font for tabular figures; the desktop's sans fonts (DejaVu, Noto)
    // draw their digits one width already, which is what the size label needs.
    return CaptureInk::font(size, weight);
}

const QFont& CaptureInk::lineFont() {
    // Built at the first call and then kept, so the application's font must be set by then; the
    // three fonts below work alike.
    static const QFont font = CaptureInk::font(11.5, QFont::Normal);
    return font;
}

const QFont& CaptureInk::buttonFont() {
    static const QFont font = CaptureInk::font(11.5, QFont::Medium);
    return font;
}

const QFont& CaptureInk::chipFont() {
    static const QFont font = CaptureInk::font(11, QFont::Medium);
    return font;
}

const QFont& CaptureInk::hintFont() {
    static const QFont font = CaptureInk::font(6.5, QFont::DemiBold);
    return font;
}

QString CaptureInk::inkCacheKey(const QColor& ink) {
    // Converted first, so that one colour given as RGB or as HSV yields the same key.
    const QColor rgb = ink.toRgb();
    return QString::asprintf("%.3f/%.3f/%.3f/%.3f", rgb.redF(), rgb.greenF(), rgb.blueF(),
                             rgb.alphaF());
}

QString CaptureInk::glyphKey(const QString& name, double pointSize, const QColor& ink,
                             QFont::Weight weight) {
    return name + QLatin1Char('-') + decimal(pointSize) + QLatin1Char('-') +
           decimal(double(weight)) + QLatin1Char('-') + inkCacheKey(ink);
}

int CaptureInk::cachedGlyphs() {
    return int(glyphs().size());
}

std::optional<QImage> CaptureInk::glyph(const QString& name, double pointSize, const QColor& ink,
                                        QFont::Weight weight) {
    const QString key = glyphKey(name, pointSize, ink, weight);
    if (const auto found = glyphs().constFind(key); found != glyphs().constEnd())
        return *found;
    QFile file(QStringLiteral(":/capture/%1.svg").arg(name));
    // A failure returns before anything is stored, so an unknown name is tried again at each call.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray svg = file.readAll();
    const double scale = strokeScale(weight);
    // Only strokes written exactly this way are changed: from DemiBold up, 1.4 × 1.25 gives 1.75.
    if (scale != 1.0)
        svg.replace("stroke-width=\"1.4\"", QByteArray("stroke-width=\"") +
                                                QByteArray::number(1.4 * scale) + "\"");
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return std::nullopt;
    const int pixels = qRound(pointSize * glyphDensity);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        // Keeps the drawing's coverage and replaces its colour, so the colours inside the SVG do
        // not matter.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), ink);
    }
    // Set after painting; with the ratio already in place the painter would scale by 2 and the
    // pixel rectangle would overshoot the image.
    image.setDevicePixelRatio(glyphDensity);
    glyphs().insert(key, image);
    return image;
}

void CaptureInk::drawGlyph(QPainter& painter, const QString& name, double pointSize,
                           const QColor& ink, QPointF centre, QFont::Weight weight) {
    const std::optional<QImage> image = glyph(name, pointSize, ink, weight);
    if (!image)
        return;
    const QSizeF size = QSizeF(image->size()) / image->devicePixelRatio();
    painter.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), *image);
}

} // namespace quillane
