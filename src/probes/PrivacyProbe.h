#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quillane {

// Self-test of window privacy: a green and a magenta square on the screen, the magenta one
// kept out of capture, pictured by three methods (this program's own grab, a plain read of
// the root window, and ffmpeg's x11grab), with a verdict per method; then whether the
// setting reaches a line panel made while it is on and after it is turned off. Report lines
// begin "privacy ". On X11 only the program's own grab can leave a window out, so the
// honest overall line is FAIL.
class PrivacyProbe {
public:
    // What the probe needs of the application shell, which sits above it; the shell fills
    // these before any harness runs.
    struct Shell {
        // The raw value of the sharing type a new window gets.
        int normalSharingType = 1;
        std::function<std::unique_ptr<QWidget>()> makeLinePanel;
        std::function<void(QWidget*, bool keptOut)> setKeptOut;
        std::function<bool(const QWidget*)> isKeptOut;
        std::function<QList<QWidget*>()> windowsLeftOut;
    };
    static Shell& shell();

    // Answers its report, or none while the shell has not filled the hooks.
    static std::optional<QString> run();

private:
    static QStringList windowCheck();
};

} // namespace quillane
