// Started by SoundServerTest as a program of its own, to follow the sounds' connection through a
// whole run up to the exit: plays each sound named after the first argument, printing
// "played <name> <true|false> <microseconds the call took>" for each, stays for the first
// argument's milliseconds, and quits.
#include "platform/SystemSounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

using namespace quillane;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    for (const QString& name : arguments.mid(1)) {
        QElapsedTimer call;
        call.start();
        const bool played = SystemSounds::play(name, 0.5);
        std::printf("played %s %s %lld\n", qPrintable(name), played ? "true" : "false",
                    call.nsecsElapsed() / 1000);
    }
    std::fflush(stdout);
    QTimer::singleShot(arguments.value(0).toInt(), &app, &QCoreApplication::quit);
    return app.exec();
}
