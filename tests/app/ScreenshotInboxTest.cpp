#include "app/ScreenshotInbox.h"
#include "intake/Inbox.h"
#include "platform/Defaults.h"
#include "platform/NotificationBus.h"
#include "platform/ScreenshotSettings.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// GNOME Screenshot's schema on GIO's keyfile backend inside the test's temporary home.
class InboxSwitch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("GSETTINGS_BACKEND", "keyfile"); }

    void SetUp() override {
        ASSERT_TRUE(ScreenshotSettings::isAvailable())
            << "GNOME Screenshot's settings schema is not installed (package gnome-screenshot)";
        userChooses("/srv/shots");
        Defaults::shared().remove(Inbox::savedSettingsKey);
        Defaults::shared().remove(Inbox::enabledKey);
        NotificationBus::shared().observe(Inbox::settingsAnswerChanged, &context,
                                          [this](const QVariant& key, const QVariantMap&) {
                                              posted.append(key.toString());
                                          });
    }

    static void userChooses(const QString& folder) {
        ASSERT_TRUE(ScreenshotSettings::setFolder(folder));
        ScreenshotSettings::sync();
    }

    QObject context;
    QStringList posted;
};

} // namespace

TEST_F(InboxSwitch, OnRedirectsAndChecksOffPutsTheUsersFolderBack) {
    ScreenshotInbox inbox;
    inbox.set(true);
    EXPECT_TRUE(Inbox::isApplied());
    EXPECT_TRUE(inbox.isCheckRunning());
    inbox.set(true);
    EXPECT_EQ(posted, QStringList{Inbox::enabledKey}) << "switching on twice applies once";

    inbox.set(false);
    EXPECT_FALSE(inbox.isCheckRunning());
    EXPECT_EQ(ScreenshotSettings::userFolder(), "/srv/shots");
    inbox.set(false);
    EXPECT_EQ(posted, (QStringList{Inbox::enabledKey, Inbox::enabledKey}));
}

TEST_F(InboxSwitch, TheCheckSwitchesOffButKeepsAFolderTheUserChoseMeanwhile) {
    ScreenshotInbox inbox;
    inbox.set(true);
    inbox.checkLocation();
    EXPECT_TRUE(Inbox::screenshotInboxEnabled()) << "still pointing at the pictures folder";

    userChooses("/home/someone/Captures");
    inbox.checkLocation();
    EXPECT_FALSE(Inbox::screenshotInboxEnabled());
    EXPECT_FALSE(inbox.isCheckRunning());
    EXPECT_EQ(ScreenshotSettings::userFolder(), "/home/someone/Captures")
        << "the old folder must not be written over the user's new choice";
}

TEST_F(InboxSwitch, AfterACrashTheRedirectedFolderIsNeverTakenForTheUsersOwn) {
    {
        ScreenshotInbox crashed;
        crashed.set(true);
        // The process dies here: nothing is put back.
    }
    ASSERT_TRUE(Inbox::isApplied());

    ScreenshotInbox relaunched;
    relaunched.resume();
    EXPECT_TRUE(Inbox::isApplied());
    EXPECT_TRUE(relaunched.isCheckRunning());
    relaunched.restoreOnExit();
    EXPECT_EQ(ScreenshotSettings::userFolder(), "/srv/shots");
}

TEST_F(InboxSwitch, ResumeDoesNothingWhileOff) {
    ScreenshotInbox inbox;
    inbox.resume();
    EXPECT_FALSE(inbox.isCheckRunning());
    EXPECT_EQ(ScreenshotSettings::userFolder(), "/srv/shots");
    inbox.restoreOnExit();
    EXPECT_EQ(ScreenshotSettings::userFolder(), "/srv/shots");
}
