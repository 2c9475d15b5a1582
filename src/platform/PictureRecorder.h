#pragma once

#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <memory>

namespace quillane {

class PictureRecordingEngine;

// A paint device that keeps what is painted on it as pictures placed, so that whoever holds
// the pictures already (the X server) can lay them again without their pixels. That works
// only while nothing but pictures is painted: a line, a fill, text or a clip leaves the
// recording incomplete.
class PictureRecorder : public QPaintDevice {
public:
    struct Placed {
        QImage image;
        QRect source;         // the pixels of the image drawn
        QTransform transform; // from the image's pixels to the device's
        double opacity = 1;
        bool smooth = false;   // resampled between pixels when it does not land on whole pixels
        bool replaces = false; // takes the place of what lies beneath instead of lying over it
    };

    // `size` in device-independent pixels; `pixelRatio` device pixels to one of them.
    PictureRecorder(QSize size, double pixelRatio, int dotsPerInch = 96);
    ~PictureRecorder() override;

    QPaintEngine* paintEngine() const override;

    bool complete() const { return complete_; }
    const QList<Placed>& placed() const { return placed_; }

    // Called by the engine.
    void place(Placed picture) { placed_.append(std::move(picture)); }
    void giveUp() { complete_ = false; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    double pixelRatio_;
    int dotsPerInch_;
    bool complete_ = true;
    QList<Placed> placed_;
    std::unique_ptr<PictureRecordingEngine> engine_;
};

} // namespace quillane
