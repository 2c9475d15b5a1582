#pragma once

#include "core/Note.h"
#include "core/Payload.h"
#include "core/RichText.h"
#include "core/Tolped.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>
#include <utility>

namespace quillane {

// What the line asks of the subsystems built on top of it (search window, zoom preview,
// markup hand-off, recognition, pictures folder, clipboard, reminders, player, sounds,
// alerts). Core cannot link them, so the application fills these hooks at start-up before
// it creates the Line. An empty hook is a service that is not there: calling it does
// nothing, and a question it would answer gets its "no" answer.
struct LineServices {
    template <typename Result>
    using Answer = std::function<void(Result)>;

    // A modal warning with two buttons, the application brought to the front first.
    struct Question {
        QString message;
        QString informative;
        QString accept;   // the first button
        QString decline;  // the second button
    };

    // The wall clock; empty: the system's.
    std::function<QDateTime()> now;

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

    // Replaces the clipboard with one item holding the card and the own-write marker; the
    // formatted forms of a text go with it only `withFormatting`. False when the clipboard
    // could not be taken.
    std::function<bool(const Payload&, const std::optional<RichText>&, bool withFormatting)>
        copyToPasteboard;
    // Puts the card on the clipboard and pastes it into the window in front. False, with the
    // clipboard untouched, when there is nothing to paste into or keys cannot be sent.
    std::function<bool(const Payload&, const std::optional<RichText>&)> pasteIntoFront;

    // Shows the file selected in the file manager.
    std::function<void(const QUrl&)> revealInFileManager;
    // Opens a picture in the built-in image editor, one window per file.
    std::function<void(const QUrl&)> openInEditor;
    // Hands a file to the system's viewer and watches for its save.
    std::function<void(const QUrl&)> openInViewer;

    // Asks the question and answers true when the user chose `accept`.
    std::function<bool(const Question&)> confirm;
    // Tells the user that something they asked for failed: a warning with one button, the
    // application brought to the front first.
    std::function<void(const QString& message, const QString& informative)> alert;

    // Brings the reminders' pending notifications and timers in line with these notes
    // (identifier and note of every stored note card, in rope order).
    std::function<void(const QList<std::pair<QUuid, Note>>&)> reconcileReminders;

    // The file name of the recording being played, and stopping the player.
    std::function<std::optional<QString>()> playingRecording;
    std::function<void()> stopPlayer;

    // Plays the named sound at the volume (0 to 1) for a line event ("hang", "remove",
    // "reminder"). False when there is no sound of that name.
    std::function<bool(const QString& event, const QString& name, double volume)> playSound;
    // The system beep for an action that failed.
    std::function<void()> beep;
};

} // namespace quillane
