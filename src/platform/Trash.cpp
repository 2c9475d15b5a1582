#include "platform/Trash.h"

#include "platform/AppPaths.h"
#include "platform/TrashNotifier.h"

#include <QDir>
#include <QFile>

namespace quillane {

bool Trash::moveToTrash(const QString& path, QString* error) {
    // Qt 6.4 reports success yet trashes into the current folder when the data home does not
    // exist yet, so it must exist before the call.
    QDir().mkpath(AppPaths::dataHome());
    QFile file(path);
    if (!file.moveToTrash()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    emit TrashNotifier::shared().fileTrashed(path);
    return true;
}

} // namespace quillane
