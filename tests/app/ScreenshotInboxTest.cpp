/*
 * Switches the screenshot inbox on and off against real desktop settings in a temporary home and
 * checks whose folder the screenshot tool is left with. Switching on redirects the tool to the
 * app's pictures folder and starts a periodic check and a watcher; switching off, or leaving the
 * app, puts the user's folder back. A second fixture adds the hooks through which the watcher
 * reports new and changed files. The failing redirect runs in a child process, since its settings
 * have to be broken before they are first used.
 */
#include "app/ScreenshotInbox.h"
#include "core/Line.h"
#include "intake/ClipboardFiles.h"
#include "intake/ClipboardPicture.h"
#include "intake/Inbox.h"
#include "intake/ScreenshotWatcher.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"
#include "platform/ScreenshotSettings.h"
#include "support/TempHome.h"
#include "support/X11Peer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// GNOME Screenshot's schema on GIO's keyfile backend inside the test's temporary home.
class InboxSwitch : public ::testing::Test {
protected:
    // This has to be set before anything in the process opens the desktop settings, as GIO picks
    // its backend once. The watcher tests inherit it with the fixture.
    static void SetUpTestSuite() { qputenv("GSETTINGS_BACKEND", "keyfile"); }

    void SetUp() override {
        ASSERT_TRUE(ScreenshotSettings::isAvailable())
            << "GNOME Screenshot's settings schema is not installed (package gnome-screenshot)";
        // Stored settings outlive a test, and some tests end with the inbox still on, so each one
        // begins by setting the folder and dropping both keys. The recorder is connected last and
        // so hears nothing of this preparation. The notifier is shared by the whole process; with
        // `context` as receiver the connection ends with the fixture.
        userChooses("/srv/shots");
        Defaults::shared().remove(Inbox::savedSettingsKey);
        Defaults::shared().remove(Inbox::enabledKey);
        QObject::connect(&SettingsAnswerNotifier::shared(), &SettingsAnswerNotifier::settingsAnswerChanged,
                         &context, [this](const QString& key) { posted.append(key); });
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
    // Two calls, one announcement: the second finds the inbox on already. The two calls to switch
    // off below add one more, which makes two in all.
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
    // The check compares where the desktop points now with where the inbox pointed it. As long as
    // they agree nothing happens; once they differ, the user's later choice wins and the inbox
    // switches itself off without restoring anything.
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
        // The scope ends without restoreOnExit, and destroying the inbox must not restore the
        // folder either, or the assertion after it would fail.
        ScreenshotInbox crashed;
        crashed.set(true);
        // The process dies here: nothing is put back.
    }
    ASSERT_TRUE(Inbox::isApplied());

    ScreenshotInbox relaunched;
    // Here the desktop already points at the pictures folder. If resuming saved that as the user's
    // folder, restoring would give it back instead of /srv/shots, and the user's own choice would
    // be lost for good.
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
    // Leaving the app while the inbox is off must not write a folder either, since none was saved.
    inbox.restoreOnExit();
    EXPECT_EQ(ScreenshotSettings::userFolder(), "/srv/shots");
}

namespace {

// The inbox of the running app: what its watcher hangs, and when it has looked.
class InboxWatching : public InboxSwitch {
protected:
    // The base fixture sets up the settings first. The pictures folder is then emptied and made
    // anew, so files from an earlier test can neither be hung nor counted.
    void SetUp() override {
        InboxSwitch::SetUp();
        QDir(Inbox::folder()).removeRecursively();
        ASSERT_TRUE(Inbox::prepare());
    }

    // The hooks write into the fixture, so an inbox built with them must not outlive it; the tests
    // keep theirs as locals. Only the file name is recorded, in the order of the reports.
    ScreenshotInbox::Hooks hooks() {
        ScreenshotInbox::Hooks hooks;
        hooks.onNew = [this](const QString& path) { hung.append(QFileInfo(path).fileName()); };
        hooks.onChange = [this] { ++changes; };
        return hooks;
    }

    // Waits until the inbox's watcher has looked at the pictures folder once more.
    static bool nextLook(ScreenshotInbox& inbox) {
        // Without a watcher no look can come, so this answers at once instead of waiting. The
        // connection is made here, so only a look that ends after the call counts. It has to be
        // cut before returning, because the slot writes to a local variable and the watcher goes
        // on looking.
        if (!inbox.watcher())
            return false;
        bool looked = false;
        const QMetaObject::Connection connection = QObject::connect(
            inbox.watcher(), &ScreenshotWatcher::looked, [&looked] { looked = true; });
        const bool done = test::waitUntil([&] { return looked; });
        QObject::disconnect(connection);
        return done;
    }

