/*
 * Grabs the primary screen whole and then one small rectangle of it, cuts the same rectangle out
 * of the first picture, and reports in two lines whether both show the same place. lines() posts
 * the work as a zero-delay timer and turns the event loop until the task marks the shared box
 * finished or the limit passes. The task writes its findings into the box stage by stage and
 * returns early on a failure, so the two texts tell how far it got.
 */
#include "probes/GrabComparison.h"

#include "capture/PictureCut.h"
#include "capture/LongStitcher.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"
#include "probes/HarnessKit.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <memory>
#include <mutex>

namespace quillane {

namespace {

using K = HarnessKit;

// The two texts the grab task writes and the runner reads, under one lock.
class Box {
public:
    void set(const QString& grab, const QString& compare) {
        const std::lock_guard lock(mutex_);
        grab_ = grab;
        compare_ = compare;
    }
    void setCompare(const QString& compare) {
        const std::lock_guard lock(mutex_);
        compare_ = compare;
    }
    // Kept apart from the texts because the comparison has several early returns; the task calls
    // this once, after whichever of them was taken.
    void finish() {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    bool done() const {
        const std::lock_guard lock(mutex_);
        return done_;
    }
    QStringList lines() const {
        const std::lock_guard lock(mutex_);
        return {grab_, compare_};
    }

private:
    mutable std::mutex mutex_;
    // These starting texts are what the report shows when the task never got as far as writing its
    // own.
    QString grab_ = QStringLiteral("capture grab: did not run");
    QString compare_ = QStringLiteral("capture compare: did not run");
    bool done_ = false;
};

QString failedGrab(const ScreenGrabError& error) {
    return QStringLiteral("capture grab: failed ") + error.text();
}

// States the size without judging it. The expected size is the frame times the scale, halves
// rounded up: 1366×768 at 1.25 gives 1707.5 by 960, written as 1708×960.
QString grabLine(const QImage& picture, const QRectF& frame, double scale) {
    return QStringLiteral("capture grab: ") + K::sizeText(picture.width(), picture.height()) +
           QStringLiteral(", screen ") + K::sizeText(qint64(frame.width()), qint64(frame.height())) +
           QStringLiteral(" @") + K::shortestDouble(scale) + QStringLiteral("x, expected ") +
           K::sizeText(K::roundHalfAway(frame.width() * scale), K::roundHalfAway(frame.height() * scale));
}

void compareGrabs(QScreen* screen, Box& box) {
    const QRectF frame = ScreenSpace::frame(screen);
    const ScreenGrab::Answer whole = ScreenGrab::areaImage(frame, screen, false);
    if (const auto* error = std::get_if<ScreenGrabError>(&whole)) {
        box.set(failedGrab(*error), QStringLiteral("capture compare: skipped"));
        return;
    }
    const QImage& picture = std::get<QImage>(whole);
    const QString grab = grabLine(picture, frame, ScreenGrab::scale(screen));
    // From here on later stages replace only the compare text, except a failed second grab, which
    // rewrites both.
    box.set(grab, QStringLiteral("capture compare: did not run"));
    const QRectF rect = GrabComparison::rectangle(screen);
    const std::optional<QImage> crop = PictureCut::crop(picture, rect, frame);
    if (!crop) {
        box.setCompare(QStringLiteral("capture compare: FAILED, the crop came back empty"));
        return;
    }
    const ScreenGrab::Answer part = ScreenGrab::areaImage(rect, screen, false);
    if (const auto* error = std::get_if<ScreenGrabError>(&part)) {
        box.set(failedGrab(*error), QStringLiteral("capture compare: skipped"));
        return;
    }
    const QImage& grabbed = std::get<QImage>(part);
    const QString sizes = QStringLiteral("crop ") + K::sizeText(crop->width(), crop->height()) +
                          QStringLiteral(", grabbed ") + K::sizeText(grabbed.width(), grabbed.height());
    // No value means the two pictures could not be compared, which is reported as a size mismatch
    // and not as a large difference.
    const std::optional<double> difference = LongStitcher::meanDifference(*crop, grabbed);
    if (!difference) {
        box.setCompare(QStringLiteral("capture compare: ") + sizes +
                       QStringLiteral(", sizes disagree — the crop is not the rectangle asked for"));
        return;
    }
    box.setCompare(QStringLiteral("capture compare: ") + sizes + QStringLiteral(", mean difference ") +
                   K::fixed(*difference, 4) + QStringLiteral(" — ") + GrabComparison::verdict(*difference));
}

} // namespace

// Offsets start from the screen's own origin, so a screen placed at 1920,0 gives a rectangle at
// 1960,40.
QRectF GrabComparison::rectangle(const QScreen* screen) {
    const QRectF frame = ScreenSpace::frame(screen);
    return QRectF(frame.x() + 40, frame.y() + 40, 320, 180);
}

// The limit itself counts as different: 0.059 is the same place, 0.06 is not.
QString GrabComparison::verdict(double difference) {
    return difference < samePlaceBelow ? QStringLiteral("same place") : QStringLiteral("DIFFERENT PLACES");
}

QStringList GrabComparison::lines(bool permitted) {
    if (!permitted)
        return {QStringLiteral("capture grab: skipped, no permission"),
                QStringLiteral("capture compare: skipped, no permission")};
    QPointer<QScreen> screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {QStringLiteral("capture grab: no screen"), QStringLiteral("capture compare: no screen")};
    // Shared with the task, which may still be queued when the wait gives up; its own reference
    // keeps the box alive after this method has returned.
    const auto box = std::make_shared<Box>();
    QTimer::singleShot(0, [screen, box] {
        // The screen can be unplugged before the timer fires, which empties the guarded pointer.
        // The task then compares nothing but still finishes, so the wait ends early.
        if (screen)
            compareGrabs(screen, *box);
        box->finish();
    });
    K::waitUntil([&box] { return box->done(); }, waitLimit);
    return box->lines();
}

} // namespace quillane
