/*
 * Holds one process-wide record of the running line and the folder-watcher action, created on
 * first use, so reads before launch find a null line and an empty action.
 */
#include "core/LineKeeper.h"

#include "core/Line.h"

namespace quillane {

LineKeeper::State& LineKeeper::state() {
    static State shared;
    return shared;
}

Line* LineKeeper::line() { return state().line.data(); }

void LineKeeper::setLine(Line* line) { state().line = line; }

void LineKeeper::setFolderWatchSync(std::function<void()> action) {
    state().folderWatchSync = std::move(action);
}

bool LineKeeper::hasFolderWatchSync() { return bool(state().folderWatchSync); }

void LineKeeper::syncFolderWatchers() {
    if (state().folderWatchSync)
        state().folderWatchSync();
}

} // namespace quillane
