#pragma once

#include <QPointer>
#include <functional>

namespace quillane {

class Line;

// How the settings window reaches the running line and the folder watchers without owning
// either: the application hands both over at launch.
class LineKeeper {
public:
    // The running line; none before launch has set it or after it is gone.
    static Line* line();
    static void setLine(Line* line);

    // Set at launch to resynchronise the folder watchers; the settings window calls
    // syncFolderWatchers() after every change to the watched folders.
    static void setFolderWatchSync(std::function<void()> action);
    static bool hasFolderWatchSync();
    static void syncFolderWatchers();

private:
    struct State {
        QPointer<Line> line;
        std::function<void()> folderWatchSync;
    };
    static State& state();
};

} // namespace quillane
