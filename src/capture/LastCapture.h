#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <optional>

namespace quillane {

// The frame of the most recent capture, kept across launches in the setting "lastCapture" as
// JSON bytes ({"kind":"area","rect":[[120,300],[800,600]]}), so that Again can put it back.
// The rectangle is in y-up global points.
struct LastCapture {
    enum class Kind { area, window, screen, long_, words, translate };

    static inline const QString key = QStringLiteral("lastCapture");
    // The greatest magnitude a stored number may have; beyond it, or not finite, the stored
    // value reads as no last capture.
    static constexpr double largest = 1'000'000;

    Kind kind = Kind::area;
    QRectF rect;
    std::optional<quint32> windowID;

    static QString name(Kind kind);
    static std::optional<Kind> kindNamed(const QString& name);

    QByteArray encoded() const;
    static std::optional<LastCapture> decoded(const QByteArray& json);

    // The stored record, or none for a missing or unreadable value.
    static std::optional<LastCapture> stored();
    // Replaces the stored record; none removes it.
    static void store(const std::optional<LastCapture>& record);
    // Stores the record when its rectangle is at least 1 × 1 point; a smaller one leaves the
    // earlier record in place.
    static void remember(Kind kind, const QRectF& rect, std::optional<quint32> windowID = {});

    // "area 800×600 at 120,300": each number cut toward zero.
    QString description() const;

    bool operator==(const LastCapture&) const = default;
};

} // namespace quillane
