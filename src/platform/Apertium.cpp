/*
 * Runs the `apertium` command-line translator as a child process and reports the result through a
 * callback. The installed mode files decide which modes are accepted; an unknown mode never starts
 * a process. A run ends through one shared closure, reached from the process finishing, failing to
 * start or exceeding the time limit. That closure cuts the process's signals first, so a late one
 * cannot report again.
 */
#include "platform/Apertium.h"

#include "platform/CreationMask.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace quillane {

namespace {

const QString program = QStringLiteral("apertium");
const QString modesFolder = QStringLiteral("/usr/share/apertium/modes");

} // namespace

bool Apertium::isInstalled() {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QStringList Apertium::modes() {
    QStringList names;
    const QStringList files =
        QDir(modesFolder).entryList({QStringLiteral("*.mode")}, QDir::Files | QDir::Readable);
    for (const QString& file : files)
        names.append(file.chopped(5));
    return names;
}

void Apertium::run(const QString& mode, const QString& text, QObject* context,
                   std::function<void(Outcome)> done) {
    if (!modes().contains(mode)) {
        // Answered from the event loop of the context's thread, so `done` does not run before
        // run() has returned.
        QTimer::singleShot(0, context, [done, mode] {
            done({std::nullopt, QStringLiteral("no installed mode ") + mode});
        });
        return;
    }
    auto* process = new QProcess;
    process->setChildProcessModifier(&CreationMask::restoreInChild);
    auto finish = [process, guard = QPointer<QObject>(context), done](Outcome outcome) {
        // kill() leads to a finished signal later; without this disconnect a timed-out run would
        // call `done` a second time.
        process->disconnect();
        process->deleteLater();
        if (guard)
            done(std::move(outcome));
    };
    // As a child of the process, the timer is deleted along with it.
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, process, [process, finish] {
        process->kill();
        finish({std::nullopt, QStringLiteral("the translator took too long and was stopped")});
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, finish](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             const QString why = QString::fromUtf8(process->readAllStandardError())
                                                     .trimmed();
                             finish({std::nullopt, QStringLiteral("the translator failed (") +
                                                       QString::number(code) + QStringLiteral(") ") +
                                                       why});
                             return;
                         }
                         finish({QString::fromUtf8(process->readAllStandardOutput()), {}});
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finish](QProcess::ProcessError error) {
                         // Other errors, such as a crash, are followed by finished, which reports
                         // them; a failed start has no finished signal.
                         if (error == QProcess::FailedToStart)
                             finish({std::nullopt, QStringLiteral("the translator did not start: ") +
                                                       process->errorString()});
                     });
    process->start(program, {QStringLiteral("-u"), mode});
    process->write(text.toUtf8());
    // The channel closes once the text has been written, and the translator then sees the end of
    // its input.
    process->closeWriteChannel();
    limit->start(timeLimitMs);
}

} // namespace quillane
