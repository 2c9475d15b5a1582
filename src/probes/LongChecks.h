#pragma once

#include <QImage>
#include <QString>

namespace quillane {

// The capture self-test's check of the long-capture stitcher: frames cut from one synthetic
// page as a scrolling window would show them, stitched and compared with the page.
class LongChecks {
public:
    static QString longLine();
    // Bars of colour like lines of text, the same on every run; the first bar sits on the
    // picture's bottom edge.
    static QImage syntheticPage(int width, int height);
};

} // namespace quillane
