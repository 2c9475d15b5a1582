#include "app/ActivationPolicy.h"
#include "app/AppDelegate.h"
#include "app/EditMenu.h"
#include "app/HarnessDispatch.h"
#include "app/PrivateStorage.h"
#include "app/SettingsMigration.h"
#include "platform/CrashReporter.h"
#include "platform/OpenMPThreadLimit.h"
#include "platform/PaintThreads.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    using namespace quillane;
    OpenMPThreadLimit::ensureOne(argv);
    // A harness run leaves the user's data folder as it found it.
    if (!HarnessDispatch::firstPresentTrigger()) {
        CrashReporter::install();
        PrivateStorage::secure();
    }
    SettingsMigration::migrateSettingsToNewIdentity();
    HarnessDispatch::useOffscreenWithoutDisplay();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillane"));
    AppDelegate::installSettingsShell();
    HarnessDispatch::run();
    PaintThreads::keepToOne();

    AppDelegate delegate;
    ActivationPolicy::setAccessory();
    EditMenu::install();
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return QApplication::exec();
}
