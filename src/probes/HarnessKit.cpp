/*
 * Turns numbers, lists, optionals and rectangles into the text forms used in reports, and waits
 * while the event loop keeps running. Both floating-point widths go through one template, and the
 * rectangle forms are built from its result. spin() is waitUntil() with a condition that never
 * holds, so the two share the same slicing.
 */
#include "probes/HarnessKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quillane {

namespace {

// The shortest text that reads back as the same number, with ".0" when it is whole.
template <class Number> QString shortest(Number value) {
    char text[32];
    // Without a format argument to_chars picks the shortest text that reads back exactly. It
    // writes no terminating zero, so the length comes from the end pointer.
    const auto result = std::to_chars(text, text + sizeof text, value);
    QString written = QString::fromLatin1(text, int(result.ptr - text));
    // A point or an exponent already marks the text as floating, and the letter n catches both nan
    // and inf. So 2 becomes 2.0, while 1e+20 and inf stay as they are.
    if (!written.contains(QLatin1Char('.')) && !written.contains(QLatin1Char('e')) &&
        !written.contains(QLatin1Char('n')))
        written += QStringLiteral(".0");
    return written;
}

} // namespace

QString HarnessKit::boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The C library's own formatting: Qt's rounds a tie such as 4.5 away from zero, printf to even.
QString HarnessKit::fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return QString::fromLatin1(text);
}

QString HarnessKit::listText(const QList<int>& values) {
    QStringList parts;
    for (int value : values)
        parts.append(QString::number(value));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString HarnessKit::quotedList(const QStringList& texts) {
    QStringList quoted;
    for (const QString& text : texts)
        quoted.append(QLatin1Char('"') + text + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString HarnessKit::shortestFloat(float value) { return shortest(value); }

QString HarnessKit::shortestDouble(double value) { return shortest(value); }

QString HarnessKit::optionalText(const std::optional<int>& value) {
    return value ? QStringLiteral("Optional(%1)").arg(*value) : QStringLiteral("nil");
}

QString HarnessKit::orNil(const std::optional<int>& value) {
    return value ? QString::number(*value) : QStringLiteral("nil");
}

QString HarnessKit::rectText(const QRectF& rect) {
    return u'(' + shortestDouble(rect.x()) + QStringLiteral(", ") + shortestDouble(rect.y()) +
           QStringLiteral(", ") + shortestDouble(rect.width()) + QStringLiteral(", ") +
           shortestDouble(rect.height()) + u')';
}

QString HarnessKit::optionalRectText(const std::optional<QRectF>& rect) {
    return rect ? QStringLiteral("Optional(") + rectText(*rect) + u')' : QStringLiteral("nil");
}

qint64 HarnessKit::roundHalfAway(double x) { return qint64(std::round(x)); }

QString HarnessKit::sizeText(qint64 width, qint64 height) {
    return QString::number(width) + QStringLiteral("×") + QString::number(height);
}

void HarnessKit::spin(double seconds) {
    waitUntil([] { return false; }, seconds);
}

// The condition is asked before the clock, so one that already holds returns without turning the
// loop at all.
bool HarnessKit::waitUntil(const std::function<bool()>& done, double seconds) {
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = qint64(seconds * 1000);
    while (!done() && clock.elapsed() < limit) {
        QEventLoop slice;
        // The last slice is cut to the time left: a limit of 50 ms gives slices of about 20, 20
        // and 10 ms.
        QTimer::singleShot(int(std::min<qint64>(20, limit - clock.elapsed())), &slice, &QEventLoop::quit);
        slice.exec();
    }
    // Asked once more, so a condition that came true during the last slice still counts.
    return done();
}

QString HarnessKit::neverReturned(const QString& what, double seconds) {
    return what + QStringLiteral(" never returned within ") + QString::number(int(seconds)) + QStringLiteral("s");
}

} // namespace quillane
