#pragma once

// What a PulseAudio server (the test session's, unless another is named) says, through pactl.
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane::test {

// The name of the test session's null sink, its default sink.
inline const QString sessionSink = QStringLiteral("quillane_null");

// pactl's output; nullopt with the reason in `error` when it fails. `server` as pactl's
// --server takes it; empty for PULSE_SERVER's.
std::optional<QByteArray> pactl(const QStringList& arguments, QString* error,
                                const QString& server = {});
// Empty when the session's PulseAudio answers and has its null sink; else what is wrong.
QString pulseProblem();
// The objects of a list ("sink-inputs", "samples") whose application.process.id is `pid`.
QList<QJsonObject> listedFor(const QString& list, qint64 pid, const QString& server = {});
// The index of the session's sink of that name, or -1.
int sinkIndex(const QString& name);

} // namespace quillane::test
