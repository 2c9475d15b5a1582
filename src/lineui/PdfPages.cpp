/*
 * Shows a document as one column in a scroll area, working out each page's place from its size in
 * points and the viewport's width. load() replaces the sizes, empties the picture cache and sets
 * the scroll range. Painting walks down the column and asks page() for those that touch the
 * exposed area, which renders them on a miss.
 */
#include "lineui/PdfPages.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

namespace quillane {

PdfPages::PdfPages() {
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

PdfPages::~PdfPages() = default;

bool PdfPages::load(const QString& path) {
    document_ = PdfDocument::open(path);
    pageSizes_ = document_ ? document_->pageSizes() : QList<QSizeF>();
    drawn_.clear();
    updateScrollRange();
    return !pageSizes_.isEmpty();
}

// The first page sets the scale for all: 600 points in a viewport 900 wide give 1.5, so a later
// page of 300 points is drawn 450 wide. The fallback of 1 avoids a division by zero.
qreal PdfPages::scale() const {
    if (pageSizes_.isEmpty() || pageSizes_.first().width() <= 0)
        return 1;
    return viewport()->width() / pageSizes_.first().width();
}

int PdfPages::pageHeight(int index) const { return int(std::ceil(pageSizes_[index].height() * scale())); }

int PdfPages::pageTop(int index) const {
    int top = 0;
    for (int i = 0; i < index; ++i)
        top += pageHeight(i) + gap;
    return top;
}

void PdfPages::updateScrollRange() {
    // An index one past the last page sums every page with a gap after each, so the final gap is
    // taken off. Two pages 100 high give 216 - 8 = 208, and a viewport 150 high then scrolls from
    // 0 to 58.
    const int content = pageSizes_.isEmpty() ? 0 : pageTop(int(pageSizes_.size())) - gap;
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
}

void PdfPages::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

QImage PdfPages::page(int index) {
    // Kept pictures fit one width only, so all are dropped on the first request after it changes.
    if (viewport()->width() != drawnWidth_) {
        drawn_.clear();
        drawnWidth_ = viewport()->width();
    }
    if (auto found = drawn_.constFind(index); found != drawn_.constEnd())
        return *found;
    if (!document_)
        return {};
    // Points to pixels: 72 points an inch.
    const qreal dpi = 72.0 * scale() * devicePixelRatioF();
    QImage image = document_->render(index, dpi);
    // A failed render is not kept, so the next request tries again.
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(devicePixelRatioF());
    drawn_.insert(index, image);
    return image;
}

void PdfPages::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int scroll = verticalScrollBar()->value();
    // The exposed area is in viewport coordinates; adding the scroll value puts it in those of the
    // column, where `top` counts.
    const QRect wanted = event->rect().translated(0, scroll);
    int top = 0;
    for (int i = 0; i < pageCount(); ++i) {
        const int height = pageHeight(i);
        if (top > wanted.bottom())
            break;
        if (top + height >= wanted.top())
            painter.drawImage(QPoint(0, top - scroll), page(i));
        top += height + gap;
    }
}

} // namespace quillane
