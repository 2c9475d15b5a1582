#pragma once

#include <QIcon>
#include <QString>

namespace quillane {

// The tray's clipboard picture: filled while the clipboard is watched, outlined otherwise.
// Drawn here so that it looks the same under every icon theme.
class StatusIcon {
public:
    static QIcon make(bool watching);
    static QString symbolName(bool watching);
    // The tooltip: localized while watching, the bare name otherwise.
    static QString description(bool watching);
};

} // namespace quillane
