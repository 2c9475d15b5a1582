/*
 * These tests drive the screenshot redirect end to end: Inbox::apply points GNOME Screenshot's
 * folder setting at the pictures folder, and Inbox::restore puts the earlier value back. What
 * links the two calls is a record in the Defaults under savedKey, so the setting, the keyfile on
 * disk and that record are checked together. Fixture tests start with the setting reset and both
 * Defaults keys removed. The last pair covers a machine without the schema by starting this same
 * test binary again as a child with a changed environment.
 */
#include "intake/Inbox.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"
#include "platform/ScreenshotSettings.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

const QString savedKey = Inbox::savedSettingsKey;
const QString enabledKey = Inbox::enabledKey;

QString keyfile() { return AppPaths::configHome() + "/glib-2.0/settings/keyfile"; }

// A keyfile that cannot be opened reads as empty, so a value that was never written shows up as a
// failed search in the text.
QByteArray keyfileText() {
    QFile file(keyfile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// No value resets the setting to the schema's default, while an empty string is stored as an
// explicit choice; the tests treat these as two different states. A failed ASSERT returns from
// this helper only: the sync is skipped and the calling test runs on with the failure recorded.
void setUserFolder(const std::optional<QString>& value) {
    if (value)
        ASSERT_TRUE(ScreenshotSettings::setFolder(*value));
    else
        ASSERT_TRUE(ScreenshotSettings::resetFolder());
    ScreenshotSettings::sync();
}

// GNOME Screenshot's real schema on GIO's keyfile backend inside the temporary home, so the
// desktop's own settings are never touched.
class ScreenshotInbox : public ::testing::Test {
protected:
    // GIO picks its settings backend once per process, so the variable has to be in place before
    // the first settings object is made.
    static void SetUpTestSuite() { qputenv("GSETTINGS_BACKEND", "keyfile"); }

    // Availability is checked before anything touches the setting, because opening a missing
    // schema aborts the process instead of failing one test.
    void SetUp() override {
        ASSERT_TRUE(ScreenshotSettings::isAvailable())
            << "GNOME Screenshot's settings schema (org.gnome.gnome-screenshot) is not installed; "
               "install the gnome-screenshot package";
        setUserFolder(std::nullopt);
        Defaults::shared().remove(savedKey);
        Defaults::shared().remove(enabledKey);
    }
};

} // namespace

struct RoundTripCase {
    // Becomes the suffix of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char* label;
    // Empty when the user never set a folder, which is not the same as a folder set to "".
    std::optional<QString> userFolder;
};

class InboxRoundTrip : public ScreenshotInbox, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(InboxRoundTrip, ApplyRedirectsAndRestorePutsBackExactly) {
    const RoundTripCase c = GetParam();
    setUserFolder(c.userFolder);

    ASSERT_TRUE(Inbox::apply());
    EXPECT_TRUE(Inbox::isApplied());
    EXPECT_EQ(ScreenshotSettings::folder(), Inbox::folder());
    // Looks at the raw file, since reading through the settings object alone would not show that
    // the value had left this process.
    EXPECT_TRUE(keyfileText().contains(Inbox::folder().toUtf8())) << keyfileText().toStdString();
    // With no user folder the record is an empty map; with an explicitly empty one it is
    // {"location": ""}. That difference tells restore whether to reset the setting or write the
    // empty string back.
    QVariantMap expectedSaved;
    if (c.userFolder)
        expectedSaved.insert("location", *c.userFolder);
    EXPECT_EQ(Defaults::shared().value(savedKey).toMap(), expectedSaved);
    // Already on disk: a crash now would not lose the user's folder.
    EXPECT_EQ(Defaults(Defaults::defaultFilePath()).value(savedKey).toMap(), expectedSaved);

    Inbox::restore();
    // Compares the stored text itself: "~/Shots" has to return unexpanded, a file URI still as a
    // URI, and an unset folder as unset.
    EXPECT_EQ(ScreenshotSettings::userFolder(), c.userFolder);
    EXPECT_FALSE(Inbox::isApplied());
    EXPECT_FALSE(Defaults::shared().contains(savedKey));
}

INSTANTIATE_TEST_SUITE_P(
    UserFolders, InboxRoundTrip,
    ::testing::Values(RoundTripCase{"ToolDefault", std::nullopt},
                      RoundTripCase{"ExplicitlyEmpty", QString()},
                      RoundTripCase{"Path", QString("/srv/shots")},
                      RoundTripCase{"Tilde", QString("~/Shots")},
                      RoundTripCase{"FileUri", QString("file:///srv/My%20Shots")}),
    [](const auto& info) { return std::string(info.param.label); });

// On the second call the setting already names the pictures folder. Saving it again would
// overwrite the record of "~/Shots", and restore would have nothing of the user's to return to.
TEST_F(ScreenshotInbox, ApplyingTwiceKeepsTheFirstSavedFolder) {
    setUserFolder(QString("~/Shots"));
    ASSERT_TRUE(Inbox::apply());
    ASSERT_TRUE(Inbox::apply());
    EXPECT_EQ(Defaults::shared().value(savedKey).toMap(), (QVariantMap{{"location", "~/Shots"}}));
    Inbox::restore();
    EXPECT_EQ(ScreenshotSettings::userFolder(), QString("~/Shots"));
}

// Restore writes only while the setting still points at the pictures folder. Here the user's newer
// choice wins, and the record of /srv/shots stays in the Defaults.
TEST_F(ScreenshotInbox, RestoreLeavesAFolderTheUserChoseMeanwhile) {
    setUserFolder(QString("/srv/shots"));
    ASSERT_TRUE(Inbox::apply());
    setUserFolder(QString("/srv/elsewhere"));
    EXPECT_FALSE(Inbox::isApplied());
    Inbox::restore();
    EXPECT_EQ(ScreenshotSettings::userFolder(), QString("/srv/elsewhere"));
    EXPECT_EQ(Defaults::shared().value(savedKey).toMap(), (QVariantMap{{"location", "/srv/shots"}}));
}

TEST_F(ScreenshotInbox, RecognisesThePicturesFolderInEveryForm) {
    const QString folder = Inbox::folder();
    // Used twice below: after "~/" it names the pictures folder, but on its own it is a relative
    // path and must not match.
    const QString relativeToHome = QDir::home().relativeFilePath(folder);
    struct Case {
        QString value;
        bool applied;
    };
    // The match is on the whole cleaned path, not on a prefix: "/../Pictures" collapses back to
    // the folder, while a sibling ending in "2" and a subfolder are refused. A URL counts only
    // with a local file scheme, so the smb one fails although its path is the same.
    const std::vector<Case> cases{
        {folder, true},
        {folder + "/", true},
        {QUrl::fromLocalFile(folder).toString(), true},
        {"~/" + relativeToHome, true},
        {folder + "/../Pictures", true},
        {folder + "2", false},
        {folder + "/sub", false},
        {"smb://server" + folder, false},
        {relativeToHome, false},
        {"", false},
    };
    for (const Case& c : cases) {
        setUserFolder(c.value);
        EXPECT_EQ(Inbox::isApplied(), c.applied) << c.value.toStdString();
    }
}

TEST_F(ScreenshotInbox, SwitchPostsOnlyWhenItsValueChanges) {
    // Ends the connection when the test returns; the notifier is shared and outlives the local
    // list that the lambda captures by reference.
    QObject context;
    QVariantList posted;
QObject::connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged, &context,
                     [&](const QString& key) { posted << key; });
    EXPECT_TRUE(Inbox::setScreenshotInboxEnabled(false)); // absent already reads as off
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(Inbox::setScreenshotInboxEnabled(true));
    EXPECT_TRUE(Inbox::setScreenshotInboxEnabled(true));
    EXPECT_TRUE(Inbox::screenshotInboxEnabled());
    EXPECT_TRUE(Inbox::setScreenshotInboxEnabled(false));
    EXPECT_FALSE(Inbox::screenshotInboxEnabled());
    // Four calls give two posts: off while absent is no change, on posts, on again is no change,
    // and off posts.
    EXPECT_EQ(posted, (QVariantList{enabledKey, enabledKey}));
}

