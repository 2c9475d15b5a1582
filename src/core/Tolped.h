#pragma once

#include "core/Origin.h"
#include "core/Payload.h"
#include "core/RichText.h"

#include <QImage>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <memory>
#include <optional>

namespace quillane {

// One card on the line.
struct Tolped {
    QUuid id = QUuid::createUuid();
    Payload payload;
    Origin origin;
    // Shared so that copies of a card keep the very same picture; equality compares the object.
    std::shared_ptr<const QImage> thumb;
    // The thumbnail's size, known before its pixels are read: a card off the page has none.
    QSize thumbSize;
    std::optional<RichText> rich;
    double tilt = 0;        // resting angle in degrees; not part of equality
    bool falling = false;   // being taken down
    bool flying = false;    // still on its way onto the line
    bool pinned = false;
    std::optional<QStringList> qrcodes;
    std::optional<QString> ocr;

    bool operator==(const Tolped& other) const;

    std::optional<QUrl> url() const { return payload.fileURL(); }
    bool isFile() const;

    // The folded strings a search query is matched against (see folded()).
    static QStringList parts(const Tolped& card);

    // Case- and diacritic-insensitive form of a text, for substring search.
    static QString folded(const QString& text);
};

} // namespace quillane
