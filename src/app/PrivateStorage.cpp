#include "app/PrivateStorage.h"

#include "core/QuillaneLog.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

namespace quillane {

void PrivateStorage::secure() {
    for (const QString& folder : {AppPaths::dataFolder(), AppPaths::dataPath(QStringLiteral("logs")),
                                  AppPaths::configFolder()})
        AppPaths::makePrivateFolder(folder);
    for (const QString& file :
         {QuillaneLog::currentLogPath(), QuillaneLog::previousLogPath(), Defaults::defaultFilePath()})
        AppPaths::makePrivateFile(file);
}

} // namespace quillane
