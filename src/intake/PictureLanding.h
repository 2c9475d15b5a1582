#pragma once

#include "core/Payload.h"

#include <QString>

namespace quillane {

// Brings the pictures of incoming cards into the live pictures folder and points the cards
// at them. A card whose picture the bundle does not hold, or whose copy fails, keeps its URL.
class PictureLanding {
public:
    PictureLanding(QString bundlePictures, QString livePictures);

    Payload landed(const Payload& payload) const;
    // Whether the bundle holds a picture for this image payload (false for any other payload).
    bool holdsPictureOf(const Payload& payload) const;

    // The file name a picture URL names: its last path component, percent-decoded; none when
    // that names nothing inside a folder ("", ".", "..", or holding "/" or NUL).
    static std::optional<QString> pictureName(const QUrl& url);

private:
    // Where the bundle's picture `name` lives in the live folder; none when it could not go.
    std::optional<QString> land(const QString& name) const;
    std::optional<QString> copyInto(const QString& source, const QString& target) const;

    QString bundlePictures_;
    QString livePictures_;
};

} // namespace quillane
