#pragma once

#include "platform/ScreenGrabError.h"

#include <QImage>
#include <QRectF>
#include <optional>
#include <variant>

class QScreen;

namespace quillane {

// The one way the program reads pixels off the screen: a picture of an area of one screen, or
// of one window by its X id, read from the root window (what is on the screen, covered parts
// included: X keeps no picture of a covered window without a compositor). Main thread only;
// every call asks the X server afresh.
class ScreenGrab {
public:
    using Answer = std::variant<QImage, ScreenGrabError>;

    // The part of `area` (y-up global points) that lies on `screen`, at the screen's pixel
    // density: max(1, size × scale rounded half away from zero) pixels each way. Under 1 × 1
    // point of overlap answers noDisplay before anything is read. X cannot leave this
    // program's windows out of a grab: with `excludingThisApp` the caller has taken them
    // off the area already.
    static Answer areaImage(const QRectF& area, QScreen* screen, bool excludingThisApp);
    // The window's frame as the screen shows it now; noWindow when the window is gone or not
    // mapped.
    static Answer windowImage(quint32 id);

    // Whether the program may read the screen: always on X11. Tests can answer otherwise
    // (none puts the real answer back), and make every grab fail with a given error.
    static bool permitted();
    // Whether an X display answers: Qt's offscreen platform has no screen worth reading.
    static bool displayAnswers();
    static void setPermissionForTesting(std::optional<bool> permitted);
    static void setRefusalForTesting(std::optional<ScreenGrabError> refusal);

    // Pixels per point of a screen.
    static double scale(const QScreen* screen);
    // x rounded half away from zero.
    static int roundHalfAway(double x);
};

} // namespace quillane
