/*
 * Maps take names to paths and creates the folders that hold them. Both path functions ask
 * isTakeName first and return nothing for other names, which is why discard can remove whatever
 * they return. prepare() passes the recordings folder to makeFolders, which reports failure
 * through its result and the optional error text.
 */
#include "core/RecordingStore.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace quillane {

QString RecordingStore::folder() {
    return AppPaths::dataPath(QStringLiteral("Recordings"));
}

bool RecordingStore::prepare(QString* error) {
    return makeFolders(folder(), error);
}

void RecordingStore::discard(const QString& name) {
    if (const auto copy = playbackCopyOf(name))
        QFile::remove(*copy);
    if (const auto take = pathOf(name))
        QFile::remove(*take);
}

bool RecordingStore::isTakeName(const QString& name) {
    // \A and \z bind the whole string; "$" would also accept a newline after the name. No slash
    // can match, so a name cannot lead out of its folder.
    static const QRegularExpression form(
        QStringLiteral("\\A[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.m4a\\z"));
    return form.match(name).hasMatch();
}

std::optional<QString> RecordingStore::pathOf(const QString& name) {
    if (!isTakeName(name))
        return std::nullopt;
    return folder() + QLatin1Char('/') + name;
}

QString RecordingStore::playbackFolder() {
    return AppPaths::cacheFolder() + QStringLiteral("/Playback");
}

std::optional<QString> RecordingStore::playbackCopyOf(const QString& name) {
    if (!isTakeName(name))
        return std::nullopt;
    return playbackFolder() + QLatin1Char('/') + name + QStringLiteral(".wav");
}

bool RecordingStore::makeFolders(const QString& path, QString* error) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    // Climbs to the nearest existing folder, putting parents in front: if only "/d" exists,
    // "/d/a/b" gives "/d/a", then "/d/a/b", the order mkdir needs. The root is its own parent and
    // ends the climb.
    for (QString walk = absolute; !QFileInfo(walk).isDir();) {
        missing.prepend(walk);
        const QString parent = QFileInfo(walk).path();
        if (parent == walk)
            break;
        walk = parent;
    }
    for (const QString& folder : missing) {
        const QByteArray native = QFile::encodeName(folder);
        // EEXIST is tolerated because the folder may have appeared since the climb.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = QStringLiteral("cannot create ") + folder + QStringLiteral(": ") +
                         QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // The umask may have taken bits away; a folder made here is owner-only all the same.
        AppPaths::makePrivateFolder(folder);
    }
    // EEXIST is also what mkdir reports when a plain file has the name; that case is caught here.
    if (!QFileInfo(absolute).isDir()) {
        if (error)
            *error = absolute + QStringLiteral(" is not a folder");
        return false;
    }
    return true;
}

} // namespace quillane
