#pragma once

#include <QList>
#include <QUrl>
#include <optional>

namespace quillane {

// Whether the files that file cards refer to can be opened where they lie, asked before they
// are handed to other programs. Asking never blocks and never reads data: only folders and
// regular files are opened (and closed at once); a FIFO, socket or device file counts as
// blocked from what stat() says, since opening one can wait for ever or act on a device.
class FileAccess {
public:
    // The first URL in list order that cannot be opened; none when all can (or none given).
    static std::optional<QUrl> firstBlocked(const QList<QUrl>& urls);
    // A missing path, a URL that is no local file, a refused open: false.
    static bool canOpen(const QUrl& url);
    // Settings for file access have no place to be opened on this desktop: does nothing.
    static void openSettings();
};

} // namespace quillane
