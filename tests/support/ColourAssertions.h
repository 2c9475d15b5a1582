#pragma once

#include <QColor>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>

namespace quillane::test {

// A colour read from a picture matches the one expected within `tolerance` on each of red,
// green and blue; a failure names both.
inline ::testing::AssertionResult near(const QColor& seen, const QColor& expected, int tolerance = 3) {
    const int off = std::max({std::abs(seen.red() - expected.red()), std::abs(seen.green() - expected.green()),
                              std::abs(seen.blue() - expected.blue())});
    if (off <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "saw " << seen.name().toStdString() << ", expected "
                                         << expected.name().toStdString();
}

} // namespace quillane::test
