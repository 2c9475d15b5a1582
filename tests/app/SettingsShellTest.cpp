// The settings pages driving the shell's owners through the hooks the application fills.
#include "app/AppDelegate.h"
#include "app/LoginItem.h"
#include "app/WindowPrivacy.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"
#include "settings/CapturePage.h"
#include "settings/GeneralPage.h"
#include "settings/PrivacyTransferPage.h"
#include "settings/SettingsShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

class SettingsShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared settings last for the whole test process, so keys left by one test would
        // reach the next.
        for (const QString& key : Defaults::shared().keys())
            Defaults::shared().remove(key);
        AppDelegate::installSettingsShell();
        // The entry's path is cleared whether a file or a folder stands there, then its parent
        // folder is made so that switching on can succeed.
        QFile::remove(LoginItem::path());
        QDir(LoginItem::path()).removeRecursively();
        QDir().mkpath(QFileInfo(LoginItem::path()).absolutePath());
    }
    void TearDown() override {
        // Removes the plain file that a test may have put in the folder's place; on a real folder
        // this call fails and leaves it standing.
        QFile::remove(QFileInfo(LoginItem::path()).absolutePath());
        QFile::remove(LoginItem::path());
    }
    // Runs `act` and counts the alerts it shows, closing each.
    int alertsDuring(const std::function<void()>& act) {
        int alerts = 0;
        QTimer closer;
        // A modal box runs an event loop of its own inside act(), and the timer fires there.
        // Accepting the box ends that loop and lets act() go on, so without the timer the test
        // would hang.
        closer.setInterval(30);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++alerts;
                box->accept();
            }
        });
        closer.start();
        act();
        return alerts;
    }
};

TEST_F(SettingsShellTest, TheLoginSwitchFollowsTheRealEntryAndARefusalShowsOneAlert) {
    GeneralPage page(nullptr);
    ASSERT_TRUE(page.loginSwitch()->isEnabled());
    EXPECT_FALSE(page.loginSwitch()->isChecked());
    EXPECT_EQ(alertsDuring([&] { page.loginSwitch()->setChecked(true); }), 0);
    EXPECT_TRUE(LoginItem::isEnabled());
    EXPECT_TRUE(page.loginSwitch()->isChecked());
    // The entry starts this very program, wherever it was installed, with the menu's icon.
    QFile entry(LoginItem::path());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
    // The path is compared in the form execArgument gives it, as the entry does not have to hold
    // it raw.
    EXPECT_TRUE(lines.contains("Exec=" + LoginItem::execArgument(QCoreApplication::applicationFilePath())));
    EXPECT_TRUE(lines.contains("Icon=quillane"));
    page.loginSwitch()->setChecked(false);
    EXPECT_FALSE(LoginItem::isEnabled());

    // No autostart folder can be made where a file stands.
    const QString folder = QFileInfo(LoginItem::path()).absolutePath();
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Exactly one alert also means that moving the switch back did not set off a second failed
    // attempt.
    EXPECT_EQ(alertsDuring([&] { page.loginSwitch()->setChecked(true); }), 1);
    EXPECT_FALSE(page.loginSwitch()->isChecked());
}

TEST_F(SettingsShellTest, PeekingAndHidingGoThroughTheirOwnersAndFollowChangesMadeElsewhere) {
    CapturePage capture;
    PrivacyTransferPage privacy;
    // The switch is the reverse of the stored key: with quietHang missing it is on, and turning it
    // off stores true.
    EXPECT_TRUE(capture.peekSwitch()->isChecked());
    EXPECT_FALSE(privacy.hideSwitch()->isChecked());
    // The spy starts after both pages exist, so posts made while building them are not counted.
    QSignalSpy posts(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged);

    capture.peekSwitch()->setChecked(false);
    EXPECT_EQ(Defaults::shared().value("quietHang"), QVariant(true));
    privacy.hideSwitch()->setChecked(true);
    EXPECT_TRUE(WindowPrivacy::isHidden());
    EXPECT_EQ(posts.count(), 2);

    // From the status menu: the pages move their switches and write nothing more.
    AppDelegate::setPeeksAtNew(true);
    WindowPrivacy::set(false);
    EXPECT_TRUE(capture.peekSwitch()->isChecked());
    EXPECT_FALSE(privacy.hideSwitch()->isChecked());
    // Two posts came from the switches and two from the calls above. A page that wrote its setting
    // again while following would push the count past 4.
    EXPECT_EQ(posts.count(), 4);
}

} // namespace
