#include "editor/EditorSymbols.h"

#include "uikit/SvgMask.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>

namespace quillane {

namespace {

const QString& symbolFolder() {
    static const QString path = QStringLiteral(":/editor/symbols");
    return path;
}

// The symbol's shape at a pixel size, kept: the chips draw the same few symbols at one or two
// sizes on every repaint.
QImage symbolMask(const QString& name, int pixels) {
    static QHash<QString, QImage> cache;
    const QString key = name + QLatin1Char('@') + QString::number(pixels);
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    const QString path = symbolFolder() + QLatin1Char('/') + name + QStringLiteral(".svg");
    if (cache.size() > 256)
        cache.clear();
    return cache.insert(key, SvgMask::render(path, pixels)).value();
}

} // namespace

QStringList EditorSymbols::names() {
    static const QStringList list = [] {
        QStringList names;
        for (const QString& file :
             QDir(symbolFolder()).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
            names.append(file.chopped(4));
        return names;
    }();
    return list;
}

bool EditorSymbols::knows(const QString& name) {
    return names().contains(name);
}

bool EditorSymbols::paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& tint) {
    if (!knows(name))
        return false;
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    // Drawn at the pixels the square covers on the device (twice as many on a 2× screen), so the
    // picture is not scaled on its way.
    const QRectF onDevice = painter.deviceTransform().mapRect(square);
    const int pixels = std::max(1, qRound(std::max(onDevice.width(), onDevice.height())));
    const QImage shape = SvgMask::tinted(symbolMask(name, pixels), tint);
    if (shape.isNull())
        return false;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(square, shape);
    painter.restore();
    return true;
}

} // namespace quillane