    // The default content is no real picture, which is enough where a test only asks whether the
    // file's arrival is reported.
    static void writeFile(const QString& path, const QByteArray& bytes = "picture") {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    static QByteArray png() {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QStringList hung;
    int changes = 0;
};

} // namespace

TEST_F(InboxWatching, OnItWatchesThePicturesFolderOffItStops) {
    ScreenshotInbox inbox(hooks());
    EXPECT_EQ(inbox.watcher(), nullptr);
    inbox.set(true);
    ASSERT_NE(inbox.watcher(), nullptr);
    EXPECT_EQ(inbox.watcher()->folder(), Inbox::folder());
    // The file is written only after a finished look, so it arrives while the watcher is already
    // at work and is not part of what it found at the start.
    ASSERT_TRUE(nextLook(inbox));

    writeFile(Inbox::folder() + "/Screenshot from the tool.png");
    ASSERT_TRUE(test::waitUntil([&] { return !hung.isEmpty(); }));
    EXPECT_EQ(hung, QStringList{"Screenshot from the tool.png"});

    inbox.set(false);
    EXPECT_EQ(inbox.watcher(), nullptr);
    EXPECT_FALSE(Inbox::isApplied());
}

TEST_F(InboxWatching, TheCheckSwitchingOffStopsTheWatcherAndLaunchStartsIt) {
    {
        ScreenshotInbox inbox(hooks());
        inbox.set(true);
        ASSERT_NE(inbox.watcher(), nullptr);
        userChooses("/home/someone/Captures");
        // The check turns the inbox off by itself here, so the watcher has to go just as it does
        // when the user switches it off.
        inbox.checkLocation();
        EXPECT_EQ(inbox.watcher(), nullptr);
    }
    ScreenshotInbox off(hooks());
    off.resume();
    EXPECT_EQ(off.watcher(), nullptr) << "the inbox is off";

    // Writing the key directly gives the state of a launch with the inbox on but nothing
    // redirected yet. Resuming then has to redirect as well as start the watcher.
    Defaults::shared().set(Inbox::enabledKey, true);
    ScreenshotInbox relaunched(hooks());
    relaunched.resume();
    ASSERT_NE(relaunched.watcher(), nullptr);
    EXPECT_TRUE(Inbox::isApplied());
}

// Every picture the app writes into the folder is hung by its writer; the watcher must not
// hang it a second time.
TEST_F(InboxWatching, ThePicturesTheAppWritesItselfAreNotHungAgain) {
    ScreenshotInbox inbox(hooks());
    inbox.set(true);
    ASSERT_TRUE(nextLook(inbox));
    QTemporaryDir outside(test::TempHome::current().path() + "/outside-XXXXXX");
    writeFile(outside.path() + "/copied file.png", png());
    writeFile(outside.path() + "/watched folder picture.png", png());
    QImage capture(8, 8, QImage::Format_RGB32);
    capture.fill(Qt::blue);

    // Four writers put a picture into the folder: a clipboard picture, a copied file, an image
    // copied from a watched folder, and a capture. The sources lie outside the folder, so only the
    // copies are in the watcher's reach.
    const std::optional<QString> pasteboardPicture = ClipboardPicture::save(png());
    const std::optional<Payload> copiedFile =
        ClipboardFiles::ownCopy(outside.path() + "/copied file.png");
    const std::optional<QString> watchedCopy =
        Inbox::copyImage(outside.path() + "/watched folder picture.png");
    const std::optional<QString> captured = Inbox::saveCapture(capture);
    ASSERT_TRUE(pasteboardPicture && copiedFile && watchedCopy && captured);
    // A capture handed to the shell is announced once more; that changes nothing.
    inbox.ignore(*captured);

    // This file is written last and serves as the end mark. Once it is hung, a look has taken
    // place with the four others in the folder, so a second hanging of one of them would show up
    // in the list.
    writeFile(Inbox::folder() + "/Screenshot from the tool.png");
    ASSERT_TRUE(test::waitUntil([&] { return hung.contains("Screenshot from the tool.png"); }));
    EXPECT_EQ(hung, QStringList{"Screenshot from the tool.png"});
    // Four pictures of the app's own and one from the tool make five, which proves that the four
    // really were there to be passed over.
    EXPECT_EQ(QDir(Inbox::folder()).entryList(QDir::Files).size(), 5);
}

TEST_F(InboxWatching, AScreenRecordingHangsWithItsFirstFrame) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    ASSERT_FALSE(ffmpeg.isEmpty()) << "ffmpeg is not installed (scripts/common.sh installs it)";
    QTemporaryDir outside(test::TempHome::current().path() + "/recording-XXXXXX");
    const QString made = outside.path() + "/Screencast.mp4";
    QProcess process;
    process.start(ffmpeg, {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           "color=c=red:s=320x180:r=10:d=1", "-pix_fmt", "yuv420p", made});
    ASSERT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0);

