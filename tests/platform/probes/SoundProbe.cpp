// Started by SoundServerTest as a program of its own, to follow the sounds' connection through a
// whole run up to the exit: plays each sound named after the first argument, printing
// "played <name> <true|false> <microseconds the call took>" for each, stays for the first
// argument's milliseconds, quits, and prints "quit in <milliseconds>" once the application,
// and with it the sounds' connection, is gone.
#include "platform/SystemSounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

using namespace quillane;

namespace {

void playAll(const QStringList& names) {
    for (const QString& name : names) {
        QElapsedTimer call;
        call.start();
        const bool played = SystemSounds::play(name, 0.5);
        std::printf("played %s %s %lld\n", qPrintable(name), played ? "true" : "false",
                    call.nsecsElapsed() / 1000);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int code = 0;
    QElapsedTimer quitting;
    {
        QCoreApplication app(argc, argv);
        const QStringList arguments = app.arguments().mid(1);
        playAll(arguments.mid(1));
        QTimer::singleShot(arguments.value(0).toInt(), &app, &QCoreApplication::quit);
        code = app.exec();
        quitting.start();
    }
    std::printf("quit in %lld\n", quitting.elapsed());
    return code;
}
