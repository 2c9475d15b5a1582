/*
 * Questions a PulseAudio server by running the pactl program and picking apart what it prints. The
 * other functions go through pactl(), which returns nothing on failure. The two lookups turn that
 * into an empty list or -1, so their callers can't tell a failed call from a missing entry, while
 * pulseProblem() passes the reason on as text.
 */
#include "platform/PulseSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace quillane::test {

// `error` must point to a string, and is written only on failure. An empty `server` leaves the
// choice to pactl itself.
std::optional<QByteArray> pactl(const QStringList& arguments, QString* error,
                                const QString& server) {
    const QStringList all =
        server.isEmpty() ? arguments : QStringList{"--server=" + server} + arguments;
    QProcess process;
    process.start(QStringLiteral("pactl"), all);
    // The wait comes first, as exit status and code mean something only once the process has
    // ended. It also fails if pactl can't be started or takes over 5 seconds.
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("pactl %1: %2 %3")
                     .arg(all.join(' '), process.errorString(),
                          QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

QString pulseProblem() {
    QString error;
    const QString server = qEnvironmentVariable("PULSE_SERVER", QStringLiteral("(not set)"));
    if (!pactl({QStringLiteral("info")}, &error))
        return QStringLiteral("No PulseAudio server answers at PULSE_SERVER=%1 (%2). Run the tests "
                              "inside the test session: scripts/test, or scripts/session.sh's "
                              "quillane_session_start.")
            .arg(server, error);
    // Reached only after the server has answered, so -1 points to the sink and not to the
    // connection.
    if (sinkIndex(sessionSink) < 0)
        return QStringLiteral("PulseAudio at %1 has no sink \"%2\"; the test session loads it.")
            .arg(server, sessionSink);
    return QString();
}

QList<QJsonObject> listedFor(const QString& list, qint64 pid, const QString& server) {
    QString error;
    const auto json =
        pactl({QStringLiteral("--format=json"), QStringLiteral("list"), list}, &error, server);
    QList<QJsonObject> found;
    if (!json)
        return found;
    for (const QJsonValue& value : QJsonDocument::fromJson(*json).array()) {
        const QJsonObject object = value.toObject();
        const QJsonObject properties = object.value("properties").toObject();
        // Compared as text. An entry without the property yields an empty string, which no number
        // equals, so it is passed over.
        if (properties.value("application.process.id").toString() == QString::number(pid))
            found.append(object);
    }
    return found;
}

int sinkIndex(const QString& name) {
    QString error;
    const auto list =
        pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, &error);
    for (const QByteArray& line : list.value_or(QByteArray()).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Fields are separated by tabs, the index first and the name second: "3\tname" gives 3.
        // The size check skips the empty line after the last break.
        if (fields.size() > 1 && fields[1] == name.toUtf8())
            return fields[0].toInt();
    }
    return -1;
}

} // namespace quillane::test
