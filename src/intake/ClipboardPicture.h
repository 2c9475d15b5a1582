#pragma once

#include "core/Payload.h"
#include "platform/ClipboardContents.h"

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// A picture on the pasteboard (PNG, TIFF or JPEG) made into a PNG file in the pictures
// folder, within bounds read from the picture's header before anything is decoded.
class ClipboardPicture {
public:
    static constexpr qint64 maxPngBytes = 16'777'216;
    static constexpr qint64 maxPixels = 80'000'000;
    static inline const QString pngType = QStringLiteral("image/png");
    static inline const QString tiffType = QStringLiteral("image/tiff");
    static inline const QString jpegType = QStringLiteral("image/jpeg");

    // The picture of a change, written to the pictures folder; none when there is no picture,
    // it is out of bounds, the clipboard moved on to change `latestCount` meanwhile, or it
    // could not be written.
    static std::optional<Payload> imagePayload(const ClipboardContents& contents, qint64 latestCount);

    // The picture as PNG bytes: PNG data as it came, other types encoded anew. None when it
    // does not decode, is out of bounds or its PNG is over maxPngBytes.
    static std::optional<QByteArray> png(const QByteArray& data, const QString& type);

    // The signature and every chunk whole, IHDR first and IEND last, checksums right.
    static bool isWholePng(const QByteArray& data);

    // At least 1×1 and width ≤ maxPixels / height (whole-number division).
    static bool fitsPixelBound(const QSize& size);

    // Writes "Clipboard <stamp>.png" (a numbered name when that is taken) atomically with
    // permissions 0600; the file's path, none when it could not be written.
    static std::optional<QString> save(const QByteArray& png);

    // "yyyy-MM-dd 'at' HH.mm.ss" in local time, whatever the user's locale.
    static QString stamp(const QDateTime& at = QDateTime::currentDateTime());

private:
    static std::optional<QString> firstPictureType(const QStringList& types);
    static std::optional<QByteArray> keptPng(const QByteArray& data);
    static std::optional<QByteArray> encodedPng(const QByteArray& data, const QString& type);
    static bool withinByteCap(const QByteArray& png);
};

} // namespace quillane
