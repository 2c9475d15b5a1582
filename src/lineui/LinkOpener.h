#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace quillane {

// The one road by which the line hands a link to the desktop's default handler. Only web and
// mail links go: a link read from a picture or a card could otherwise name a local file or a
// program's own scheme, and opening it would run whatever the desktop associates with it.
class LinkOpener {
public:
    // http and https with a host, or mailto with an address.
    static bool isSafe(const QUrl& url);
    // The link a QR code holds (QRCodes::link) when it is also safe to open; none otherwise.
    static std::optional<QUrl> linkInCode(const QString& payload);
    // Hands a safe link to the desktop; false, without opening anything, for any other.
    static bool open(const QUrl& url);
};

} // namespace quillane
