#pragma once

#include "core/Payload.h"
#include "core/Tolped.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QSizeF>
#include <QString>
#include <QUrl>

namespace quillane {

// Card functions shared by the card views and the line. Sizes are in points (Qt pixels).
class PayloadCard {
public:
    // The plain card paper; untinted notes are drawn on it too.
    static QColor paper(bool dark);
    static QColor paper();

    // A text that is not code and is wholly an http, https, ftp, mailto or file URL.
    static bool isLink(const Payload& payload);

    // The size a card takes on the line.
    static QSizeF outerSize(const Tolped& card);

    // The theme icon name for the file's content type, the generic data icon when there is
    // no file or the theme has nothing better.
    static QString fileIconName(const QUrl& url);
    static QIcon fileIcon(const QUrl& url);
    // Where the desktop has no icon theme: our own icon (":/icons/…") for the file's kind of
    // content, a folder, a picture, a sound or a plain document.
    static QString ownFileIconPath(const QUrl& url);

    // Code in the monospaced system font at 12 pt, everything else in the system font at 13 pt.
    static QFont font(const Payload& payload);

    // The content type named by the path's extension is an image type.
    static bool isImageFile(const QUrl& url);
    // Size on disk; 0 when it cannot be read.
    static qint64 diskBytes(const QUrl& url);

    static constexpr double thumbBoxWidth = 156;
    static constexpr double thumbBoxHeight = 104;
    static constexpr double margin = 8;
    static constexpr double noteCardWidth = 218;
    static inline const QSizeF emptyThumbSize{164, 112};
    static inline const QSizeF plainSize{158, 112};
};

} // namespace quillane
