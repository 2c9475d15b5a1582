/*
 * Renames an unreadable file within its own folder to a name built from the current second, adding
 * a counter until the name is free. Both outcomes are logged, and the caller learns the new path
 * or gets nothing.
 */
#include "platform/DamagedFile.h"

#include "platform/AppPaths.h"
#include "platform/SystemLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace quillane {

std::optional<QString> DamagedFile::setAside(const QString& path, const QString& what) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".corrupt-") + stamp;
    QString target = base;
    // `exists` follows links and reports a dangling one as absent, so links are tested separately;
    // otherwise such a name would pass as free.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, target)) {
        qCWarning(lineLog, "Could not set the unreadable %s aside as %s", qUtf8Printable(what),
                  qUtf8Printable(target));
        return std::nullopt;
    }
    // A link set aside stays a link: its target is not touched.
    AppPaths::makePrivateFile(target);
    qCWarning(lineLog, "The %s could not be read; set aside as %s", qUtf8Printable(what),
              qUtf8Printable(QFileInfo(target).fileName()));
    return target;
}

} // namespace quillane
