#include "app/PrivateStorage.h"

#include "core/QuillaneLog.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

namespace quillane {

void PrivateStorage::secure() {
    for (const QString& folder : {AppPaths::dataFolder(), AppPaths::dataPath(QStringLiteral("logs")),
                                  AppPaths::configFolder()})
        AppPaths::makePrivateFolder(folder);
    // QtProject.conf is Qt's: the file dialog keeps the folders it was last shown there.
    for (const QString& file :
         {QuillaneLog::currentLogPath(), QuillaneLog::previousLogPath(), Defaults::defaultFilePath(),
          AppPaths::configHome() + QStringLiteral("/QtProject.conf")})
        AppPaths::makePrivateFile(file);
}

} // namespace quillane
