#pragma once

#include "editor/EditorMark.h"

#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quillane {

// The picture of one editor window, its marks in paint order, and undo by whole-document
// snapshots. A snapshot shares the picture (QImage is shared until written to, and nothing
// paints into `source`) and holds clones of the marks.
class EditorDocument {
public:
    // Milliseconds on a steady clock; tests pass their own.
    using Clock = std::function<qint64()>;

    explicit EditorDocument(QImage source, Clock clock = {});

    const QImage& source() const { return source_; }
    const std::vector<MarkPtr>& marks() const { return marks_; }
    bool canUndo() const { return !past_.empty(); }
    bool canRedo() const { return !future_.empty(); }
    size_t undoDepth() const { return past_.size(); }

    // Called before every change. A tagged edit joins the current step while the same tag
    // follows within 1.2 s of the latest; an untagged one always makes a step of its own.
    void beginEdit(const std::optional<QString>& tag = std::nullopt);
    void undo();
    void redo();

    // Appends the mark on top, its style bounded for this picture.
    void add(const MarkPtr& mark);
    // Removes this very mark; the step is made even when the mark is not there.
    void remove(const MarkPtr& mark);
    // Cuts picture and marks to `rect` (picture space) grown to whole pixels. Refused (false,
    // nothing changed) when less than a pixel either way remains or the rectangle is the whole
    // picture. Marks outside are dropped, the rest moved; mosaics get the new picture's blocks.
    bool crop(const QRectF& rect);
    // The picture scaled down smoothly to one pixel per block; the block size is held to
    // 2 … the picture's larger side, rounded half away from zero, under 3 taken as 2. Four
    // sizes are kept, the oldest made dropped first.
    std::optional<QImage> pixelated(double block);

    // The block sizes cached, oldest first (for tests and the benchmark).
    const std::vector<int>& pixelOrder() const { return pixelOrder_; }

    static constexpr qint64 joinWindowMs = 1200;

private:
    struct State {
        QImage source;
        std::vector<MarkPtr> marks;
    };

    State snapshot() const;
    void apply(State state);
    void dropPixelCaches();

    QImage source_;
    std::vector<MarkPtr> marks_;
    std::vector<State> past_;
    std::vector<State> future_;
    std::map<int, QImage> pixelCaches_;
    std::vector<int> pixelOrder_;
    std::optional<QString> lastTag_;
    std::optional<qint64> lastEdit_;
    Clock clock_;
};

} // namespace quillane
