/*
 * Starts a Line over a history saved earlier and checks which cards return and what becomes of
 * their picture files. Tests write pictures, save the history and then construct the line, which
 * loads the entries, drops expired ones and sweeps the folder. Cards and files follow separate
 * rules: a file goes to the trash only if it lies in the pictures folder and no remaining card
 * shows it. The later tests apply the same rules to a running line through sweepNow, clear and
 * trash.
 */
#include "core/Line.h"
#include "intake/Inbox.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "platform/StoreWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

QString trashFiles() { return AppPaths::dataHome() + QStringLiteral("/Trash/files"); }
// Looks for the name alone, which is enough because the setup empties the trash before each test.
bool inTrash(const QString& name) { return QFileInfo::exists(trashFiles() + '/' + name); }

// Creates the parent folder too, since some tests write outside the prepared pictures folder. It
// uses EXPECT because a fatal assertion cannot be used in a function that returns a value.
QString writePicture(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    return path;
}

QString inPictures(const QString& name) { return Inbox::folder() + '/' + name; }

// Gives each entry a new id, so one path can be stored twice as two separate cards.
Attic::Entry storedPicture(const QString& path, bool pinned, QDateTime at) {
    Attic::Entry entry;
    entry.payload = Payload::image(QUrl::fromLocalFile(path));
    entry.origin = Origin(std::nullopt, at);
    entry.id = QUuid::createUuid();
    entry.pinned = pinned;
    return entry;
}

// The writer may still hold queued work, so it is flushed first; otherwise an old state of the
// file could be compared.
QByteArray historyBytes() {
    StoreWriter::shared().flush(); // what the line handed the writer is on disk
    QFile file(Attic().url());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The line wired to the real pictures folder, as the application wires it.
LineServices inboxServices() {
    LineServices services;
    // Lets the line ask whether a picture lies in the folder before letting go of its file; the
    // second hook clears out files that no card claims.
    services.picturesContain = [](const QString& path) { return Inbox::contains(path); };
    services.sweepPictures = [](const QSet<QString>& keeping) { Inbox::sweep(keeping); };
    return services;
}

class LineRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(AppPaths::dataFolder()).removeRecursively();
        QDir(trashFiles()).removeRecursively();
        // With seven days of retention, a card dated longAgo, 30 days back, has expired and one
        // dated now has not. Pinned cards are exempt.
        Defaults::shared().set(QStringLiteral("retentionDays"), 7);
        ASSERT_TRUE(Inbox::prepare());
    }

    // Pictures are written first, then the history, as in an earlier session.
    static void saveHistory(const QList<Attic::Entry>& entries) {
        // Puts the history's timestamp clearly after the pictures'. Otherwise the sweep could take
        // them for newcomers and leave them in the folder.
        QThread::msleep(30);
        Attic().save(entries);
    }

    const QDateTime longAgo = QDateTime::currentDateTimeUtc().addDays(-30);
    const QDateTime now = QDateTime::currentDateTimeUtc();
};

} // namespace

TEST_F(LineRestoreTest, ExpiredPicturesInThePicturesFolderAreLetGoAndTheFileIsLeftAsItWas) {
    const QString a = writePicture(inPictures(QStringLiteral("Clipboard a.png")));
    const QString b = writePicture(inPictures(QStringLiteral("Clipboard b.png")));
    const QString stray = writePicture(inPictures(QStringLiteral("Clipboard stray.png")));
    const QString ownName = writePicture(inPictures(QStringLiteral("holiday.png")));
    saveHistory({storedPicture(a, false, longAgo), storedPicture(b, false, longAgo)});
    // Taken before the line exists, to show that a restore which keeps no card does not rewrite
    // the history: the expired entries remain in it byte for byte.
    const QByteArray before = historyBytes();

    Line line(inboxServices());
    EXPECT_TRUE(line.items().isEmpty());
    EXPECT_TRUE(inTrash(QStringLiteral("Clipboard a.png")));
    EXPECT_TRUE(inTrash(QStringLiteral("Clipboard b.png")));
    EXPECT_TRUE(inTrash(QStringLiteral("Clipboard stray.png"))); // swept: nothing keeps it
    EXPECT_FALSE(QFileInfo::exists(stray));
    EXPECT_TRUE(QFileInfo::exists(ownName)); // not a pasteboard picture or a capture
    EXPECT_EQ(historyBytes(), before);
}

TEST_F(LineRestoreTest, PicturesOutsideTheFolderOrStillShownAreNeverLetGo) {
    // The folder's path with "2" appended begins with the same characters but is a different
    // directory, so a plain prefix test would wrongly count this picture as inside.
    const QString sibling = writePicture(Inbox::folder() + QStringLiteral("2/Clipboard s.png"));
    const QString elsewhere = writePicture(AppPaths::dataPath(QStringLiteral("Clipboard e.png")));
    // Stored on two cards, one expired and one pinned. The expired card goes, but the pinned one
    // still needs the file.
    const QString shared = writePicture(inPictures(QStringLiteral("Clipboard shared.png")));
    const QString kept = writePicture(inPictures(QStringLiteral("Clipboard kept.png")));
    saveHistory({
        storedPicture(sibling, false, longAgo),
        storedPicture(elsewhere, false, longAgo),
        storedPicture(shared, false, longAgo),
        storedPicture(shared, true, longAgo),
        storedPicture(kept, false, now),
    });

    Line line(inboxServices());
    // Of five entries the three old unpinned ones are dropped, leaving the pinned card and the
    // recent one.
    ASSERT_EQ(line.items().size(), 2);
    for (const QString& path : {sibling, elsewhere, shared, kept})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The trash folder need not exist until something is put there, so a missing one passes as
    // well as an empty one.
    EXPECT_FALSE(QDir(trashFiles()).exists() && !QDir(trashFiles()).isEmpty());
    // What was kept is written back.
    Attic attic;
    EXPECT_EQ(attic.load().kept.size(), 2);
}