    // The line is declared before the inbox and so destroyed after it; the hooks hold references
    // to it.
    Line line;
    ScreenshotInbox::Hooks hooks;
    hooks.onNew = [&line](const QString& path) {
        line.hang(Payload::image(QUrl::fromLocalFile(path)), Origin(std::nullopt));
    };
    hooks.onChange = [&line] { line.prune(); };
    ScreenshotInbox inbox(std::move(hooks));
    inbox.set(true);
    ASSERT_TRUE(nextLook(inbox));
    // The tool finishes the recording elsewhere and moves it in whole.
    ASSERT_TRUE(QFile::rename(made, Inbox::folder() + "/Screencast.mp4"));

    // The card is hung first and its picture follows later, so both are waited for, with more time
    // than a plain file needs.
    ASSERT_TRUE(
        test::waitUntil([&] { return !line.items().isEmpty() && line.items()[0].thumb; }, 10000));
    const Tolped& card = line.items()[0];
    EXPECT_EQ(card.url(), QUrl::fromLocalFile(Inbox::folder() + "/Screencast.mp4"));
    EXPECT_FALSE(card.origin.app.has_value());
    const QImage& frame = *card.thumb;
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(320, 180));
    // Video coding is lossy and changes colours slightly, so the pixel is held to limits and not
    // to an exact red.
    const QColor middle = frame.pixelColor(160, 90);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);

    ASSERT_TRUE(QFile::remove(Inbox::folder() + "/Screencast.mp4"));
    // Deleting the file reaches the line through onChange, which prunes it. The card may be gone
    // already or still be falling; both count as let go.
    EXPECT_TRUE(test::waitUntil([&] { return line.items().isEmpty() || line.items()[0].falling; }))
        << "the card of a recording deleted from the folder is let go";
}

// Where the desktop's settings cannot be written, the redirect fails: it says so and the
// inbox stays on as the user chose it, the check trying again. GIO opens its settings once per
// process, so this runs in a child that makes its settings folder a plain file first.
TEST(ScreenshotInboxUnwritable, AFailedRedirectLeavesTheUsersChoiceOn) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("GSETTINGS_BACKEND", "keyfile");
    environment.insert("QUILLANE_TEST_CHILD", "1");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same test program, told to run one test. The DISABLED_ prefix keeps that
    // test out of ordinary runs, where it would spoil the settings for the tests after it.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ScreenshotInboxUnwritable.DISABLED_Child", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 alone is not enough: a filter that matches no test also ends with 0.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_TRUE(output.contains("Could not point the screenshot folder at the pictures folder")) << output.toStdString();
}

TEST(ScreenshotInboxUnwritable, DISABLED_Child) {
    const QString glib = qEnvironmentVariable("XDG_CONFIG_HOME") + "/glib-2.0";
    QDir().mkpath(glib);
    // The keyfile backend keeps its file in this folder. With a plain file in its place the folder
    // cannot be made, which stops even root, unlike permission bits. An existing folder has to go
    // first, as it cannot be opened as a file. All this comes before the first use of the
    // settings.
    QDir(glib + "/settings").removeRecursively();
    QFile blocker(glib + "/settings");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(ScreenshotSettings::isAvailable());
    ASSERT_FALSE(ScreenshotSettings::setFolder("/srv/shots")) << "the settings could be written after all";
    Defaults::shared().remove(Inbox::enabledKey);
    ScreenshotInbox inbox;
    inbox.set(true);
    EXPECT_TRUE(Inbox::screenshotInboxEnabled());
    EXPECT_FALSE(Inbox::isApplied());
    // After a failed redirect the desktop does not point at the pictures folder, just as after a
    // choice of the user's. The check has to tell the two apart: it keeps the inbox on and itself
    // running, so that it can try again.
    inbox.checkLocation();
    EXPECT_TRUE(Inbox::screenshotInboxEnabled()) << "a failure of ours switched the user's choice off";
    EXPECT_TRUE(inbox.isCheckRunning());
}
