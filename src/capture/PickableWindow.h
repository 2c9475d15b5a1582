#pragma once

#include <QRectF>
#include <QString>
#include <QtGlobal>

namespace quillane {

// A window a click on the capture overlay can take. The frame is in y-up global points.
struct PickableWindow {
    quint32 id = 0;
    QRectF frame;
    QString owner;
    bool isOwn = false;

    bool operator==(const PickableWindow&) const = default;
};

} // namespace quillane