// Where the schema is missing GSettings would abort the process, so this runs in a child
// process of its own whose GIO sees no schemas at all.
TEST(ScreenshotInboxWithoutSchema, CannotBeSwitchedOnAndBreaksNothing) {
    const QString empty = test::TempHome::current().path() + "/no-schemas";
    QDir().mkpath(empty);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // GIO searches this directory in addition to the ones under XDG_DATA_DIRS, so both variables
    // have to lead to the empty folder.
    environment.insert("GSETTINGS_SCHEMA_DIR", empty);
    environment.insert("XDG_DATA_DIRS", empty);
    environment.insert("GSETTINGS_BACKEND", "keyfile");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter limits the child to the one disabled test, so it cannot start a further child.
    // The second flag is needed because a filter match alone does not run a disabled test.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ScreenshotInboxWithoutSchema.DISABLED_Child",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // An exit code of 0 could also come from a run in which the filter matched nothing; this line
    // proves that the test really ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// An ordinary run skips this body. It is meant for the child process above, and the first
// assertion stops it if a schema can be found after all.
TEST(ScreenshotInboxWithoutSchema, DISABLED_Child) {
    ASSERT_FALSE(ScreenshotSettings::isAvailable()) << "the schema was found after all";
    QObject context;
    int posts = 0;
QObject::connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged, &context,
                     [&] { ++posts; });

    EXPECT_FALSE(Inbox::canRedirect());
    EXPECT_FALSE(Inbox::cannotRedirectReason().isEmpty());
    // Switching on is refused without storing the key or posting. Switching off still succeeds,
    // because the absent key already reads as off.
    EXPECT_FALSE(Inbox::setScreenshotInboxEnabled(true));
    EXPECT_FALSE(Inbox::screenshotInboxEnabled());
    EXPECT_FALSE(Defaults::shared().contains(enabledKey));
    EXPECT_TRUE(Inbox::setScreenshotInboxEnabled(false));
    EXPECT_EQ(posts, 0);

    EXPECT_FALSE(Inbox::apply());
    EXPECT_FALSE(Inbox::isApplied());
    // With no record saved, restore has to return without opening the settings.
    Inbox::restore();
    EXPECT_FALSE(Defaults::shared().contains(savedKey));
    EXPECT_EQ(ScreenshotSettings::folder(), std::nullopt);
    EXPECT_FALSE(ScreenshotSettings::setFolder("/srv/shots"));

    // The pictures folder itself still works.
    EXPECT_TRUE(Inbox::prepare());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    EXPECT_TRUE(Inbox::saveCapture(picture).has_value());
}
