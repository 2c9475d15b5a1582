// What the program writes is the user's alone whatever the umask it was started with: one row
// per kind of file, written under umask 000, each file 0600 and each folder 0700. In-process
// rows run the real writers after the same start main makes; the rest run the built program.
// Then: the pictures the renderers write replace a link at their path, never follow it; and a
// launch removes what a killed run left, nothing else.
#include "app/RunningApp.h"
#include "core/Attic.h"
#include "core/NoteStore.h"
#include "editor/EditorStore.h"
#include "intake/ClipboardPicture.h"
#include "intake/Transfer.h"
#include "platform/AudioFiles.h"
#include "platform/CreationMask.h"
#include "support/X11Peer.h"

#include <QDesktopServices>
#include <QBuffer>
#include <QDirIterator>
#include <QFileDialog>
#include <QImage>
#include <QStandardPaths>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using namespace quillane;
using namespace quillane::test;

namespace {

struct Mode {
    int bits = -1;
    bool folder = false;
    bool link = false;
};

Mode modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {int(info.st_mode & 0777), S_ISDIR(info.st_mode), S_ISLNK(info.st_mode)};
}

// A file 0600, or a folder 0700 with everything below it 0700 and 0600.
void expectPrivateTree(const char* row, const QString& root) {
    const Mode top = modeOf(root);
    ASSERT_NE(top.bits, -1) << row << ": " << root.toStdString() << " was not written";
    EXPECT_EQ(top.bits, top.folder ? 0700 : 0600) << row << ": " << root.toStdString();
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const Mode mode = modeOf(path);
        EXPECT_EQ(mode.bits, mode.folder ? 0700 : 0600) << row << ": " << path.toStdString();
    }
}

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray pngBytes() {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A live store with a note, a picture card and a voice take: what an export carries.
TransferStore filledStore(const QString& root) {
    const TransferStore store{root};
    QDir(root).removeRecursively();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Note note;
    note.text = QStringLiteral("a note with a take");
    note.recording = Note::Recording{QStringLiteral("take.m4a"), 2, {10, 20}};
    write(store.notesFile(), NoteStore::encode({{Payload::note(note), Origin(std::nullopt, now), QUuid::createUuid()}}));
    write(store.picturesFolder() + "/shot.png", pngBytes());
    Attic::Entry card;
    card.payload = Payload::image(QUrl::fromLocalFile(store.picturesFolder() + "/shot.png"));
    card.origin = Origin(std::nullopt, now);
    card.id = QUuid::createUuid();
    write(store.historyFile(), Attic::encode({card}));
    write(store.recordingsFolder() + "/take.m4a", "not really audio");
    return store;
}

const SyncScope everything{SyncOption::clipboardText, SyncOption::images, SyncOption::notes,
                           SyncOption::noteRecordings};

// The test process started as main starts: the user's umask 000, then the program's own.
class UnderOpenUmask : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ::umask(0);
        CreationMask::makePrivate();
        base_ = TempHome::current().path() + "/private-files";
        QDir(base_).removeRecursively();
    }
    void TearDown() override {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        ::umask(previous_);
    }
    QString base_;

private:
    mode_t previous_ = 022;
};

} // namespace

TEST_F(UnderOpenUmask, EveryKindOfFileTheProgramWritesIsTheUsersAlone) {
    const TransferStore live = filledStore(base_ + "/live");
    const QString exports = base_ + "/exports";

    // The export bundle: its folder, the lists, the manifest, the pictures and recordings.
    const Transfer::Exported exported = Transfer::exportFrom(live, exports, everything);
    expectPrivateTree("export bundle", exported.bundle);

    // An import into an empty store: the backup of its lists, and the pictures and recordings
    // that land, with the folders the import makes for them.
    const TransferStore other{base_ + "/other"};
    write(other.notesFile(), NoteStore::encode({}));
    write(other.historyFile(), Attic::encode({}));
    Transfer::importBundle(exported.bundle, other, everything);
    const QStringList backups = QDir(other.root).entryList({"Backup-*"}, QDir::Dirs);
    ASSERT_EQ(backups.size(), 1);
    expectPrivateTree("backup before an import", other.root + "/" + backups.first());
    expectPrivateTree("imported pictures", other.picturesFolder());
    expectPrivateTree("imported recordings", other.recordingsFolder());
    EXPECT_TRUE(QFileInfo::exists(other.picturesFolder() + "/shot.png"));
    EXPECT_TRUE(QFileInfo::exists(other.recordingsFolder() + "/take.m4a"));

    // A voice take as the note recorder writes it (FFmpeg opens the file).
    const QString take = base_ + "/Recordings/" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + ".m4a";
    QDir().mkpath(QFileInfo(take).absolutePath());
    QString error;
    const std::unique_ptr<AacWriter> writer = AudioFiles::createAac(take, &error);
    ASSERT_TRUE(writer) << error.toStdString();
    const std::vector<float> tone(AudioFiles::rate / 10, 0.25f);
    ASSERT_TRUE(writer->append(tone.data(), qsizetype(tone.size())));
    ASSERT_TRUE(writer->finish()) << writer->error().toStdString();
    expectPrivateTree("voice take", take);

    // A picture taken from the clipboard, in the pictures folder it prepares.
    const std::optional<QString> picture = ClipboardPicture::save(pngBytes());
    ASSERT_TRUE(picture);
    expectPrivateTree("clipboard picture", *picture);

    // The editor's backup of a picture the user keeps open to everyone, before its first
    // write-back.
    const QString opened = base_ + "/open picture.png";
    write(opened, pngBytes());
    ::chmod(QFile::encodeName(opened).constData(), 0644);
    const std::optional<QString> backup = EditorStore::backup(opened, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(backup);
    expectPrivateTree("editor backup", *backup);

    // Qt's own settings file, where the file dialog keeps the folders it showed.
    const QString qtSettings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QtProject.conf";
    QFile::remove(qtSettings);
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setDirectory(exports);
    }
    ASSERT_TRUE(QFileInfo::exists(qtSettings));
    EXPECT_TRUE(RunningApp::readFile(qtSettings).contains(QFile::encodeName(exports)))
        << "the dialog keeps its history:\n" << RunningApp::readFile(qtSettings).toStdString();
    expectPrivateTree("file dialog's QtProject.conf", qtSettings);
}

