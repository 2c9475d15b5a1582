/*
 * Opens a shared library at the first function lookup, through QLibrary, whose resolve() loads the
 * file when needed. One mutex covers choosing the path, looking up and unloading, so threads take
 * turns; it does not cover calls to the functions handed out.
 */
#include "platform/LoadedModule.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quillane {

LoadedModule::LoadedModule(const QString& fileName, const QString& builtPath)
    : fileName_(fileName), builtPath_(builtPath) {}

QString LoadedModule::locate(const QString& fileName, const QString& builtPath) {
    // applicationDirPath() needs the application object; before that exists only the built path
    // can be answered.
    if (QCoreApplication::instance()) {
        const QString folder = QCoreApplication::applicationDirPath();
        for (const QString& candidate : {folder + QStringLiteral("/../lib/quillane/") + fileName,
                                         folder + QLatin1Char('/') + fileName}) {
            if (QFileInfo::exists(candidate))
                return QFileInfo(candidate).absoluteFilePath();
        }
    }
    return builtPath;
}

void* LoadedModule::resolve(const char* name) {
    const std::lock_guard lock(mutex_);
    // The path is chosen once and kept across unload(), so a first lookup made before the
    // application object exists settles on the built path for good.
    if (!pathChosen_) {
        pathChosen_ = true;
        library_.setFileName(locate(fileName_, builtPath_));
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

void LoadedModule::unload() {
    const std::lock_guard lock(mutex_);
    if (library_.isLoaded())
        library_.unload();
}

} // namespace quillane
