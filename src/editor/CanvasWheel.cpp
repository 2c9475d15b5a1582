#include "editor/CanvasWheel.h"

#include "core/QuillaneLog.h"
#include "editor/EditorCanvasView.h"

#include <QWheelEvent>
#include <charconv>
#include <cmath>

namespace quillane {

CanvasWheel::CanvasWheel(EditorCanvasView& canvas) : canvas_(canvas) {}

QString CanvasWheel::roundTrip(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

void CanvasWheel::handle(const QWheelEvent& event) {
    const bool precise = !event.pixelDelta().isNull();
    const QPointF delta = precise ? QPointF(event.pixelDelta()) : QPointF(event.angleDelta()) / 120.0;
    // Scrolling up (away from the user) is a negative delta, as the pan's numbers count down.
    // (Adding 0 turns a negated zero into zero.)
    const double dy = -delta.y() + 0.0;
    const double dx = -delta.x() + 0.0;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (lastWheelLog_.msecsTo(now) > 350 && burstCount_ > 0) {
        QuillaneLog::write(
            QStringLiteral("Editor wheel burst: %1 event(s), travel=%2").arg(burstCount_).arg(roundTrip(burstTravel_)));
        burstCount_ = 0;
        burstTravel_ = 0;
    }
    if (!precise && event.phase() == Qt::NoScrollPhase) {
        lastWheelLog_ = now;
        ++burstCount_;
        burstTravel_ += dy;
        zoom(dy, dx, precise);
    } else {
        pan(dy, dx, precise, event.modifiers() & Qt::ShiftModifier, int(event.phase()));
    }
}

void CanvasWheel::zoom(double dy, double dx, bool precise) {
    QuillaneLog::write(QStringLiteral("Editor wheel: dy=%1 dx=%2 precise=%3 \u2192 zoom")
                           .arg(roundTrip(dy), roundTrip(dx), precise ? QStringLiteral("true") : QStringLiteral("false")));
    if (dy == 0)
        return;
    if (precise)
        canvas_.setZoom(canvas_.scale() * std::exp(-0.0015 * dy));
    else
        canvas_.stepZoom(dy > 0 ? -1 : 1, 5);
}

void CanvasWheel::pan(double dy, double dx, bool precise, bool shift, int phase) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (lastPanLog_.msecsTo(now) >= 500) {
        lastPanLog_ = now;
        QuillaneLog::write(QStringLiteral("Editor pan: dy=%1 dx=%2 precise=%3 phase=%4 momentum=0")
                               .arg(roundTrip(dy), roundTrip(dx), precise ? QStringLiteral("true") : QStringLiteral("false"))
                               .arg(phase));
    }
    const double factor = precise ? 1 : 10;
    double horizontal = dx * factor;
    double vertical = dy * factor;
    if (shift && horizontal == 0) {
        horizontal = vertical;
        vertical = 0;
    }
    // The picture follows the fingers: a scroll that counts up moves it down the screen.
    canvas_.panBy(QPointF(-horizontal, -vertical));
}

} // namespace quillane
