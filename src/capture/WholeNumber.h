#pragma once

#include <QString>
#include <cmath>

namespace quillane {

// A size or count as the capture's labels show it: the whole part, without a fraction.
inline QString wholeNumber(double number) {
    return QString::number(qint64(std::trunc(number)));
}

} // namespace quillane
