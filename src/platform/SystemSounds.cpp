/*
 * Plays the embedded sounds by name: a name is checked against the fixed list and the resources,
 * turned into a resource path and handed to one sound server object that later plays share.
 */
#include "platform/SystemSounds.h"

#include "platform/SoundServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

namespace quillane {

namespace {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/sounds/") + name + QStringLiteral(".wav");
}

} // namespace

QStringList SystemSounds::names() {
    return {QStringLiteral("Basso"), QStringLiteral("Blow"),   QStringLiteral("Bottle"),
            QStringLiteral("Frog"),  QStringLiteral("Funk"),   QStringLiteral("Glass"),
            QStringLiteral("Hero"),  QStringLiteral("Morse"),  QStringLiteral("Ping"),
            QStringLiteral("Pop"),   QStringLiteral("Purr"),   QStringLiteral("Sosumi"),
            QStringLiteral("Submarine"), QStringLiteral("Tink")};
}

bool SystemSounds::exists(const QString& name) {
    return names().contains(name) && QFile::exists(resourcePath(name));
}

bool SystemSounds::play(const QString& name, double volume) {
    auto* app = QCoreApplication::instance();
    // The application is needed as the server's parent, so without one the answer is false, as for
    // an unknown name.
    if (!exists(name) || !app)
        return false;
    // Made with the first play, so that launching connects to no sound server; it goes with the
    // application, before static destruction.
    static QPointer<SoundServer> server;
    // The pointer turns null when the application deletes the server, so it never dangles.
    if (!server)
        server = new SoundServer(app);
    server->play(resourcePath(name), volume);
    return true;
}

} // namespace quillane
