#include "app/ActivationPolicy.h"
#include "app/AppDelegate.h"
#include "app/EditMenu.h"
#include "app/HarnessDispatch.h"
#include "app/PrivateStorage.h"
#include "app/SettingsMigration.h"
#include "platform/CrashReporter.h"
#include "platform/CreationMask.h"
#include "platform/OpenMPThreadLimit.h"
#include "platform/PaintThreads.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    using namespace quillane;
    OpenMPThreadLimit::ensureOne(argv);
    CreationMask::makePrivate();
    CrashReporter::install();
    PrivateStorage::secure();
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
