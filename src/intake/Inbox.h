#pragma once

#include <QDateTime>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace quillane {

// The app's pictures folder ("Pictures" in the data folder), where every picture and screen
// recording that hangs as a card is kept, and the screenshot inbox that points the desktop's
// screenshot tool at it. Files are named by absolute paths. Main thread only.
class Inbox {
public:
    static constexpr const char* enabledKey = "screenshotInboxEnabled";
    static constexpr const char* savedSettingsKey = "screenshotInboxSavedSettings";
    static constexpr const char* screenCaptureAttribute = "user.quillane.isScreenCapture";

    // --- The pictures folder ---

    static QString folder();
    // Creates the folder (0700) when missing and sets 0700 on it; false only when it could
    // not be created.
    static bool prepare();
    // A path in the folder for `fileName` that no file uses yet: the name itself, else the
    // name with " 2", " 3", ... before its extension.
    static QString uniqueURL(const QString& fileName);
    // Copies a picture file into the folder under a unique name; none on failure, and none
    // for anything but a regular file (a link, a pipe or a device is never opened for reading).
    static std::optional<QString> copyImage(const QString& from);
    // Whether the path lies inside the folder (the folder itself does not).
    static bool contains(const QString& path);

    // Every file the app writes into the folder is announced here by its writer, in the same
    // main-thread step as the write: the screenshot watcher then leaves it to its writer, which
    // hangs it itself, instead of hanging it a second time. The shell points the listener at
    // the watcher.
    static void setOwnWriteListener(std::function<void(const QString& path)> listener);
    static void announceOwnWrite(const QString& path);

    static void markAsScreenCapture(const QString& path);
    static bool isScreenCapture(const QString& path);

    // Writes a capture as "Screenshot yyyy-MM-dd 'at' HH.mm.ss.png" (numbered when that name
    // is taken), atomically, and marks it as a screen capture. None when it could not be
    // written, so nothing is hung for it.
    static std::optional<QString> saveCapture(const QImage& picture,
                                              const QDateTime& takenAt = QDateTime::currentDateTime());

    // What writing a capture came to: the file and its bytes, or why there is none.
    struct CaptureFile {
        enum class Failure { none, encoding, writing };
        QString path;
        QByteArray png;
        Failure failure = Failure::none;
        // The file system's own words for a failed write.
        QString error;
    };
    // saveCapture with the reason of a failure. The final rename never replaces a file: a
    // name taken meanwhile moves on to the next numbered one.
    static CaptureFile writeCapture(const QImage& picture,
                                    const QDateTime& takenAt = QDateTime::currentDateTime());
    // "Screenshot yyyy-MM-dd at HH.mm.ss.png" for a moment, in the local time.
    static QString captureFileName(const QDateTime& takenAt);

    // Moves to the Trash the pictures that no kept card claims: pasteboard pictures
    // ("Clipboard ...") at once, screen captures ("Screenshot ..." or marked) once a minute
    // old. Other files stay, and so does anything that arrived after the history was last
    // saved: no card could have claimed it yet.
    static void sweep(const QSet<QString>& keeping);
    // The same, with the clock given (ages are counted up to `now`).
    static void sweep(const QSet<QString>& keeping, const QDateTime& now);

    // --- The screenshot inbox ---

    static bool screenshotInboxEnabled();
    // Stores the setting and, when it changed, emits settingsAnswerChanged with the key. It
    // cannot be switched on where the screenshot tool cannot be redirected: false then.
    static bool setScreenshotInboxEnabled(bool enabled);

    // Whether the desktop has a screenshot folder setting that the inbox can redirect.
    static bool canRedirect();
    // What the settings page and status menu show when canRedirect() is false.
    static QString cannotRedirectReason();

    // Whether the screenshot tool's folder points at the pictures folder.
    static bool isApplied();
    // Saves the user's screenshot folder once, then points the tool at the pictures folder.
    // False when that could not be done.
    static bool apply();
    // Puts the saved folder back, exactly, when the inbox is still applied.
    static void restore();

private:
    static QString stamp(const QDateTime& at);
    static bool isSweepable(const QString& path, const QString& name, const QDateTime& now,
                            const std::optional<QDateTime>& claimsSavedAt);
    static std::optional<QDateTime> historySavedAt();
    static bool pointsHere(const QString& value);
};

} // namespace quillane
