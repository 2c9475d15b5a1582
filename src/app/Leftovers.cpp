/*
 * Adds up what the sweeps of the three folders and of the unfinished exports report, and writes
 * one log line when either count is above zero, so a launch that finds nothing to remove leaves no
 * line in the log.
 */
#include "app/Leftovers.h"

#include "core/QuillaneLog.h"
#include "intake/Inbox.h"
#include "intake/Transfer.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

namespace quillane {

void Leftovers::remove() {
    int files = 0;
    for (const QString& folder : {AppPaths::dataFolder(), Inbox::folder(), AppPaths::configFolder()})
        files += AtomicFile::removeLeftovers(folder);
    const int exports = Transfer::removeUnfinishedExports(AppPaths::dataFolder());
    if (files > 0 || exports > 0)
        QuillaneLog::write(QStringLiteral("Removed what an earlier run left unfinished: %1 "
                                          "temporary files, %2 export folders")
                               .arg(files)
                               .arg(exports));
}

} // namespace quillane
