#include "platform/LoadedModule.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quillane {

LoadedModule::LoadedModule(const QString& fileName, const QString& builtPath)
    : fileName_(fileName), builtPath_(builtPath) {}

void* LoadedModule::resolve(const char* name) {
    const std::lock_guard lock(mutex_);
    if (!pathChosen_) {
        pathChosen_ = true;
        QString path = builtPath_;
        if (QCoreApplication::instance()) {
            const QString beside =
                QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName_;
            if (QFileInfo::exists(beside))
                path = beside;
        }
        library_.setFileName(path);
    }
    void* found = reinterpret_cast<void*>(library_.resolve(name));
    if (!found)
        qCWarning(lineLog, "Module function %s unavailable: %s", name,
                  qPrintable(library_.errorString()));
    return found;
}

bool LoadedModule::isLoaded() {
    const std::lock_guard lock(mutex_);
    return library_.isLoaded();
}

} // namespace quillane
