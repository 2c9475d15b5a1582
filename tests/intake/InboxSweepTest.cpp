/*
 * Checks which files Inbox::sweep moves from the pictures folder to the trash. The outcome depends
 * on a file's name or capture mark, on the set of paths to keep, on its age at the time passed in,
 * and on whether it is newer than History.json. The fixture writes its pictures first and the
 * history last, so that the history's timestamp divides an earlier session from newcomers. Tests
 * pass a later time to the sweep instead of waiting for files to age.
 */
#include "intake/Inbox.h"
#include "platform/AppPaths.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

QString inFolder(const QString& name) { return Inbox::folder() + "/" + name; }
QString trashFiles() { return AppPaths::dataHome() + "/Trash/files"; }
QString historyFile() { return AppPaths::dataPath("History.json"); }

// Rewriting an existing file also renews its modification time, which is how the history is made
// to look freshly saved. All files get the same bytes, so content cannot explain why one is
// trashed and another stays.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write("picture");
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// Hidden files are listed too, so a dot file that was wrongly trashed would show up here.
QStringList trashed() { return sorted(QDir(trashFiles()).entryList(QDir::Files | QDir::Hidden)); }
QStringList remaining() {
    return sorted(QDir(Inbox::folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Timestamps on disk are coarse (a few ms): a pause keeps "before" and "after" apart.
void tick() { QThread::msleep(30); }

// The pictures of one earlier session: written, hung, then the history was saved.
class Sweep : public ::testing::Test {
protected:
    // The trash is emptied as well, because the tests compare its full listing with the expected
    // names.
    void SetUp() override {
        QDir(Inbox::folder()).removeRecursively();
        QDir(AppPaths::dataHome() + "/Trash").removeRecursively();
        QFile::remove(historyFile());
        ASSERT_TRUE(Inbox::prepare());
        for (const char* name : {"Clipboard 2026-01-01 at 10.00.00.png",
                                 "Clipboard 2026-01-01 at 10.00.01.png", "Screenshot from 2026-01-01.png",
                                 "Screenshot 2026-01-01 at 10.00.02.png", "capture.png", "holiday.jpg",
                                 ".Clipboard hidden.png"})
            touch(inFolder(name));
        // The name "capture.png" matches no pattern of the app's pictures, so the mark alone makes
        // it eligible; "holiday.jpg" has no mark and stays.
        Inbox::markAsScreenCapture(inFolder("capture.png"));
        // A directory whose name begins like a clipboard picture must not be swept along.
        QDir(Inbox::folder()).mkdir("Clipboard folder");
        tick();
        touch(historyFile());
    }

    // The second path contains "/./", so a claim has to be recognised even when it is spelled
    // differently from the file's own path.
    const QSet<QString> keeping{inFolder("Clipboard 2026-01-01 at 10.00.01.png"),
                                Inbox::folder() + "/./Screenshot 2026-01-01 at 10.00.02.png"};
};

} // namespace

struct AgeCase {
    const char* label;
    int secondsLater;
    QStringList expectedTrashed;
};

class SweepByAge : public Sweep, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(SweepByAge, TrashesOnlyUnclaimedPicturesOfTheApp) {
    const AgeCase c = GetParam();
    // Of the fixture's seven files and one directory, one file goes after 30 seconds and three go
    // after 61. Comparing what is left with this list also catches a file that vanished without
    // reaching the trash.
    const QStringList before = remaining();
    Inbox::sweep(keeping, QDateTime::currentDateTime().addSecs(c.secondsLater));
    EXPECT_EQ(trashed(), sorted(c.expectedTrashed));
    QStringList expectedRemaining = before;
    for (const QString& name : c.expectedTrashed)
        expectedRemaining.removeOne(name);
    EXPECT_EQ(remaining(), expectedRemaining);
}

INSTANTIATE_TEST_SUITE_P(
    Ages, SweepByAge,
    ::testing::Values(
        // Pasteboard pictures go at once; screen captures wait for their first minute.
        AgeCase{"ThirtySeconds", 30, {"Clipboard 2026-01-01 at 10.00.00.png"}},
        AgeCase{"SixtyOneSeconds",
                61,
                {"Clipboard 2026-01-01 at 10.00.00.png", "Screenshot from 2026-01-01.png",
                 "capture.png"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Sweep, PicturesThatArrivedAfterTheLastSaveStayForGood) {
    // Written while the app was away, after its history was last saved.
    tick();
    touch(inFolder("Screenshot from 2026-01-02.png"));
    touch(inFolder("Clipboard 2026-01-02 at 09.00.00.png"));
    // Two minutes puts captures past their waiting time, so only their arrival after the last save
    // can be what keeps them.
    const QDateTime later = QDateTime::currentDateTime().addSecs(120);
    Inbox::sweep(keeping, later);
    EXPECT_TRUE(QFile::exists(inFolder("Screenshot from 2026-01-02.png")));
    EXPECT_TRUE(QFile::exists(inFolder("Clipboard 2026-01-02 at 09.00.00.png")));
    // The earlier session's unclaimed pictures still go.
    EXPECT_FALSE(QFile::exists(inFolder("Screenshot from 2026-01-01.png")));

    // The next session saves its history; the newcomers are still on no card.
    tick();
    touch(historyFile());
    // The history is now newer than both pictures and an hour more has passed, so comparing
    // timestamps would trash them. They stay only if the first sweep's decision about them is
    // remembered.
    Inbox::sweep(keeping, later.addSecs(3600));
    EXPECT_TRUE(QFile::exists(inFolder("Screenshot from 2026-01-02.png")));
    EXPECT_TRUE(QFile::exists(inFolder("Clipboard 2026-01-02 at 09.00.00.png")));
}

// With no history there is no dividing time and no newcomer to protect: an unclaimed capture goes
// after 61 seconds, while a file with a name of the user's own still stays.
TEST_F(Sweep, WithoutAHistoryFileTheAgeRulesAloneDecide) {
    QFile::remove(historyFile());
    tick();
    touch(inFolder("Screenshot from 2026-01-02.png"));
    Inbox::sweep({}, QDateTime::currentDateTime().addSecs(61));
    EXPECT_FALSE(QFile::exists(inFolder("Screenshot from 2026-01-02.png")));
    EXPECT_TRUE(QFile::exists(inFolder("holiday.jpg")));
}

// A sweep must not create the folder as a side effect.
TEST_F(Sweep, MissingFolderIsLeftAlone) {
    QDir(Inbox::folder()).removeRecursively();
    Inbox::sweep({});
    EXPECT_FALSE(QFileInfo::exists(Inbox::folder()));
    EXPECT_TRUE(trashed().isEmpty());
}
