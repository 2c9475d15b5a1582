#include "platform/DesktopOpener.h"

#include "platform/CreationMask.h"

#include <QDesktopServices>

namespace quillane {

void DesktopOpener::install() {
    // Lives as long as the process: the handlers name it.
    static auto* opener = new DesktopOpener;
    for (const char* scheme : {"file", "http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), opener, "open");
}

void DesktopOpener::open(const QUrl& url) {
    CreationMask::startDetachedForUser(QStringLiteral("xdg-open"),
                                       {QString::fromUtf8(url.toEncoded())});
}

} // namespace quillane
