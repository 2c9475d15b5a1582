/*
 * Puts links read from QR codes and links about to be opened through the same scheme check.
 */
#include "lineui/LinkOpener.h"

#include "core/QuillaneLog.h"
#include "intake/QRCodes.h"

#include <QDesktopServices>

namespace quillane {

bool LinkOpener::isSafe(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // QUrl holds a mail address in the path with no host, so the host test cannot serve here.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

std::optional<QUrl> LinkOpener::linkInCode(const QString& payload) {
    const std::optional<QUrl> link = QRCodes::link(payload);
    if (!link || !isSafe(*link))
        return std::nullopt;
    return link;
}

bool LinkOpener::open(const QUrl& url) {
    if (!isSafe(url)) {
        // Only the scheme is logged, not the rest of the link.
        QuillaneLog::write(QStringLiteral("Link not opened: scheme ") + url.scheme());
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace quillane
