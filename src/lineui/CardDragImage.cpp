/*
 * Paints the picture that goes under the pointer and works out where it lies on the card. ghost()
 * takes the thumbnail if there is one, then the file pile, then the text box. The two painted
 * kinds start from blank(), which lets all drawing be done in points whatever the scale.
 * frameFor() is separate, so the caller can fit any of the three into the area the drag leaves
 * from.
 */
#include "lineui/CardDragImage.h"

#include "core/PayloadCard.h"
#include "lineui/CardMenu.h"
#include "lineui/FileCardFace.h"
#include "core/VuxTokens.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTextOption>
#include <cmath>

namespace quillane {

namespace {

constexpr QSizeF fileIconSize{34, 41};

// The pixel size grows with the scale while painting stays in points: 120x64 points at scale 2
// make a 240x128 pixel image.
QImage blank(const QSizeF& points, double scale) {
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage CardDragImage::ghost(const Tolped& card, double scale) {
    // Returned as it is, with its own size and pixel ratio; `scale` plays no part here.
    if (card.thumb && !card.thumb->isNull())
        return *card.thumb;
    const QList<QUrl> urls = CardMenu::urlList(card);
    if (!urls.isEmpty())
        return fileImage(card.payload, urls, scale);
    return textImage(card.payload, scale);
}

QRectF CardDragImage::frameFor(const QSizeF& image, const QSizeF& bounds) {
    if (image.width() <= 0 || image.height() <= 0)
        return QRectF(QPointF(0, 0), bounds);
    // The smaller ratio lets both sides fit: 120x64 in 240x240 gives min(2, 3.75) = 2, so 240x128
    // placed at (0, 56).
    const double s = std::min(bounds.width() / image.width(), bounds.height() / image.height());
    const QSizeF fitted = image * s;
    return QRectF(QPointF((bounds.width() - fitted.width()) / 2, (bounds.height() - fitted.height()) / 2),
                  fitted);
}

// The pile fans out from the middle, each later icon a little lower: placed from the bottom
// left as x = 35 + 8i − 4(n − 1), y = 37 − 1.5 × (n/2 − |i − n/2|), and turned here to run
// from the top.
QPointF CardDragImage::fileIconOrigin(int i, int n) {
    // For n = 3, x is 27, 35 and 43, and y from the top is 10, 11.5 and 11.5. A lone icon gets x =
    // 35, which centres its 34 points in the width of 104.
    const double x = 35 + 8.0 * i - 4.0 * (n - 1);
    const double half = n / 2.0;
    const double yUp = 37 - 1.5 * (half - std::abs(i - half));
    return QPointF(x, fileImageSize.height() - yUp - fileIconSize.height());
}

QImage CardDragImage::textImage(const Payload& payload, double scale) {
    QImage image = blank(textImageSize, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette palette = QGuiApplication::palette();
    QColor fill = palette.color(QPalette::PlaceholderText);
    // Replaces whatever alpha the palette colour had, so the box stays faint under the text.
    fill.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), textImageSize), 8, 8);
    if (const std::optional<QString> text = payload.pasteboardString()) {
        painter.setPen(palette.color(QPalette::WindowText));
        painter.setFont(Vux::systemFont(11));
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        painter.drawText(QRectF(8, 8, 104, 48), text->left(64), wrapping);
    }
    return image;
}

QImage CardDragImage::fileImage(const Payload& payload, const QList<QUrl>& urls, double scale) {
    QImage image = blank(fileImageSize, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PayloadCard::paper());
    painter.drawRoundedRect(QRectF(QPointF(0, 0), fileImageSize), 9, 9);
    // At most the first three files get an icon; later ones are painted over earlier ones.
    const int n = int(std::min<qsizetype>(urls.size(), 3));
    for (int i = 0; i < n; ++i) {
        const QRectF place(fileIconOrigin(i, n), fileIconSize);
        const QPixmap icon = FileCardFace::iconFor(urls[i]).pixmap((fileIconSize * scale).toSize());
        // Drawn into a rectangle in points, so an icon that comes back smaller than asked for
        // still fills its place.
        painter.drawPixmap(place, icon, QRectF(icon.rect()));
    }
    // The headline's box, 7 up from the bottom and 12 high.
    const QRectF headline(6, fileImageSize.height() - 7 - 12, 92, 12);
    const QFont font = Vux::systemFont(9, QFont::Medium);
    painter.setFont(font);
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    // Cut in the middle, so the start and the end of a long headline both stay readable.
    const QString text = QFontMetricsF(font).elidedText(payload.fileHeadline(), Qt::ElideMiddle, headline.width());
    painter.drawText(headline, Qt::AlignCenter, text);
    return image;
}

} // namespace quillane
