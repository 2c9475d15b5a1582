/*
 * Draws a card as one vertically centred stack: a fan of overlapping icons, the headline and, if
 * there is one, a note. paint measures the texts first, because the height of the whole stack
 * decides where its top goes, and then moves down from there part by part. paintFan places the
 * icons with iconOffset and fetches them with iconFor. The painter's state is saved and restored
 * around the drawing, so the caller gets it back unchanged.
 */
#include "lineui/FileCardFace.h"

#include "core/PayloadCard.h"
#include "uikit/ElidedLines.h"
#include "uikit/LinePalette.h"
#include "lineui/TolpedView.h"
#include "platform/OutsideText.h"
#include "core/VuxTokens.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quillane {

namespace {

constexpr QSizeF iconSize{32, 38};
constexpr QSizeF fanFrame{88, 42};
constexpr double fanTop = 12;
constexpr double headlineTop = 5;
constexpr double headlineInset = 7;
constexpr double noteTop = 2;

// At most two centred lines, the second ending in an ellipsis when the name goes on.
QStringList headlineLines(const QString& text, const QFont& font, double width) {
    return ElidedLines(text, font, width, 2).lines();
}

void paintFan(QPainter& painter, const QList<QUrl>& urls, QPointF fanOrigin) {
    // Files past the fourth get no icon. Later icons are painted over earlier ones.
    const int n = int(std::min<qsizetype>(urls.size(), 4));
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (int i = 0; i < n; ++i) {
        const QIcon icon = FileCardFace::iconFor(urls[i]);
        const QRectF place(fanOrigin + FileCardFace::iconOffset(i, n), iconSize);
        const double side = std::min(place.width(), place.height());
        // The icon is drawn in the largest square centred in its place: 32 × 38 gives a side of 32
        // with 3 free above and below.
        const QRectF square(place.center().x() - side / 2, place.center().y() - side / 2, side, side);
        const QPixmap pixmap = icon.pixmap(QSize(qRound(side), qRound(side)), scale);
        if (pixmap.isNull())
            continue;
        painter.save();
        painter.setOpacity(painter.opacity() * 0.16);
        QImage shadow = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&shadow);
        // SourceIn keeps the alpha of the icon and replaces its colour, which leaves a black
        // silhouette. The tint painter has to end before the image is drawn.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shadow.rect(), Qt::black);
        tint.end();
        // The silhouette sits half a unit lower and goes under the icon, so little more than a
        // thin lower edge shows. Its 0.16 multiplies the opacity already set: on a card with
        // missing files it becomes 0.16 × 0.45 = 0.072.
        painter.drawImage(square.translated(0, 0.5), shadow);
        painter.restore();
        // The source rectangle is the whole pixmap in its own pixels, so a pixmap of another size
        // than asked for is scaled to fill the square.
        painter.drawPixmap(square, pixmap, QRectF(pixmap.rect()));
    }
}

} // namespace

QPointF FileCardFace::iconOffset(int i, int n) {
    // Steps of 8 are centred around zero, and icons rise by 1.5 for each place away from index n /
    // 2. Four icons get x = -12, -4, 4, 12 and y = -3, -1.5, 0, -1.5; a single one stays at 0, 0.
    return {8.0 * i - 4.0 * std::max(n - 1, 0), -1.5 * std::abs(i - n / 2)};
}

// Missing files take precedence over the count, so a card of several files with some gone tells
// just that. A single present file needs no note.
QString FileCardFace::noteLine(const Payload& payload, bool fileMissing) {
    if (fileMissing)
        return TolpedView::missingLabel(payload);
    if (TolpedView::urls(payload).size() >= 2)
        return TolpedView::countLabel(payload);
    return {};
}

QIcon FileCardFace::iconFor(const QUrl& url) {
    const QIcon icon = PayloadCard::fileIcon(url);
    if (!icon.isNull())
        return icon;
    return QIcon(PayloadCard::ownFileIconPath(url));
}

void FileCardFace::paint(QPainter& painter, const Tolped& card, const QRectF& outer, bool dark, bool fileMissing) {
    const QRectF content = outer.adjusted(4, 4, -4, -4);
    const QFont headlineFont = Vux::systemFont(10, QFont::Medium);
    const QFont noteFont = Vux::systemFont(9, QFont::Medium);
    const QStringList headline = headlineLines(OutsideText::shown(card.payload.fileHeadline(), OutsideText::Breaks::mark), headlineFont, content.width() - 2 * headlineInset);
    const QString note = noteLine(card.payload, fileMissing);
    const QFontMetricsF headlineMetrics(headlineFont);
    const QFontMetricsF noteMetrics(noteFont);
    const double headlineHeight = headline.size() * headlineMetrics.lineSpacing();
    const double stackHeight = fanTop + fanFrame.height() + headlineTop + headlineHeight
                               + (note.isEmpty() ? 0 : noteTop + noteMetrics.height());
    // A 158 × 112 card has a content height of 104. With a headline 24 high and no note the stack
    // is 12 + 42 + 5 + 24 = 83, so it starts 10.5 below the content's top.
    double top = content.top() + (content.height() - stackHeight) / 2;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(content, 16, 16);
    // Intersecting keeps a clip the caller has already set, where replacing it could let the card
    // paint outside.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(content, PayloadCard::paper(dark));
    // Set after the paper is filled, so missing files fade the icons and texts but not the paper.
    painter.setOpacity(painter.opacity() * (fileMissing ? 0.45 : 1.0));

    // This is the top left corner of a place centred in the fan frame: x is the content's centre -
    // 44 + 28, which puts a lone 32-wide icon exactly in the middle.
    const QPointF fanOrigin(content.center().x() - fanFrame.width() / 2 + (fanFrame.width() - iconSize.width()) / 2,
                            top + fanTop + (fanFrame.height() - iconSize.height()) / 2);
    paintFan(painter, TolpedView::urls(card.payload), fanOrigin);
    top += fanTop + fanFrame.height() + headlineTop;

    QColor primary = LinePalette::primary(dark);
    painter.setPen(primary);
    painter.setFont(headlineFont);
    for (const QString& line : headline) {
        const double width = headlineMetrics.horizontalAdvance(line);
        painter.drawText(QPointF(content.center().x() - width / 2, top + headlineMetrics.ascent()), line);
        top += headlineMetrics.lineSpacing();
    }
    if (!note.isEmpty()) {
        // The missing-files note is cut in the middle to stay 8 clear of each side; the count is
        // drawn in full.
        const double width = content.width() - (fileMissing ? 16 : 0);
        const QString shown = noteMetrics.elidedText(note, fileMissing ? Qt::ElideMiddle : Qt::ElideNone, width);
        QColor faded = primary;
        faded.setAlphaF(faded.alphaF() * 0.6f);
        painter.setPen(faded);
        painter.setFont(noteFont);
        const double advance = noteMetrics.horizontalAdvance(shown);
        painter.drawText(QPointF(content.center().x() - advance / 2, top + noteTop + noteMetrics.ascent()), shown);
    }
    painter.restore();
}

} // namespace quillane