TEST_F(LineRestoreTest, SweepNowWorksOnTheFileAndLeavesTheCardsAlone) {
    const QString fresh = writePicture(inPictures(QStringLiteral("Clipboard fresh.png")));
    saveHistory({storedPicture(fresh, false, now)});
    Line line(inboxServices());
    ASSERT_EQ(line.items().size(), 1);
    // Written after the line started, so the sweep at startup cannot have seen it and only
    // sweepNow can remove it.
    const QString stray = writePicture(inPictures(QStringLiteral("Clipboard later.png")));
    // Keeps the stray's timestamp apart from the coming save; a picture newer than the history
    // would count as a newcomer and stay.
    QThread::msleep(30);
    line.hang(Payload::text("text"), Origin(), true); // the history is written after the stray
    const QList<Attic::Entry> kept = line.sweepNow();
    // The returned entries are what the line still holds: the picture card and the text.
    EXPECT_EQ(kept.size(), 2);
    EXPECT_EQ(line.items().size(), 2);
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(inTrash(QStringLiteral("Clipboard later.png")));
    EXPECT_FALSE(QFileInfo::exists(stray));
}

TEST_F(LineRestoreTest, ClearingTrashesPicturesOfThePicturesFolderOnly) {
    const QString shared = writePicture(inPictures(QStringLiteral("Clipboard both.png")));
    saveHistory({storedPicture(shared, true, now)});
    Line line(inboxServices());
    // Copied while the app runs.
    const QString mine = writePicture(inPictures(QStringLiteral("Clipboard mine.png")));
    const QString users = writePicture(AppPaths::dataHome() + QStringLiteral("/user/photo.png"));
    line.hang(Payload::image(QUrl::fromLocalFile(users)), Origin(), true);
    // Puts the same file on a second, unpinned card beside the pinned one, so clearing removes one
    // card while the other still needs the file.
    line.hang(Payload::image(QUrl::fromLocalFile(shared)), Origin(), true);
    line.hang(Payload::image(QUrl::fromLocalFile(mine)), Origin(), true);
    ASSERT_EQ(line.items().size(), 4);

    line.clear(Line::Deck::clipboard);
    // Clearing finishes after the call returns, so the test waits up to three seconds for the four
    // cards to shrink to the pinned one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.items().size() == 1; }, 3000));
    EXPECT_TRUE(line.items().first().pinned);
    EXPECT_TRUE(inTrash(QStringLiteral("Clipboard mine.png")));
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_TRUE(QFileInfo::exists(shared)); // the pinned card still shows it
    EXPECT_TRUE(QFileInfo::exists(users));  // the user's own file is only let go as a card
    EXPECT_EQ(Attic().load().kept.size(), 1);
}

TEST_F(LineRestoreTest, TrashReportsWhetherTheFileWentToTheTrash) {
    const QString twice = writePicture(inPictures(QStringLiteral("Clipboard twice.png")));
    saveHistory({storedPicture(twice, true, now)});
    Line line(inboxServices());
    const QString alone = writePicture(inPictures(QStringLiteral("Clipboard alone.png")));
    const QUuid aloneCard = line.hang(Payload::image(QUrl::fromLocalFile(alone)), Origin(), true);
    // This card shares its file with the pinned card restored from the history.
    const QUuid twiceCard = line.hang(Payload::image(QUrl::fromLocalFile(twice)), Origin(), true);
    const QUuid text = line.hang(Payload::text("no file"), Origin(), true);

    EXPECT_TRUE(line.isInInbox(aloneCard));
    EXPECT_FALSE(line.isInInbox(text));
    EXPECT_TRUE(line.trash(aloneCard, true));
    EXPECT_FALSE(QFileInfo::exists(alone));
    // False describes the file, not the card: the card leaves the line, but its picture stays
    // because the pinned card shows it.
    EXPECT_FALSE(line.trash(twiceCard, true));
    EXPECT_TRUE(QFileInfo::exists(twice));
    EXPECT_FALSE(line.trash(text, true));
    // One restored card and three hung ones make four. The two picture cards were taken off, while
    // the text card, having no file to trash, stayed.
    EXPECT_EQ(line.liveCount(), 2); // the pinned card and the text
}

TEST_F(LineRestoreTest, SweepNowTakesCardsThatExpiredOnTheRunningLineOffIt) {
    Line line(inboxServices());
    line.hang(Payload::text("kept"), Origin(), true);
    line.hang(Payload::text("expired"), Origin(std::nullopt, longAgo), true);
    line.hang(Payload::text("pinned and old"), Origin(std::nullopt, longAgo), true);
    // The card is looked up by its text because the id returned when it was hung was not kept.
    for (const Tolped& card : line.items()) {
        if (card.payload.asText()->text == "pinned and old")
            line.setPinned(card.id, true);
    }
    // All three are still there: a card with an old date is not dropped when it is hung, only when
    // a sweep applies the retention.
    ASSERT_EQ(line.items().size(), 3);
    line.sweepNow();
    // Retries because the expired card may leave the list only after sweepNow has returned.
    QTRY_COMPARE(line.items().size(), 2);
    QStringList texts;
    for (const Attic::Entry& entry : Attic().load().kept)
        texts.append(entry.payload.asText()->text);
    // Sorted because the test is about which cards were saved, not about their order.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"kept", "pinned and old"}));
}
