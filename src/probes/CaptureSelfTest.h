#pragma once

#include "capture/PickableWindow.h"
#include "core/TextBlock.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QScreen;

namespace quillane {

// The capture overlay's self-test: every check of the overlay run without a user, one report
// line each.
class CaptureSelfTest {
public:
    // The report, one line per check in a fixed order, joined by line feeds.
    static std::optional<QString> run();
    // "capture windows: <n> pickable, front <owner> <w>×<h> at <x>,<y>, <own> of this app".
    static QString windowsLine(const QList<PickableWindow>& windows);
    // How long a result card of four rows takes to show all its rows.
    static QString revealLine();
};

} // namespace quillane
