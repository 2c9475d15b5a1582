#pragma once

#include "capture/LastCapture.h"

#include <QRectF>
#include <QString>

namespace quillane {

// The capture self-test's check of Again: nothing offers or answers it while no capture is
// remembered; a remembered area reads back as stored, comes back as the selection and is taken
// by a double click; the Again chip sits between the read and edit chips and answers a press,
// as A does, keeping the area lit until a new frame; and a reading card of that area keeps its
// Done pill at the bar's right end. The remembered capture found at the start is put back.
class AgainChecks {
public:
    static QString againLine();

    // "remembers ok" when what was read back is an area exactly at `region` with no window.
    static QString remembersItem(const std::optional<LastCapture>& readBack, const QRectF& region);
    // "pill at the end ok" when the Done pill ends 8 to 18 points inside the capsule's right
    // end (both exclusive) and starts right of the read chip.
    static QString pillAtEndItem(const QRectF& capsule, const QRectF& done, const QRectF& read);
};

} // namespace quillane
