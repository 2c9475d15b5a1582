/*
 * Draws named symbols in one colour. A paint asks for a tinted image, which is made from a mask,
 * which comes from the icon theme or else from the SVG in the resources. Masks and tinted images
 * are kept in two separate static caches without a lock, so calls must stay on one thread.
 */
#include "uikit/Symbol.h"

#include "uikit/SvgMask.h"

#include <QIcon>
#include <QPainter>

namespace quillane {

namespace {

// Every symbol the line draws, each with the icon theme's name of the same symbol where the
// theme has one. A name missing here draws nothing.
const QHash<QString, QString>& themeNames() {
    // An empty value marks a known name that goes straight to its SVG.
    static const QHash<QString, QString> names{
        {QStringLiteral("plus"), QStringLiteral("list-add-symbolic")},
        {QStringLiteral("lock.open"), QStringLiteral("changes-allow-symbolic")},
        {QStringLiteral("lock.fill"), QStringLiteral("changes-prevent-symbolic")},
        {QStringLiteral("xmark"), QStringLiteral("window-close-symbolic")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("system-search-symbolic")},
        {QStringLiteral("safari.fill"), QStringLiteral("web-browser-symbolic")},
        {QStringLiteral("list.bullet"), QStringLiteral("view-list-symbolic")},
        {QStringLiteral("folder.fill.badge.plus"), QStringLiteral("folder-new-symbolic")},
        {QStringLiteral("square.and.pencil"), QStringLiteral("document-edit-symbolic")},
        {QStringLiteral("checkmark"), QStringLiteral("object-select-symbolic")},
        {QStringLiteral("pin.fill"), QStringLiteral("view-pin-symbolic")},
        {QStringLiteral("pin"), QString()},
        {QStringLiteral("line.3.horizontal.decrease"), QString()},
        {QStringLiteral("clock"), QString()},
        {QStringLiteral("calendar"), QString()},
        {QStringLiteral("ellipsis"), QString()},
        {QStringLiteral("waveform"), QString()},
        {QStringLiteral("qrcode"), QString()},
    };
    return names;
}

QImage drawnMask(const QString& name, int pixels) {
    // Checked here because themeName() gives an empty string both for an unknown name and for one
    // without a theme icon.
    if (!themeNames().contains(name)) {
        qWarning("No symbol named %s", qUtf8Printable(name));
        return {};
    }
    const QString theme = Symbol::themeName(name);
    if (!theme.isEmpty() && QIcon::hasThemeIcon(theme)) {
        const QImage image = QIcon::fromTheme(theme).pixmap(pixels, pixels).toImage();
        // A theme icon that yields no pixels falls through to the SVG.
        if (!image.isNull())
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return SvgMask::render(Symbol::resourcePath(name), pixels);
}

} // namespace

QStringList Symbol::names() {
    QStringList names = themeNames().keys();
    // QHash hands out its keys in no fixed order.
    names.sort();
    return names;
}

QString Symbol::themeName(const QString& name) {
    return themeNames().value(name);
}

QString Symbol::resourcePath(const QString& name) {
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

QImage Symbol::mask(const QString& name, int pixels) {
    static QHash<QString, QImage> cache;
    // For example "pin@32". A null image is kept too, so an unknown name warns once per size, not
    // on every frame.
    const QString key = name + QLatin1Char('@') + QString::number(pixels);
    auto found = cache.constFind(key);
    if (found == cache.constEnd())
        found = cache.insert(key, drawnMask(name, pixels));
    return *found;
}

// The tinted symbol, kept: the line draws the same few symbols in the same colours on every
// frame of its motion.
QImage Symbol::tinted(const QString& name, int pixels, const QColor& tint) {
    static QHash<QString, QImage> cache;
    // Opaque blue at 32 pixels gives "pin@32#ff0000ff"; the alpha is part of the key, so a fading
    // tint makes an entry per step.
    const QString key = name + QLatin1Char('@') + QString::number(pixels) + QLatin1Char('#') +
                        QString::number(tint.rgba(), 16);
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    const QImage shape = SvgMask::tinted(mask(name, pixels), tint);
    // Emptied whole once 257 images are held, and before the insert, so that the new entry
    // survives. The masks stay in their own cache, so refilling costs only the tinting.
    if (cache.size() > 256)
        cache.clear();
    return cache.insert(key, shape).value();
}

void Symbol::paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& tint) {
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Twice the device pixels of the longer side: a 16 × 12 box at ratio 2 gives 64. An empty box
    // still asks for one pixel.
    const int pixels = std::max(1, qRound(std::max(box.width(), box.height()) * scale * 2));
    const QImage shape = tinted(name, pixels, tint);
    if (shape.isNull())
        return;
    painter.save();
    // The image is larger than its place on the device, so it is filtered as it shrinks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, shape);
    painter.restore();
}

} // namespace quillane
