#include "translation/TranslatedImage.h"

#include "translation/PixelSampler.h"
#include "translation/TextFit.h"

#include <QPainter>
#include <QPainterPath>

namespace quillane {

namespace {

// 72 dots per inch, so that a point of the font is a pixel of the picture.
constexpr int dotsPerMeterAt72 = 2835;

QString whole(double value) {
    return QString::number(qint64(value));
}

QString traceLine(qsizetype index, const QRectF& rect, int lineCount, const PixelSampler::Room& room,
                  const TextFit::Plan& plan) {
    return QStringLiteral("block ") + QString::number(index) + u' ' + whole(rect.width()) +
           u'×' + whole(rect.height()) + QStringLiteral(" lines ") + QString::number(lineCount) +
           QStringLiteral(" room ↑") + QString::number(room.up) + QStringLiteral(" ↓") +
           QString::number(room.down) + QStringLiteral(" → ") +
           (plan.single ? QStringLiteral("one line") : QStringLiteral("wrapped")) +
           QStringLiteral(" size ") + QString::asprintf("%.1f", plan.size) +
           QStringLiteral(" box ") + whole(plan.box.width()) + u'×' + whole(plan.box.height());
}

struct Placed {
    qsizetype index;
    TextFit::Plan plan;
    QRectF paper;
};

// A word's rectangle is drawn tight round its ink, but smoothing spills a pixel or two of it
// past the edges: the paper reaches that far beyond the block, on each side where that covers
// no other block and stays on the picture.
QRectF paperFor(const QRectF& box, const QRectF& block, const QList<QRectF>& others, const QSize& size) {
    constexpr double spill = 2;
    QRectF paper = box.united(block);
    const QRectF picture(QPointF(0, 0), QSizeF(size));
    const auto clear = [&](const QRectF& strip) {
        for (const QRectF& other : others)
            if (strip.intersects(other))
                return false;
        return true;
    };
    const double top = paper.top(), bottom = paper.bottom(), left = paper.left(), right = paper.right();
    if (clear(QRectF(left, top - spill, right - left, spill)))
        paper.setTop(top - spill);
    if (clear(QRectF(left, bottom, right - left, spill)))
        paper.setBottom(bottom + spill);
    if (clear(QRectF(left - spill, paper.top(), spill, paper.height())))
        paper.setLeft(left - spill);
    if (clear(QRectF(right, paper.top(), spill, paper.height())))
        paper.setRight(right + spill);
    return paper.intersected(picture);
}

} // namespace

QRectF TranslatedImage::pixelRect(const QRectF& box, const QSize& size) {
    const double w = size.width(), h = size.height();
    // TextBlock's box keeps y upwards: its y is the bottom edge, y + height the top one.
    return QRectF(box.left() * w, (1 - (box.y() + box.height())) * h, box.width() * w,
                  box.height() * h);
}

std::optional<QImage> TranslatedImage::render(const QImage& base, const QList<TextBlock>& blocks,
                                              const QStringList& translations, const Trace& trace) {
    if (blocks.isEmpty())
        return base;
    const PixelSampler sampler(base);
    QImage output = base.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (sampler.isNull() || output.isNull())
        return std::nullopt;
    output.setDotsPerMeterX(dotsPerMeterAt72);
    output.setDotsPerMeterY(dotsPerMeterAt72);

    QList<QRectF> rects;
    QList<PixelSampler::Ink> inks;
    for (const TextBlock& block : blocks) {
        rects.append(pixelRect(block.box, base.size()));
        inks.append(sampler.ink(rects.last()));
    }

    QList<Placed> placed;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (i >= translations.size() || translations[i].isEmpty())
            continue;
        const int lineCount = blocks[i].lineCount;
        const double lineHeight = rects[i].height() / std::max(lineCount, 1);
        QList<QRectF> others = rects;
        others.removeAt(i);
        const PixelSampler::Room room =
            sampler.room(rects[i], inks[i].background, 2 * lineHeight, others);
        const TextFit::Plan plan =
            TextFit(&output, translations[i]).plan(rects[i], lineCount, room.up, room.down);
        if (trace)
            trace(traceLine(i, rects[i], lineCount, room, plan));
        placed.append({i, plan, paperFor(plan.box, rects[i], others, base.size())});
    }

    QPainter painter(&output);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Every paper before any text, so that no paper covers another block's words.
    painter.setPen(Qt::NoPen);
    for (const Placed& p : placed) {
        painter.setBrush(inks[p.index].background);
        painter.drawRoundedRect(p.paper, 2, 2);
    }
    for (const Placed& p : placed)
        TextFit(&output, translations[p.index]).draw(painter, p.plan, inks[p.index].foreground);
    painter.end();
    return output;
}

} // namespace quillane