TEST_F(UnderOpenUmask, WhatIsStartedForTheUserGetsTheUsersUmaskBack) {
    EXPECT_EQ(CreationMask::usersMask(), mode_t(0));
    const QString said = base_ + "/umask";
    QDir().mkpath(base_);
    ASSERT_TRUE(CreationMask::startDetachedForUser("/bin/sh", {"-c", "umask > \"$1\"", "sh", said}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return RunningApp::readFile(said).endsWith('\n'); }, 10000));
    EXPECT_EQ(RunningApp::readFile(said).trimmed(), "0000");
    // And this process's own stays private.
    const mode_t own = ::umask(077);
    EXPECT_EQ(own, mode_t(077));
}

namespace {

class RunUnderOpenUmask : public ::testing::Test {
protected:
    // Starts the built program under umask 000 with `variables`; waits for its end when it
    // runs a harness (`harness`), else for its launch.
    void start(RunningApp& app, const QStringList& variables) {
        app.process().setChildProcessModifier([] { ::umask(0); });
        QProcessEnvironment environment = app.environment();
        for (const QString& key : environment.keys())
            if (key.startsWith("QUILLANE_"))
                environment.remove(key);
        for (const QString& pair : variables)
            environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
        app.process().setProcessEnvironment(environment);
        app.process().setProcessChannelMode(QProcess::MergedChannels);
        app.process().start(QUILLANE_EXECUTABLE, {});
        ASSERT_TRUE(app.process().waitForStarted(5000));
    }
    void runToEnd(RunningApp& app, const QStringList& variables) {
        start(app, variables);
        ASSERT_TRUE(app.process().waitForFinished(30000));
    }
};

} // namespace

TEST_F(RunUnderOpenUmask, TheRunningProgramsFilesAreTheUsersAlone) {
    requireDisplay();
    X11Lock lock;

    // The renderers' pictures.
    for (const char* variable : {"QUILLANE_SETTINGS_SHOT", "QUILLANE_ZOOM_SHOT"}) {
        RunningApp app(QString("umask-") + variable);
        const QString shot = app.home() + "/shot.png";
        runToEnd(app, {QString(variable) + "=" + shot});
        EXPECT_EQ(app.process().exitCode(), 0) << app.process().readAll().toStdString();
        ASSERT_TRUE(QFileInfo::exists(shot)) << variable;
        expectPrivateTree(variable, shot);
    }

    // A launch, then a picture copied: the data folder, the logs, the history, the pictures.
    RunningApp app("umask-launch");
    QDir(app.dataFolder()).removeRecursively();
    start(app, {});
    ASSERT_TRUE(app.waitForLog("App launched")) << app.process().readAll().toStdString();
    // The mask every writer in the process meets, the libraries' too.
    const QByteArray status = RunningApp::readFile(QString("/proc/%1/status").arg(app.process().processId()));
    EXPECT_TRUE(status.contains("\nUmask:\t0077\n")) << status.toStdString();
    QTest::qWait(500); // the clipboard watcher takes what is on the clipboard now as seen
    const QString source = app.home() + "/copied.png";
    write(source, pngBytes());
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", source});
    const QString pictures = app.dataFolder() + "/Pictures";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !QDir(pictures).entryList({"Clipboard *.png"}, QDir::Files).isEmpty(); }, 10000))
        << app.process().readAll().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(app.dataFolder() + "/History.json"); }, 5000));
    EXPECT_EQ(app.stopWith(SIGTERM), 0) << app.process().readAll().toStdString();
    xclip.kill();
    xclip.waitForFinished();
    expectPrivateTree("a launch and a copied picture", app.dataFolder());
}

