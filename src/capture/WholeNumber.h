#pragma once

#include <QRectF>
#include <QString>
#include <cmath>

namespace quillane {

// A size or count as the capture's labels show it: the whole part, without a fraction.
inline QString wholeNumber(double number) {
    return QString::number(qint64(std::trunc(number)));
}

// A rectangle's size as the capture's log lines give it: "640×480".
inline QString wholeSize(const QRectF& rect) {
    return wholeNumber(rect.width()) + QStringLiteral("×") + wholeNumber(rect.height());
}

} // namespace quillane
