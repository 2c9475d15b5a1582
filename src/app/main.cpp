#include "app/ActivationPolicy.h"
#include "app/AppDelegate.h"
#include "app/EditMenu.h"
#include "app/HarnessDispatch.h"
#include "app/InstanceLock.h"
#include "app/PrivateStorage.h"
#include "app/SettingsMigration.h"
#include "core/QtOwnTexts.h"
#include "platform/CrashReporter.h"
#include "platform/CreationMask.h"
#include "platform/FreedMemory.h"
#include "platform/OpenMPThreadLimit.h"
#include "platform/PaintThreads.h"
#include "platform/SystemLog.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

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
    HarnessDispatch::useOffscreenWithoutDisplay();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillane"));
    QtOwnTexts::follow();
    AppDelegate::installSettingsShell();
    HarnessDispatch::run();
    PaintThreads::keepToOne();

    // After the harnesses, which run beside the application as often as not.
    InstanceLock instance;
    if (!instance.acquire()) {
        const bool answered = instance.askRunningToComeForward(2000);
        std::fputs(answered ? "Quillane is already running on this display; its line came down.\n"
                            : "Quillane is already running on this display; it did not answer.\n",
                   stderr);
        return 0;
    }

    AppDelegate delegate;
    QObject::connect(&instance, &InstanceLock::comeForwardAsked, &delegate, &AppDelegate::comeForward);
    ActivationPolicy::setAccessory();
    EditMenu::install();
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return QApplication::exec();
}
