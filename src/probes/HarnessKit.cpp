#include "probes/HarnessKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <charconv>

namespace quillane {

QString HarnessKit::boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString HarnessKit::fixed(double value, int decimals) { return QString::asprintf("%.*f", decimals, value); }

QString HarnessKit::listText(const QList<int>& values) {
    QStringList parts;
    for (int value : values)
        parts.append(QString::number(value));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString HarnessKit::shortestFloat(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    QString shortest = QString::fromLatin1(text, int(result.ptr - text));
    if (!shortest.contains(QLatin1Char('.')) && !shortest.contains(QLatin1Char('e')) &&
        !shortest.contains(QLatin1Char('n')))
        shortest += QStringLiteral(".0");
    return shortest;
}

void HarnessKit::spin(double seconds) {
    waitUntil([] { return false; }, seconds);
}

bool HarnessKit::waitUntil(const std::function<bool()>& done, double seconds) {
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = qint64(seconds * 1000);
    while (!done() && clock.elapsed() < limit) {
        QEventLoop slice;
        QTimer::singleShot(int(std::min<qint64>(20, limit - clock.elapsed())), &slice, &QEventLoop::quit);
        slice.exec();
    }
    return done();
}

QString HarnessKit::neverReturned(const QString& what, double seconds) {
    return what + QStringLiteral(" never returned within ") + QString::number(int(seconds)) + QStringLiteral("s");
}

} // namespace quillane
