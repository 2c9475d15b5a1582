/*
 * Reports on microphone access in two stages. run() only reads: the process, the permission, the
 * known inputs and the stored record of having asked. ask() then requests access, waits for the
 * answer, puts the stored record back as it was, makes a short trial recording and adds two lines
 * to the report file. The report should be in that file by then, as the new lines go after
 * whatever it holds.
 */
#include "probes/MicrophoneProbe.h"

#include "notes/MicrophonePermission.h"
#include "platform/AtomicFile.h"
#include "platform/AudioCapture.h"
#include "platform/Defaults.h"
#include "probes/HarnessKit.h"
#include "probes/RawRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSysInfo>
#include <QUuid>
#include <unistd.h>

namespace quillane {

namespace {

using K = HarnessKit;

// Limits the listed descriptions, not the count: with 25 inputs the report says 25 and lists the
// first 20.
constexpr int listedInputs = 20;

// What the ask step's answer said, written by the answer, read by the wait.
struct Answer {
    // Empty until the answer arrives, which is what the wait looks for; a refusal fills it as
    // well.
    std::optional<QString> text;
};

// Lines appended to the report file (atomically); lost, like the report, when it cannot be
// written.
void appendLines(const QStringList& lines, const QString& path) {
    // Stays empty for a missing or empty file, so no blank line comes first. Otherwise a line
    // break goes in between, since run() ends its text without one.
    QString text;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    file.close();
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += lines.join(QLatin1Char('\n'));
    AtomicFile::write(path, text.toUtf8());
}

// As the shell sets it: an accessory (1) keeps running with no window open, a regular
// program (0) ends with its last window.
int activationPolicy() { return QGuiApplication::quitOnLastWindowClosed() ? 0 : 1; }

QString recordCheck() {
    const QString path = QDir::tempPath() + QStringLiteral("/quillane-mic-probe-") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
    RawRecorder recorder;
    QString error;
    if (!recorder.create(path, &error)) {
        QFile::remove(path);
        return QStringLiteral("error=") + error;
    }
    // The 0.4 s give the recorder time to get going, and its state and time are read before
    // stop(), so the line describes a recording under way.
    const bool started = recorder.record();
    K::spin(0.4);
    const QString result = QStringLiteral("started=") + K::boolText(started) + QStringLiteral(", recording=") +
                           K::boolText(recorder.isRecording()) + QStringLiteral(", currentTime=") +
                           K::fixed(recorder.currentTime(), 2) + QStringLiteral("s");
    recorder.stop();
    QFile::remove(path);
    return result;
}

} // namespace

std::optional<QString> MicrophoneProbe::run() {
    const QStringList inputs = AudioCapture::inputDescriptions();
    const QString defaultInput = AudioCapture::defaultInputDescription();
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    QStringList lines{
        QStringLiteral("mic probe: pid %1 ppid %2").arg(QCoreApplication::applicationPid()).arg(::getppid()),
        QStringLiteral("mic probe: bundle none"),
        QStringLiteral("mic probe: path ") + QCoreApplication::applicationFilePath(),
        QStringLiteral("mic probe: system ") + QSysInfo::prettyProductName(),
        QStringLiteral("mic probe: usage description not needed"),
        QStringLiteral("mic probe: activation policy %1, active %2").arg(activationPolicy()).arg(K::boolText(active)),
        QStringLiteral("mic probe: permission ") + MicrophonePermission::rawValue(MicrophonePermission::state()),
        QStringLiteral("mic probe: audio inputs %1, default %2")
            .arg(inputs.size())
            .arg(defaultInput.isEmpty() ? QStringLiteral("none") : defaultInput),
        QStringLiteral("mic probe: hasAsked ") +
            K::boolText(Defaults::shared().boolValue(MicrophonePermission::askedKey)),
        QStringLiteral("mic probe: audio inputs seen (%1 lines)").arg(inputs.size()),
    };
    for (qsizetype i = 0; i < std::min<qsizetype>(listedInputs, inputs.size()); ++i)
        lines.append(QStringLiteral("mic probe:   ") + inputs[i]);
    return lines.join(QLatin1Char('\n'));
}

void MicrophoneProbe::ask(const QString& reportPath) {
    QElapsedTimer clock;
    clock.start();
    // Read before the request, so the appended line tells whether the program was active when it
    // asked, not when the answer came.
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // Held by both this function and the callback, so an answer that comes after the 150 s still
    // has somewhere to write.
    auto answer = std::make_shared<Answer>();
    // The probe watches the program's own record of having asked; its own ask leaves it be.
    const QString asked = MicrophonePermission::askedKey;
    // An optional tells an absent key from one with a stored value: afterwards the first is
    // removed again, the second written back.
    const std::optional<QVariant> askedBefore =
        Defaults::shared().contains(asked) ? std::optional(Defaults::shared().value(asked)) : std::nullopt;
    // The clock is copied while running and keeps its start, so the time counts from the beginning
    // of ask().
    MicrophonePermission::request([answer, clock, active](bool granted) {
        answer->text = QStringLiteral("granted=") + K::boolText(granted) + QStringLiteral(" after ") +
                       K::fixed(double(clock.nsecsElapsed()) / 1e9, 2) + QStringLiteral("s, state=") +
                       MicrophonePermission::rawValue(MicrophonePermission::state()) + QStringLiteral(", active=") +
                       K::boolText(active);
    });
    K::waitUntil([answer] { return answer->text.has_value(); }, 150);
    if (askedBefore)
        Defaults::shared().set(asked, *askedBefore);
    else
        Defaults::shared().remove(asked);
    // The trial recording runs whatever the answer was, even with none, so the report also shows
    // what the recorder does without access.
    appendLines({QStringLiteral("mic probe: request ") +
                     answer->text.value_or(QStringLiteral("no answer within 150s (dialog left unanswered)")),
                 QStringLiteral("mic probe: recorder ") + recordCheck()},
                reportPath);
}

} // namespace quillane