TEST_F(RunUnderOpenUmask, ARendererReplacesALinkAtItsPathAndNeverWritesThroughIt) {
    requireDisplay();
    X11Lock lock;
    for (const char* variable : {"QUILLANE_SETTINGS_SHOT", "QUILLANE_ZOOM_SHOT"}) {
        for (const bool dangling : {false, true}) {
            RunningApp app(QString("link-") + variable + (dangling ? "-dangling" : "-victim"));
            const QString victim = app.home() + "/victim.txt";
            const QString shot = app.home() + "/shot.png";
            if (!dangling)
                write(victim, "the user's own file");
            ASSERT_TRUE(QFile::link(victim, shot));
            runToEnd(app, {QString(variable) + "=" + shot});

            const std::string row = std::string(variable) + (dangling ? ", dangling link" : ", link to a file");
            EXPECT_EQ(app.process().exitCode(), 0) << row << app.process().readAll().toStdString();
            if (dangling)
                EXPECT_FALSE(QFileInfo::exists(victim)) << row << ": the link's target was created";
            else
                EXPECT_EQ(RunningApp::readFile(victim), "the user's own file") << row;
            const Mode mode = modeOf(shot);
            EXPECT_FALSE(mode.link) << row;
            EXPECT_EQ(mode.bits, 0600) << row;
            EXPECT_FALSE(QImage(shot).isNull()) << row << ": the path holds the picture";
        }
    }
}

// Left by a killed run: temporary files of whole-file writes beside the stores, the pictures
// and the settings, and an export's working folder with its record. Kept: everything that is
// not ours or not of our pattern, a link named like ours, a finished bundle.
TEST(LaunchCleanUp, ALaunchRemovesWhatAKilledRunLeftAndNothingElse) {
    requireDisplay();
    X11Lock lock;
    RunningApp app("leftovers");
    const QString data = app.dataFolder();
    const QString config = app.configHome() + "/Quillane";
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString exports = app.home() + "/Exports";
    const QString working = exports + "/.Quillane-导出-20240501-101010-0a1b2c3d";
    const QString finished = exports + "/Quillane-导出-20240501-090000";
    const QString victim = app.home() + "/victim.txt";

    const QStringList leftovers{data + "/.Notes.json." + uuid + ".tmp", data + "/.History.json." + uuid + ".tmp",
                                data + "/Pictures/.Clipboard 2024-05-01 at 10.10.10.png." + uuid + ".tmp",
                                config + "/.Quillane.conf." + uuid + ".tmp", data + "/.export-0a1b2c3d.unfinished",
                                working};
    write(leftovers[0], QByteArray(2 << 20, 'n'));
    for (const QString& path : leftovers.mid(1, 3))
        write(path, "half");
    write(leftovers[4], QFile::encodeName(working));
    write(working + "/Notes.json", "[]");
    write(working + "/Pictures/shot.png", "png");
    write(victim, "the user's own file");
    ASSERT_TRUE(QFile::link(victim, working + "/Pictures/link.png"));

    const QStringList kept{data + "/.other-program.tmp",
                           data + "/Notes.json.tmp",
                           data + "/.Notes.json.not-a-uuid.tmp",
                           data + "/Recordings/.Notes.json." + uuid + ".tmp",
                           exports + "/.Quillane-导出-20240501-111111-99999999",
                           finished + "/manifest.json",
                           victim};
    for (const QString& path : kept.mid(0, 4))
        write(path, "not a leftover of ours");
    write(kept[4] + "/Notes.json", "[]");
    write(kept[5], "{}");
    const QString link = data + "/.Reminders.json." + uuid + ".tmp";
    ASSERT_TRUE(QFile::link(victim, link));

    app.start();
    ASSERT_TRUE(app.waitForLog("Removed what an earlier run left unfinished: 4 temporary files, 1 export folders"))
        << app.process().readAll().toStdString() << RunningApp::readFile(data + "/logs/Quillane.log").toStdString();
    // How it ends is not this test's matter: a SIGTERM this early can come before its handler.
    app.process().kill();
    app.process().waitForFinished(5000);

    for (const QString& path : leftovers)
        EXPECT_FALSE(QFileInfo::exists(path) || QFileInfo(path).isSymLink()) << "left: " << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << "removed: " << path.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "a link named like ours is not ours";
    EXPECT_EQ(RunningApp::readFile(victim), "the user's own file");
}
