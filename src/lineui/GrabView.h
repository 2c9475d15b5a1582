#pragma once

#include "core/NoteCardLayout.h"
#include "core/Payload.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QTimer>
#include <functional>
#include <optional>

namespace quillane {

// The pointer layer over one card: turns presses, releases, movement and the wheel into
// the card's actions. It keeps nothing of the card beyond the press under way; every effect
// goes through the closures, which are replaced whenever the card changes.
//
// Points are card points: x from the card's left edge, y down from its top edge. The layer
// reaches 4 pt beyond the card on every side.
class GrabView {
public:
    static constexpr double reach = 4;
    static constexpr double cornerSize = 26;
    static constexpr double dragDistance = 4;
    static constexpr int longPressMs = 450;

    GrabView();
    GrabView(const GrabView&) = delete;
    GrabView& operator=(const GrabView&) = delete;

    // The card's data.
    Payload payload;
    QSizeF cardSize;
    QList<NoteCardLayout::Row> noteRows;
    double paperHeight = 0;
    bool hasRecording = false;
    double noteScrollMax = 0;
    double noteScrollOffset = 0;

    std::function<void()> onDoubleClick = [] {};
    std::function<void()> onSingleClick = [] {};
    std::function<void()> onDiscard = [] {};
    std::function<void()> onLongPress = [] {};
    std::function<void(bool)> onPressChange = [](bool) {};
    std::function<void()> onZoom = [] {};
    std::function<void(int)> onTick = [](int) {};
    std::function<bool()> isRinging = [] { return false; };
    std::function<void()> onAcknowledge = [] {};
    std::function<void()> onPlayRecording = [] {};
    std::function<void(double)> onSeekRecording = [](double) {};
    std::function<void(double)> onNoteScroll = [](double) {};
    // The press has moved far enough to become a drag of the card; the pointer is now at
    // `card`.
    std::function<void(QPointF card)> onDragBegin = [](QPointF) {};

    // Whether the point lies on the layer.
    bool covers(QPointF card) const;

    // `window` is the pointer in the window's coordinates; it measures the drag distance.
    void mouseDown(QPointF card, QPointF window, int clickCount);
    void mouseUp(int clickCount);
    void mouseDragged(QPointF card, QPointF window);
    // False when the wheel is not the card's and goes on to the line.
    bool scrollWheel(double deltaY);

    bool isPressing() const { return downPoint_.has_value(); }
    bool isSeeking() const { return seeking_; }
    bool startedDrag() const { return startedDrag_; }

    bool isInRecordingTrack(QPointF card) const;
    double recordingFraction(QPointF card) const;
    std::optional<int> rowIndex(QPointF card) const;

private:
    bool inZoomCorner(QPointF card) const;
    bool inRemoveCorner(QPointF card) const;
    bool inReminderAnswer(QPointF card) const;
    bool inRecordingStrip(QPointF card) const;
    void takePress(const std::function<void()>& action);
    void pressRecordingStrip(QPointF card, int clickCount);
    void beginPress(QPointF window);
    void holdFired();
    void endPress();

    std::optional<QPointF> downPoint_;
    bool startedDrag_ = false;
    bool didLongPress_ = false;
    bool seeking_ = false;
    QTimer holdTimer_;
};

} // namespace quillane
