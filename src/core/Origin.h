#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace quillane {

class Payload;

// Where and when a card's content came from.
struct Origin {
    // Absent when no application is named.
    std::optional<QString> app;
    QDateTime at = QDateTime::currentDateTimeUtc();

    Origin() = default;
    explicit Origin(std::optional<QString> app, QDateTime at = QDateTime::currentDateTimeUtc());

    bool operator==(const Origin& other) const = default;

    // "HH:mm" on the 24-hour clock whatever the user's settings, in local time.
    static QString time(const QDateTime& date);

    // The caption under a text card for an available width; absent for every other card. The
    // application's name in it shows its controls as marks and is isolated (U+2068 … U+2069),
    // so that it cannot reorder the time and count after it.
    std::optional<QString> caption(const Payload& payload, double fits) const;

    // An application name shortened from the middle ("Fir…ame") to fit a width.
    static QString shortened(const QString& name, double width);

    // Estimated drawn width of caption text: 4.6 pt per ASCII character, 9.2 pt otherwise.
    static double width(const QString& text);

    // The time for today's notes, otherwise the short local date and the time.
    QString noteCaption() const;

    QJsonObject toJson() const;
    static Origin fromJson(const QJsonValue& json);

    static inline const QString separator = QStringLiteral(" \u00B7 ");
};

} // namespace quillane
