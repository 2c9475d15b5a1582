#pragma once

#include "platform/ImageRegistration.h"

#include <QImage>
#include <QString>
#include <optional>
#include <variant>

namespace quillane {

// Joins the frames of a long scrolling capture into one tall picture. Each new frame is
// registered against the last kept one; the shift is confirmed on the rows both share, and the
// frame is painted into the stitched rows at its place. Only the stitched rows and the last
// kept frame are held, never every frame. Rows of the stitched picture grow downwards from the
// first frame's top (row 0); a frame above it has a negative top. Main thread only.
class LongStitcher {
public:
    struct Advanced {
        int pixels = 0;
    };
    struct Lost {
        QString reason; // localized
    };
    struct Still {};
    using Step = std::variant<Advanced, Lost, Still>;

    static constexpr int tallest = 20'000;
    static constexpr double bandLimit = 0.03;
    // A shift's shared rows must differ at most this share of what the frames differ unmoved.
    // At the right shift only what changed meanwhile differs (a scroll bar's thumb, a cursor);
    // two pages of prose matched a wrong shift at over 0.4.
    static constexpr double mostOfUnmoved = 0.25;
    // A frame that differs from the last is still, not lost, only while at least this share of
    // its rows showing anything is unchanged.
    static constexpr double leastUnchangedWhenStill = 0.5;

    void start(const QImage& frame);
    Step append(const QImage& frame);
    std::optional<QImage> image() const;

    int frameCount() const { return frameCount_; }
    int minTop() const { return minTop_; }
    int maxBottom() const { return maxBottom_; }
    int height() const { return maxBottom_ - minTop_; }

    // The content's vertical move from `a` to `b` in pixels, confirmed on the shared band;
    // none when it cannot be told.
    std::optional<int> advance(const QImage& a, const QImage& b);
    // The mean absolute difference of two pictures' 16 × 16 RGBA thumbnails, 0 to 1.
    static std::optional<double> meanDifference(const QImage& a, const QImage& b);
    static QByteArray signature(const QImage& picture, int side);

    // The texts of the three ways a frame is lost, in English.
    static const char* changedSize;
    static const char* tooFast;
    static const char* tooLong;

private:
    std::optional<int> closestShift(const QImage& a, const QImage& b);
    bool bandMatches(const QImage& a, const QImage& b, int shift) const;
    static double sharedRowsDifference(const QImage& a, const QImage& b, int shift);
    static double unchangedRowsShare(const QImage& a, const QImage& b);
    void paintIn(const QImage& frame, int top);

    ImageRegistration registration_;
    QImage last_;
    QSize size_;
    int lastTop_ = 0;
    int minTop_ = 0;
    int maxBottom_ = 0;
    int frameCount_ = 0;
    // The stitched rows minTop…maxBottom live at canvas rows origin + minTop…origin + maxBottom;
    // the canvas keeps room both ways so that growing rarely copies.
    QImage canvas_;
    int origin_ = 0;
};

} // namespace quillane
