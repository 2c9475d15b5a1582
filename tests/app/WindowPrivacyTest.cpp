/*
 * Switches the screen capture setting on and off and checks how it reaches open windows, windows
 * made later, and the list of windows that the program's own grabs leave out. Panels follow the
 * setting, while a plain widget standing in for the settings window does not. The setting lives in
 * the shared defaults, so the fixture removes it before and after each test.
 */
#include "app/LinePanel.h"
#include "app/SettingsSupport.h"
#include "app/WindowPrivacy.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace quillane;
using Sharing = WindowPrivacy::SharingType;

namespace {

class WindowPrivacyWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Removed before the connection is made, so that this change is not counted in posts.
        Defaults::shared().remove(WindowPrivacy::hideFromScreenCaptureKey);
        // The notifier is shared, so the connection is tied to context and ends with the fixture;
        // otherwise a later post would append to a destroyed list.
        QObject::connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged,
                         &context, [this](const QString& key) { posts.append(key); });
    }
    void TearDown() override { Defaults::shared().remove(WindowPrivacy::hideFromScreenCaptureKey); }

    // A window of a kind the setting keeps out, shown.
    std::unique_ptr<LinePanel> openPanel() {
        auto panel = std::make_unique<LinePanel>(new QWidget);
        panel->setGeometry(0, 0, 300, 100);
        panel->show();
        return panel;
    }

    QObject context;
    QStringList posts;
};

} // namespace

TEST_F(WindowPrivacyWindows, SwitchingOnKeepsOpenWindowsOutAndPostsOnce) {
    auto panel = openPanel();
    auto second = openPanel();
    QWidget settings;
    settings.show();
    EXPECT_FALSE(WindowPrivacy::isHidden());
    EXPECT_EQ(WindowPrivacy::sharingType(panel.get()), WindowPrivacy::normal());

    WindowPrivacy::set(true);
    EXPECT_TRUE(WindowPrivacy::isHidden());
    EXPECT_EQ(WindowPrivacy::sharingType(panel.get()), Sharing::none);
    EXPECT_EQ(WindowPrivacy::sharingType(second.get()), Sharing::none);
    EXPECT_EQ(WindowPrivacy::sharingType(&settings), WindowPrivacy::normal())
        << "the settings window is never changed";
    // Two panels changed but there is one post: it announces the setting, not each window.
    EXPECT_EQ(posts, QStringList{"hideFromScreenCapture"});

    WindowPrivacy::set(true);
    EXPECT_EQ(posts.size(), 1) << "the same value again posts nothing";

    WindowPrivacy::set(false);
    EXPECT_EQ(WindowPrivacy::sharingType(panel.get()), Sharing::readOnly);
    EXPECT_EQ(posts.size(), 2);
}

TEST_F(WindowPrivacyWindows, WindowMadeAfterTheSwitchIsKeptOutFromTheStart) {
    WindowPrivacy::set(true);
    auto later = openPanel();
    EXPECT_EQ(WindowPrivacy::sharingType(later.get()), Sharing::none);
}

TEST_F(WindowPrivacyWindows, OwnGrabsLeaveOutTheRightWindows) {
    auto panel = openPanel();
    auto closed = openPanel();
    // The panel is hidden but still exists, so it can be missing from the list below only because
    // it is not shown.
    closed->hide();
    QWidget settings;
    settings.show();

    EXPECT_TRUE(WindowPrivacy::windowsLeftOutOfCapture(false).isEmpty());
    const QList<QWidget*> all = WindowPrivacy::windowsLeftOutOfCapture(true);
    EXPECT_TRUE(all.contains(panel.get()));
    EXPECT_TRUE(all.contains(&settings));
    EXPECT_FALSE(all.contains(closed.get())) << "a window not on screen is in no grab";

    WindowPrivacy::set(true);
    // The list must hold this one panel exactly: the other panel is hidden, and the plain widget
    // is of a kind the setting does not touch.
    EXPECT_EQ(WindowPrivacy::windowsLeftOutOfCapture(false), QList<QWidget*>{panel.get()});
}
