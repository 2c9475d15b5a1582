#pragma once

#include "core/Tolped.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace quillane {

// What the line asks of the subsystems built on top of it (search window, zoom preview,
// markup hand-off, recognition, pictures folder, sounds). Core cannot link them, so the
// application fills these hooks at start-up before it creates the Line. An empty hook is
// a service that is not there: calling it does nothing, and a question it would answer
// gets its "no" answer.
struct LineServices {
    template <typename Result>
    using Answer = std::function<void(Result)>;

    // Closes the search field and empties its text.
    std::function<void()> closeSearch;

    // Replaces the zoom preview's registry with these cards.
    std::function<void(const QList<Tolped>&)> registerZoom;
    // Shows the given card again when the zoom preview shows the card with its identifier.
    std::function<void(const Tolped&)> refreshZoom;

    // Installs the action called with the URL of each picture the editor or the system
    // viewer has just rewritten (replacing any earlier action).
    std::function<void(std::function<void(const QUrl&)>)> setMarkupSaveHook;

    // Recognition of a picture off the main thread; the answer must arrive on the main thread.
    std::function<void(const QUrl& picture, bool urgent, Answer<QStringList>)> scanQRCodes;
    std::function<void(const QUrl& picture, bool urgent, Answer<QString>)> scanText;

    // The app's pictures folder, by absolute paths: whether a file lies inside it, and the
    // sweep of the pictures that no kept card claims.
    std::function<bool(const QString& path)> picturesContain;
    std::function<void(const QSet<QString>& keepingPaths)> sweepPictures;

    // Plays the line's sound for an event ("hang", "remove", "reminder").
    std::function<void(const QString& event)> playSound;
    // The system beep for an action that failed.
    std::function<void()> beep;
};

} // namespace quillane
