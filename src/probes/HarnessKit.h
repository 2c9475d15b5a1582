#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace quillane {

// What the developer harnesses share: the report's number and list forms, and waits that keep
// the main event loop turning.
class HarnessKit {
public:
    // "true" / "false".
    static QString boolText(bool value);
    // printf's "%.<decimals>f".
    static QString fixed(double value, int decimals);
    // "[1, 2, 3]".
    static QString listText(const QList<int>& values);
    // ["a", "b"]; [] when empty.
    static QString quotedList(const QStringList& texts);
    // The shortest text that reads back as the same single-precision number, with ".0" when it
    // is whole ("1.0", "0.5").
    static QString shortestFloat(float value);
    // The same for a double ("2.0", "1.25").
    static QString shortestDouble(double value);
    // "Optional(<value>)" or "nil".
    static QString optionalText(const std::optional<int>& value);
    // The number or "nil".
    static QString orNil(const std::optional<int>& value);
    // "(120.0, 90.0, 320.0, 180.0)": x, y, width, height, each in the shortest form.
    static QString rectText(const QRectF& rect);
    // "Optional((120.0, 90.0, 320.0, 180.0))" or "nil".
    static QString optionalRectText(const std::optional<QRectF>& rect);
    // x rounded to a whole number, halves away from zero.
    static qint64 roundHalfAway(double x);
    // "<width>×<height>".
    static QString sizeText(qint64 width, qint64 height);

    // Turns the event loop in 0.02 s slices for `seconds`.
    static void spin(double seconds);
    // Turns the event loop in 0.02 s slices until `done` answers true or `seconds` have
    // passed; false when it never did.
    static bool waitUntil(const std::function<bool()>& done, double seconds);
    // "<what> never returned within <seconds>s".
    static QString neverReturned(const QString& what, double seconds);
};

// Report lines appended from any thread.
class HarnessLines {
public:
    void append(const QString& line) {
        const std::lock_guard lock(mutex_);
        lines_.append(line);
    }
    QStringList values() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    QStringList lines_;
};

} // namespace quillane
