/*
 * Reads a picture file's QR codes into a list of text payloads, and separately decides whether one
 * payload is a link. An unreadable picture and a failed read both end as an empty list; only the
 * latter is logged.
 */
#include "intake/QRCodes.h"

#include "intake/ScanInput.h"
#include "platform/Graphemes.h"
#include "platform/QRReader.h"
#include "platform/SystemLog.h"

#include <QFileInfo>

namespace quillane {

QStringList QRCodes::detect(const QUrl& picture) {
    const std::optional<QImage> image = ScanInput::read(picture);
    if (!image)
        return {};
    const QRReader::Reading reading = QRReader::read(*image);
    if (reading.failure) {
        qCWarning(lineLog, "QR read failed for %s: %s",
                  qUtf8Printable(QFileInfo(picture.toLocalFile()).fileName()),
                  qUtf8Printable(*reading.failure));
        return {};
    }
    QStringList payloads;
    for (const std::optional<QString>& payload : reading.payloads)
        if (payload)
            payloads.append(*payload);
    return payloads;
}

std::optional<QUrl> QRCodes::link(const QString& payload) {
    const QString text = payload.trimmed();
    // A lone carriage return is not looked for: only a line feed makes a second line.
    if (text.contains(QLatin1Char('\n')) || Graphemes::count(text) > longestLink)
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    // Text such as "example.com" can parse as a valid relative URL, but it has no scheme and so is
    // not a link.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    if (!linkSchemes.contains(url.scheme().toLower()))
        return std::nullopt;
    return url;
}

} // namespace quillane
