#pragma once

#include "support/TempHome.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quillane::test {

// The built program run once with developer variables, to its end.
struct ProbeRun {
    int exitCode = -1;
    QString printed;
    QString errors;

    static ProbeRun run(const QStringList& variables, const QStringList& unset = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : unset)
            environment.remove(name);
        for (const QString& variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        QProcess program;
        program.setProcessEnvironment(environment);
        // A relative path the run writes to lands in the test's home, not in the source tree.
        program.setWorkingDirectory(TempHome::current().path());
        // The loop keeps turning meanwhile: the program may be talking to a server of ours.
        QEventLoop loop;
        QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&program, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(90'000, &loop, &QEventLoop::quit);
        program.start(QStringLiteral(QUILLANE_EXECUTABLE), {});
        loop.exec();
        ProbeRun result;
        if (program.state() != QProcess::NotRunning || program.exitStatus() != QProcess::NormalExit) {
            program.kill();
            program.waitForFinished();
            result.errors = QStringLiteral("the program did not end");
            return result;
        }
        result.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        result.printed = QString::fromUtf8(program.readAllStandardOutput());
        result.errors += QString::fromUtf8(program.readAllStandardError());
        return result;
    }

    static QString read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace quillane::test
