#pragma once

#include <QString>
#include <QtGlobal>

namespace quillane {

// Whether a single copied picture file hangs as a picture card (a copy kept in the pictures
// folder) rather than as a file card, and up to what size.
class ImageFileHanging {
public:
    static inline const QString enabledKey = QStringLiteral("imageFilesHangAsPictures");
    static inline const QString limitKey = QStringLiteral("imageFileCopyLimitMB");
    static constexpr qint64 defaultLimitMB = 16;
    static constexpr qint64 minLimitMB = 1;
    static constexpr qint64 maxLimitMB = 1024;
    static constexpr qint64 bytesPerMB = 1'048'576;

    // On unless a false is stored.
    static bool isEnabled();
    // The stored whole number brought into 1 … 1024; 16 when absent or not a whole number.
    static qint64 limitMB();
    static qint64 limitBytes();
};

} // namespace quillane
