#pragma once

#include <QObject>

class QTimer;

namespace quillane {

// The screenshot inbox switch of the running app: while on, the desktop's screenshot tool
// saves into the pictures folder and a 60 s check watches that it still does; when the user
// has pointed the tool elsewhere meanwhile, the inbox switches itself off and leaves the
// user's choice alone.
class ScreenshotInbox : public QObject {
    Q_OBJECT
public:
    static constexpr int locationCheckMs = 60'000;

    explicit ScreenshotInbox(QObject* parent = nullptr);

    // At launch: redirect again and start the check when the setting is on.
    void resume();
    // Switches the inbox on or off; nothing when the setting already has that value.
    void set(bool on);
    // One run of the 60 s check.
    void checkLocation();
    // At the end of the process: the screenshot folder goes back to the user's.
    void restoreOnExit();

    bool isCheckRunning() const { return locationCheck_ != nullptr; }

private:
    void startLocationCheck();
    void stopLocationCheck();

    QTimer* locationCheck_ = nullptr;
};

} // namespace quillane
