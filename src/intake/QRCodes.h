#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace quillane {

// The QR codes of a picture, read on the device, and the rule that tells a link among their
// payloads. Stateless; may run on any thread.
class QRCodes {
public:
    static inline const QStringList linkSchemes{QStringLiteral("http"), QStringLiteral("https"),
                                                QStringLiteral("ftp"), QStringLiteral("mailto"),
                                                QStringLiteral("file")};
    static constexpr qsizetype longestLink = 2048; // characters

    // The text payloads of the picture's QR codes in the order found, neither trimmed nor
    // de-duplicated; codes holding binary content are left out. Empty when none is found or
    // the file cannot be read.
    static QStringList detect(const QUrl& picture);

    // The payload as a link: one line of at most 2048 characters once trimmed, that parses as
    // a URL of one of the link schemes (any case). None otherwise.
    static std::optional<QUrl> link(const QString& payload);
};

} // namespace quillane
