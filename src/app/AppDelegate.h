#pragma once

#include "app/SteadyClock.h"
#include "core/Line.h"
#include "core/Origin.h"
#include "core/Payload.h"
#include "core/RichText.h"
#include "notes/ReminderScheduler.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class QScreen;
class QWidget;

namespace quillane {

class SaveTroubleNotice;

class ClipboardKeeper;
class ClipboardWatcher;
class DoorKeys;
class FolderWatchers;
class InputMonitors;
class LinePanel;
class PointerTick;
class ScreenshotInbox;
class ShowHideStateMachine;
class SleepWatch;
class StatusItem;
class StatusMenu;
class TerminationSignals;

// Owns everything that lives as long as the process: the line, its panel, the watchers, the
// show-and-hide logic and the pointer tick, and wires them together at launch.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static inline const QString welcomedKey = QStringLiteral("welcomed");
    static constexpr int secondRefreshMs = 800;
    // How often the wall clock is compared with the steady one, to notice a wake from sleep
    // where logind does not say so.
    static constexpr int clockCheckMs = 10'000;

    // Makes the line, which restores the history and the notes at once.
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // The running application's delegate; none before it is made.
    static AppDelegate* current();

    void applicationDidFinishLaunching();
    // On the way out, whichever way was taken, while the application object still stands:
    // puts the screenshot folder back, lets the windows of the process go and writes the
    // settings.
    void applicationWillTerminate();

    // Every way out: the status menu's "Quit Quillane" lets the windows answer first (an image
    // editor with unwritten marks asks, and may keep the program running); SIGTERM, SIGINT
    // and SIGHUP wait for nobody. Both end the event loop through applicationWillTerminate.
    enum class Quitting { askingTheWindows, now };
    static void quit(Quitting how);

    // Another start of the program asked this one to come forward: the line comes down,
    // opened as the status menu opens it.
    void comeForward();

    // Brings the line down and hangs the payload: the road of every new card.
    void hang(const Payload& payload, const Origin& origin,
              const std::optional<RichText>& rich = std::nullopt);
    // A picture a capture has just written.
    void acceptCapture(const QString& path, const std::optional<QString>& from);
    void setScreenshotInbox(bool on);
    // Brings the running folder watchers in line with the stored watched folders: at launch,
    // and through LineKeeper whenever the settings change the list.
    void syncFolderWatchers();

    // Whether a new card makes the line peek: stored inverted under "quietHang".
    static bool peeksAtNew();
    static void setPeeksAtNew(bool peeks);
    // Whether a rest at the top of a screen brings the line down; true out of the box.
    static bool opensFromNotch();
    // "panReversed" when stored, else true.
    static bool panReversed();
    // Switches starting with the desktop session; a failure is told in an alert.
    static void toggleLaunchAtLogin();
    // Fills the hooks of the settings window and the privacy self-test that need no running
    // application; main() does this before any harness runs, so the harnesses have them too.
    static void installSettingsShell();

    static constexpr int statusItemDelayMs = 500;
    // Stores "clipboardEnabled", starts or stops the clipboard watcher and updates the icon.
    void setClipboard(bool on);
    void updateStatusIcon();
    StatusItem* statusItem() const { return statusItem_; }
    StatusMenu* statusMenu() const { return statusMenu_; }

    Line& line() { return *line_; }
    LinePanel* panel() const { return panel_.get(); }
    ShowHideStateMachine& showHide() { return *showHide_; }

private:
    static LineServices lineServices();
    static bool confirm(const LineServices::Question& question);
    static void alert(const QString& message, const QString& informative);
    void registerHotkeys();
    void installInputMonitors();
    void updatePanelKeys();
    static QWidget* makeLineView(Line& line);
    void makePanel();
    void startClipboardWatcher();
    void makeScreenshotInbox();
    void makeFolderWatchers();
    void hangPicture(const QString& path, const std::optional<QString>& from = std::nullopt);
    void watchForTermination();
    void subscribeToLine();
    void setUpReminders();
    ReminderScheduler::NoteList notesWithReminders() const;
    void watchWake();
    void watchFrontmost();
    void watchScreens();
    void placeUnderPointer();
    void welcomeOnFirstLaunch();
    void setUpStatusItem();
    void wireSettings();

    // Made before the line, whose restoring may already save.
    SaveTroubleNotice* saveTroubleNotice_ = nullptr;
    std::unique_ptr<Line> line_;
    SteadyClock clock_;
    std::unique_ptr<LinePanel> panel_;
    std::unique_ptr<ShowHideStateMachine> showHide_;
    // A start beside this one asked it to come forward before its launch was through.
    bool comeForwardAfterLaunch_ = false;
    PointerTick* pointerTick_ = nullptr;
    ClipboardWatcher* clipboardWatcher_ = nullptr;
    ClipboardKeeper* clipboardKeeper_ = nullptr;
    ScreenshotInbox* screenshotInbox_ = nullptr;
    FolderWatchers* folderWatchers_ = nullptr;
    TerminationSignals* terminationSignals_ = nullptr;
    SleepWatch* sleepWatch_ = nullptr;
    InputMonitors* inputMonitors_ = nullptr;
    std::unique_ptr<DoorKeys> doorKeys_;
    StatusMenu* statusMenu_ = nullptr;
    StatusItem* statusItem_ = nullptr;
};

} // namespace quillane
