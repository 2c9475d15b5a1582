/*
 * Works out what a press, move, release or wheel turn over a card means and calls the matching
 * closure. mouseDown acts at once, starts a seek or opens a press, which can then become a click,
 * a long press or a drag. downPoint_ is set only for an open press; clearing it keeps later moves
 * and the release from acting. Closures that do not go through takePress are called directly, so
 * they must not be set empty.
 */
#include "lineui/GrabView.h"

#include "core/CallIfSet.h"

#include <QLineF>
#include <algorithm>

namespace quillane {

namespace {

// A rectangle holds the points on its left and top edges but not those on its right and
// bottom edges, so that neighbouring zones never both take a point.
bool holds(const QRectF& rect, QPointF point) {
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

} // namespace

GrabView::GrabView() {
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(longPressMs);
    QObject::connect(&holdTimer_, &QTimer::timeout, [this] { holdFired(); });
}

bool GrabView::covers(QPointF card) const {
    return QRectF(QPointF(0, 0), cardSize).adjusted(-reach, -reach, reach, reach).contains(card);
}

bool GrabView::inZoomCorner(QPointF card) const {
    // For a card 160 wide the square takes x from 138 up to 164 and y from -4 up to 22.
    const double right = cardSize.width() + reach;
    return holds(QRectF(right - cornerSize, -reach, cornerSize, cornerSize), card);
}

bool GrabView::inRemoveCorner(QPointF card) const {
    return holds(QRectF(-reach, -reach, cornerSize, cornerSize), card);
}

bool GrabView::inReminderAnswer(QPointF card) const {
    if (paperHeight <= 0 || !isRinging())
        return false;
    return holds(QRectF(94.5, paperHeight - 28, 105.5, 18).adjusted(-4, -2, 4, 2), card);
}

bool GrabView::inRecordingStrip(QPointF card) const {
    return hasRecording && paperHeight > 0 && holds(QRectF(0, paperHeight - 56, 210, 28), card);
}

bool GrabView::isInRecordingTrack(QPointF card) const {
    if (!hasRecording || paperHeight <= 0)
        return false;
    return card.y() >= paperHeight - 56 && card.y() <= paperHeight - 28 && card.x() >= 30 && card.x() <= 200;
}

double GrabView::recordingFraction(QPointF card) const {
    if (!hasRecording || paperHeight <= 0)
        return 0;
    // An x of 34 is the start and 164 the end, so 99 gives 0.5. The clamp covers the wider press
    // zone and a seek dragged outside it.
    return std::clamp((card.x() - 34) / 130, 0.0, 1.0);
}

std::optional<int> GrabView::rowIndex(QPointF card) const {
    // Row boxes are in unscrolled content: with 40 scrolled away, a press at y 50 is tested at y
    // 90.
    const QPointF content(card.x(), card.y() + noteScrollOffset);
    for (const NoteCardLayout::Row& row : noteRows) {
        if (row.box && holds(row.box->adjusted(-2, -2, 2, 2), content))
            return row.index;
    }
    return std::nullopt;
}

// Zones are tried in order, so the earlier wins where two overlap, and a double click counts only
// outside them all.
void GrabView::mouseDown(QPointF card, QPointF window, int clickCount) {
    // The corners act on the first click only: a fast second click must not zoom back out
    // or take down a second time.
    if (inZoomCorner(card)) {
        takePress(clickCount == 1 ? onZoom : std::function<void()>());
    } else if (inRemoveCorner(card)) {
        takePress(clickCount == 1 ? onDiscard : std::function<void()>());
    } else if (inReminderAnswer(card)) {
        takePress(onAcknowledge);
    } else if (inRecordingStrip(card)) {
        pressRecordingStrip(card, clickCount);
    } else if (const std::optional<int> row = noteRows.isEmpty() ? std::nullopt : rowIndex(card)) {
        downPoint_.reset();
        onTick(*row);
    } else if (clickCount == 2) {
        takePress(onDoubleClick);
    } else {
        beginPress(window);
    }
}

void GrabView::takePress(const std::function<void()>& action) {
    downPoint_.reset();
    callIfSet(action);
}

void GrabView::pressRecordingStrip(QPointF card, int clickCount) {
    downPoint_.reset();
    if (clickCount != 1)
        return;
    if (isInRecordingTrack(card)) {
        seeking_ = true;
        onSeekRecording(recordingFraction(card));
    } else {
        onPlayRecording();
    }
}

void GrabView::beginPress(QPointF window) {
    downPoint_ = window;
    startedDrag_ = false;
    didLongPress_ = false;
    onPressChange(true);
    holdTimer_.start();
}

void GrabView::holdFired() {
    if (!downPoint_ || startedDrag_)
        return;
    // downPoint_ stays set until the release; this flag is what keeps the held press from also
    // becoming a click or a drag.
    didLongPress_ = true;
    onPressChange(false);
    onLongPress();
}

void GrabView::endPress() {
    holdTimer_.stop();
    onPressChange(false);
}

void GrabView::mouseUp(int clickCount) {
    // The first release of a double click has already fired onSingleClick on a card that is no
    // note; the second, with a count of 2, must not repeat it.
    if (downPoint_ && !startedDrag_ && !didLongPress_ && clickCount == 1 && payload.kind() != Payload::Kind::note)
        onSingleClick();
    endPress();
    downPoint_.reset();
    didLongPress_ = false;
    seeking_ = false;
}

void GrabView::mouseDragged(QPointF card, QPointF window) {
    if (seeking_) {
        onSeekRecording(recordingFraction(card));
        return;
    }
    if (!downPoint_ || startedDrag_)
        return;
    if (QLineF(*downPoint_, window).length() <= dragDistance || didLongPress_)
        return;
    // Set before the calls below, so that a move arriving during them cannot begin a second drag.
    startedDrag_ = true;
    endPress();
    onDragBegin(card);
}

bool GrabView::scrollWheel(double deltaY) {
    if (noteScrollMax <= 0)
        return false;
    const double scrolled = std::min(std::max(noteScrollOffset - deltaY, 0.0), noteScrollMax);
    // At either end of the note the wheel is still taken, so that it does not go on to the line.
    if (scrolled == noteScrollOffset)
        return true;
    noteScrollOffset = scrolled;
    onNoteScroll(scrolled);
    return true;
}

} // namespace quillane
