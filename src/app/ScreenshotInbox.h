#pragma once

#include <QObject>
#include <functional>

class QTimer;

namespace quillane {

class ScreenshotWatcher;

// The screenshot inbox switch of the running app: while on, the desktop's screenshot tool
// saves into the pictures folder, a watcher hangs what arrives there, and a 60 s check
// watches that the tool still saves there; when the user has pointed the tool elsewhere
// meanwhile, the inbox switches itself off and leaves the user's choice alone. While it
// lives, the pictures the app writes into the folder itself are announced to its watcher.
class ScreenshotInbox : public QObject {
    Q_OBJECT
public:
    static constexpr int locationCheckMs = 60'000;

    struct Hooks {
        // A new screenshot or recording in the pictures folder.
        std::function<void(const QString& path)> onNew;
        // The folder changed after the watcher's first look (files may have gone).
        std::function<void()> onChange;
    };

    explicit ScreenshotInbox(Hooks hooks = {}, QObject* parent = nullptr);
    ~ScreenshotInbox() override;

    // At launch: redirect again, watch and start the check when the setting is on.
    void resume();
    // Switches the inbox on or off; nothing when the setting already has that value.
    void set(bool on);
    // One run of the 60 s check: a screenshot folder the user changed elsewhere switches the
    // inbox off; a redirect of ours that failed (the desktop's settings could not be written)
    // is tried again and leaves the user's choice on.
    void checkLocation();
    // At the end of the process: the screenshot folder goes back to the user's.
    void restoreOnExit();
    // The watcher leaves the file alone: the app wrote it and hangs it itself.
    void ignore(const QString& path);

    bool isCheckRunning() const { return locationCheck_ != nullptr; }
    ScreenshotWatcher* watcher() const { return watcher_; }

private:
    void startWatcher();
    void stopWatcher();
    void startLocationCheck();
    void stopLocationCheck();

    void redirect();

    Hooks hooks_;
    // The last redirect of the screenshot tool's folder went through.
    bool redirected_ = false;
    ScreenshotWatcher* watcher_ = nullptr;
    QTimer* locationCheck_ = nullptr;
};

} // namespace quillane
