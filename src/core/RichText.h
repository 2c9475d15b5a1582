#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

class QMimeData;

namespace quillane {

// The formatted forms of a copied text, kept so that a card copied back keeps its formatting.
struct RichText {
    std::optional<QByteArray> rtf;
    std::optional<QString> html;

    // Larger forms (usually embedded pictures) are not kept.
    static constexpr qsizetype maxRtfBytes = 2'097'152;
    static constexpr qsizetype maxHtmlBytes = 2'097'152;

    static inline const QString rtfType = QStringLiteral("text/rtf");
    static inline const QString htmlType = QStringLiteral("text/html");

    bool operator==(const RichText& other) const = default;

    // Absent when the item holds neither an RTF nor an HTML within its limit.
    static std::optional<RichText> from(const QMimeData& item);
    void write(QMimeData& item) const;

    QJsonObject toJson() const;
    static RichText fromJson(const QJsonValue& json);
};

} // namespace quillane
