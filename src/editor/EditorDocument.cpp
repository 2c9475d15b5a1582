/*
 * Holds a picture with its marks and keeps undo and redo as two stacks of whole states. add,
 * remove and crop call beginEdit before they change anything, and code that alters a mark directly
 * has to do the same. Marks are shared and changed in place, so a snapshot clones them. Pixelated
 * copies of the picture are cached by block size and dropped when the picture is replaced.
 */
#include "editor/EditorDocument.h"

#include "editor/MosaicMark.h"
#include "editor/PictureSpace.h"

#include <QColorSpace>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

// Milliseconds since the first call; only differences between two readings mean anything.
qint64 steadyNow() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

// The part of a picture inside `rect`. A 32-bit picture's part reads the picture's own rows
// (which keeps it alive) instead of copying them: nothing paints into a document's picture,
// and an undo history of crops then holds one picture, not one per crop.
QImage partOf(const QImage& image, const QRect& rect) {
    // The offset below counts four bytes a pixel and must stay within the rows, so other pictures
    // are copied.
    if (image.depth() != 32 || !image.rect().contains(rect))
        return image.copy(rect);
    auto* holder = new QImage(image);
    // With 4000 bytes a line, a part at (10, 20) starts 80,040 bytes in.
    const uchar* first = holder->constBits() + qsizetype(rect.y()) * holder->bytesPerLine() + rect.x() * 4;
    QImage part(first, rect.width(), rect.height(), holder->bytesPerLine(), holder->format(),
                [](void* held) { delete static_cast<QImage*>(held); }, holder);
    part.setColorSpace(image.colorSpace());
    return part;
}

} // namespace

EditorDocument::EditorDocument(QImage source, Clock clock)
    : source_(std::move(source)), clock_(clock ? std::move(clock) : Clock(steadyNow)) {}

EditorDocument::State EditorDocument::snapshot() const {
    State state{source_, {}};
    state.marks.reserve(marks_.size());
    for (const MarkPtr& mark : marks_)
        state.marks.push_back(mark->clone());
    return state;
}

void EditorDocument::beginEdit(const std::optional<QString>& tag) {
    const qint64 now = clock_();
    // Equal tags within the window share one undo step. Each joined edit restarts the window, so a
    // long slider drag stays one step; untagged edits never join.
    if (tag && lastTag_ && *tag == *lastTag_ && lastEdit_ && now - *lastEdit_ < joinWindowMs) {
        lastEdit_ = now;
        future_.clear();
        return;
    }
    past_.push_back(snapshot());
    future_.clear();
    lastTag_ = tag;
    lastEdit_ = now;
}

void EditorDocument::apply(State state) {
    source_ = std::move(state.source);
    marks_ = std::move(state.marks);
    dropPixelCaches();
    // The next edit must store its own state, even with the same tag.
    lastTag_.reset();
}

void EditorDocument::undo() {
    if (past_.empty())
        return;
    State state = std::move(past_.back());
    past_.pop_back();
    // Taken before apply() replaces the live state, or redo would have nothing to return to.
    future_.push_back(snapshot());
    apply(std::move(state));
}

void EditorDocument::redo() {
    if (future_.empty())
        return;
    State state = std::move(future_.back());
    future_.pop_back();
    past_.push_back(snapshot());
    apply(std::move(state));
}

void EditorDocument::add(const MarkPtr& mark) {
    beginEdit();
    mark->style = mark->style.bounded(source_.size());
    marks_.push_back(mark);
}

void EditorDocument::remove(const MarkPtr& mark) {
    beginEdit();
    std::erase(marks_, mark);
}

bool EditorDocument::crop(const QRectF& rect) {
    const QRectF picture(0, 0, source_.width(), source_.height());
    const QRectF cut = rect.normalized().intersected(picture);
    // Less than a pixel chosen either way is no crop, even though it would round up to one.
    if (cut.width() < 1 || cut.height() < 1)
        return false;
    // Rounds outward to whole pixels: 10.4 to 20.2 becomes columns 10 to 20, since this QRect's
    // second corner is inclusive.
    const QRect r(QPoint(int(std::floor(cut.left())), int(std::floor(cut.top()))),
                  QPoint(int(std::ceil(cut.right())) - 1, int(std::ceil(cut.bottom())) - 1));
    if (r.width() < 1 || r.height() < 1 || QRectF(r) == picture)
        return false;
    const QImage cropped = partOf(source_, PictureSpace::imageRect(r, source_.height()));
    if (cropped.isNull())
        return false;

    // Called only once the cut has succeeded, so a refused crop leaves no undo step.
    beginEdit();
    std::erase_if(marks_, [&](const MarkPtr& mark) { return !mark->bounds().intersects(QRectF(r)); });
    for (const MarkPtr& mark : marks_)
        mark->translated(QPointF(-r.x(), -r.y()));
    source_ = cropped;
    // Each mosaic carries a layer of the old picture, so the caches go first and new layers come
    // from the cropped one.
    dropPixelCaches();
    for (const MarkPtr& mark : marks_) {
        auto* mosaic = dynamic_cast<MosaicMark*>(mark.get());
        if (!mosaic)
            continue;
        if (const std::optional<QImage> layer = pixelated(mosaic->style.blockSize)) {
            mosaic->layer = *layer;
            mosaic->pixelSize = QSizeF(source_.size());
        }
    }
    return true;
}

std::optional<QImage> EditorDocument::pixelated(double block) {
    if (source_.isNull())
        return std::nullopt;
    int b = int(std::lround(ToolStyle::boundedBlock(block, source_.size())));
    if (b < 3)
        b = 2;
    if (const auto hit = pixelCaches_.find(b); hit != pixelCaches_.end())
        return hit->second;
    const int w = std::max(1, source_.width() / b);
    // Whole division: 101 pixels in blocks of 10 give 10 cells, and never fewer than one.
    const int h = std::max(1, source_.height() / b);
    const QImage small = source_.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (small.isNull())
        return std::nullopt;
    pixelCaches_[b] = small;
    pixelOrder_.push_back(b);
    // Drops the size that was added first, even if it was used lately.
    while (pixelOrder_.size() > 4) {
        pixelCaches_.erase(pixelOrder_.front());
        pixelOrder_.erase(pixelOrder_.begin());
    }
    return small;
}

void EditorDocument::dropPixelCaches() {
    pixelCaches_.clear();
    pixelOrder_.clear();
}

} // namespace quillane
