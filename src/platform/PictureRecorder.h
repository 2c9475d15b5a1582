#pragma once

#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <QVarLengthArray>
#include <memory>
#include <utility>

namespace quillane {

class PictureRecordingEngine;

// A paint device that keeps what is painted on it as pictures placed, so that whoever holds
// the pictures already (the X server) can lay them again without their pixels. That works
// only while nothing but pictures is painted: a line, a fill, text or a clip leaves the
// recording incomplete, with a refusal for what painted it.
class PictureRecorder : public QPaintDevice {
public:
    struct Placed {
        QImage image;
        QRect source;         // the pixels of the image drawn
        QTransform transform; // from the image's pixels to the device's
        double opacity = 1;
        bool smooth = false;   // resampled between pixels when it does not land on whole pixels
        bool replaces = false; // takes the place of what lies beneath instead of lying over it
        const QPaintDevice* painted = nullptr; // what was being painted: a widget, when redirected
    };
    // What painted something other than a picture, and how many pictures lay before its first
    // picture or refusal.
    struct Refusal {
        const QPaintDevice* painted = nullptr;
        qsizetype firstAt = 0;
    };

    // `size` in device-independent pixels; `pixelRatio` device pixels to one of them.
    PictureRecorder(QSize size, double pixelRatio, int dotsPerInch = 96);
    ~PictureRecorder() override;

    QPaintEngine* paintEngine() const override;
    QSize size() const { return size_; }
    double pixelRatio() const { return pixelRatio_; }
    int dotsPerInch() const { return dotsPerInch_; }

    bool complete() const { return refusals_.isEmpty(); }
    // Forgets what was recorded, to record again (a painter may stay active on it).
    void restart();
    const QList<Placed>& placed() const { return placed_; }
    // The pictures placed, handed over: the recorder keeps none.
    QList<Placed> takePlaced() { return std::exchange(placed_, {}); }
    const QList<Refusal>& refusals() const { return refusals_; }

    // Called by the engine.
    void place(Placed picture);
    void refuse(const QPaintDevice* painted);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    double pixelRatio_;
    int dotsPerInch_;
    QList<Placed> placed_;
    QList<Refusal> refusals_;
    // Where each painted thing's first picture lies in placed_: a frame paints few things.
    QVarLengthArray<std::pair<const QPaintDevice*, qsizetype>, 8> firstPlaced_;
    qsizetype firstPlacedOf(const QPaintDevice* painted) const;
    std::unique_ptr<PictureRecordingEngine> engine_;
};

} // namespace quillane
