/*
 * Starts the program in a fixed order. Process-wide settings come before the QApplication, harness
 * runs come next, and then two locks: one for the instance on this display, one for the data
 * folder. Only a start that gets past both goes on to the delegate and the event loop. A start
 * that gives way to another ends with 0, and one whose data folder cannot be locked ends with 1.
 */
#include "app/ActivationPolicy.h"
#include "app/AppDelegate.h"
#include "app/DataLock.h"
#include "app/EditMenu.h"
#include "app/HarnessDispatch.h"
#include "app/InstanceLock.h"
#include "app/PrivateStorage.h"
#include "app/SettingsMigration.h"
#include "core/QtOwnTexts.h"
#include "platform/AppPaths.h"
#include "platform/CrashReporter.h"
#include "platform/CreationMask.h"
#include "platform/FreedMemory.h"
#include "platform/OpenMPThreadLimit.h"
#include "platform/PaintThreads.h"
#include "platform/SystemLog.h"
#include "uikit/ToolTipsInEveryWindow.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

// How long a start waits for a program that is quitting to be gone.
constexpr int startWaitMs = 5000;

} // namespace

int main(int argc, char** argv) {
    using namespace quillane;
    OpenMPThreadLimit::ensureOne(argv);
    CreationMask::makePrivate();
    FreedMemory::keepLargeBlocksApart();
    SystemLog::escapeOutsideText();
    SystemLog::leaveOutLibraryDebugging();
    // A harness run leaves the user's data folder as it found it.
    if (!HarnessDispatch::firstPresentTrigger()) {
        CrashReporter::install();
        PrivateStorage::secure();
    }
    SettingsMigration::migrateSettingsToNewIdentity();
    // Qt picks its platform plugin while the QApplication is built, so this has to come before it.
    HarnessDispatch::useOffscreenWithoutDisplay();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillane"));
    QtOwnTexts::follow();
    ToolTipsInEveryWindow::install();
    AppDelegate::installSettingsShell();
    HarnessDispatch::run();
    PaintThreads::keepToOne();

    // After the harnesses, which run beside the application as often as not.
    InstanceLock instance;
    // Settled before the data lock, so a second start on the same display ends without trying that
    // lock. Each of the two is given the same 5000 ms.
    switch (instance.start(startWaitMs)) {
    case InstanceLock::Start::running:
        break;
    case InstanceLock::Start::cameForward:
        std::fputs("Quillane is already running on this display; its line came down.\n", stderr);
        return 0;
    case InstanceLock::Start::noAnswer:
        std::fputs("Quillane is already running on this display; it did not answer.\n", stderr);
        return 0;
    }
    // Locals are destroyed in reverse order: the delegate goes first, then this lock, then the
    // instance lock, and the application last.
    DataLock data;
    switch (data.acquire(AppPaths::dataFolder(), startWaitMs)) {
    case DataLock::Outcome::held:
        break;
    case DataLock::Outcome::heldByAnother:
        std::fprintf(stderr, "Quillane is already running with the data in %s (on another display or "
                             "session); this start leaves it to that one.\n",
                     qUtf8Printable(AppPaths::dataFolder()));
        return 0;
    case DataLock::Outcome::failed:
        std::fprintf(stderr, "Quillane cannot start: its data folder cannot be locked for it alone (%s).\n",
                     qUtf8Printable(data.error()));
        return 1;
    }
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &instance, &InstanceLock::stopAnswering);

    AppDelegate delegate;
    QObject::connect(&instance, &InstanceLock::comeForwardAsked, &delegate, &AppDelegate::comeForward);
    ActivationPolicy::setAccessory();
    EditMenu::install();
    // A zero timer fires only once exec() runs the event loop, so the launch work starts inside
    // the loop.
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return QApplication::exec();
}
