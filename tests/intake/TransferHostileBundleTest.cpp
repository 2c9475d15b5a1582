/*
 * Imports hand-made bundles into a small live store and checks what reaches it. The fixture seeds
 * the store with one note, one card and one picture, and puts a secret file outside it; each test
 * then builds its bundle and calls Transfer::importBundle(). Where the import goes through, the
 * test ends with expectUserEntriesKept(). Where it must be refused, the test expects a
 * TransferError and no backup folder.
 */
#include "intake/TransferRig.h"

#include "intake/Inbox.h"
#include "intake/TransferError.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;
using namespace quillane::test;

// A bundle made to hurt: names that climb out of the pictures folder, links to a secret file,
// pipes where files should be, lists too big to read, a picture that differs from the one of
// the same name, more cards than the history keeps. Whatever it holds, nothing outside the
// store changes and every entry the user had is still there.

namespace {

// Taken once, so that the ages of all cards are measured from the same moment.
const QDateTime now = QDateTime::currentDateTimeUtc();

class HostileBundle : public ::testing::Test {
protected:
    void SetUp() override {
        writeBytes(secret, "the user's secret");
        writeBytes(rig.live().picturesFolder() + "/shot.png", "the user's own shot");
        rig.setLive({mine}, {myCard});
    }

    // Makes a bundle with valid lists and empty media folders, which a test then spoils. The notes
    // list is always empty, so a note found in the live store afterwards is the user's.
    QString bundleWith(const QList<Attic::Entry>& cards) {
        const QString bundle = rig.makeBundle("hostile", {}, cards);
        QDir().mkpath(bundle + "/Pictures");
        QDir().mkpath(bundle + "/Recordings");
        return bundle;
    }

    void expectUserEntriesKept() {
        const QList<Attic::Entry> history = rig.liveHistory();
        // Compares the whole entry, not just its id, so a card that was kept but altered fails
        // too.
        EXPECT_TRUE(std::any_of(history.cbegin(), history.cend(),
                                [&](const Attic::Entry& entry) { return entry == myCard; }));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(rig.liveNotes().isEmpty());
        EXPECT_TRUE(rig.liveNotes().contains(mine));
        EXPECT_EQ(readBytes(secret), "the user's secret");
        EXPECT_EQ(readBytes(rig.live().picturesFolder() + "/shot.png"), "the user's own shot");
    }

    // Whether the live history holds the card; a picture card comes in only with its picture.
    bool broughtIn(const Attic::Entry& sent) const {
        // Looks for the id, because an import may give the card a new picture address, as it does
        // for a picture stored beside another.
        return idsOf(rig.liveHistory()).contains(sent.id.toString());
    }

    // No file of the live store holds the secret.
    void expectSecretNotTaken() {
        // Hidden files are listed too, so a copy left under a dot name is also found.
        for (const QString& folder : {rig.live().picturesFolder(), rig.live().recordingsFolder()})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                EXPECT_NE(readBytes(folder + "/" + name), "the user's secret") << name.toStdString();
    }

    // Named after the running test, so that tests do not share folders.
    TransferRig rig{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    // Must stay below rig: members are initialised in the order they are declared, and this one
    // calls rig.path().
    const QString secret = rig.path("secret/key.txt");
    const NoteStore::Entry mine = noteEntry("my note", now.addSecs(-30));
    const Attic::Entry myCard = textCard("my card", now.addSecs(-30));
};

// Takes the path already percent-encoded, so that a test can put an encoded slash or a zero byte
// into the picture's name.
Attic::Entry pictureCard(const QString& encodedPath, QDateTime at) {
    return card(Payload::image(QUrl(QStringLiteral("file://") + encodedPath)), at);
}

TEST_F(HostileBundle, PictureNamesThatLeaveTheFolderAreNotLookedUpAndTheirCardsStayOut) {
    // Four bad names: one that decodes to ../secret/key.txt, one that is just "..", an empty one,
    // and one with a zero byte inside.
    const QList<Attic::Entry> cards{pictureCard("/x/..%2Fsecret%2Fkey.txt", now),
                                    pictureCard("/x/%2E%2E", now.addSecs(-1)),
                                    pictureCard("/x/", now.addSecs(-2)),
                                    pictureCard("/x/a%00b.png", now.addSecs(-3))};
    const QString bundle = bundleWith(cards);
    // Lies where Pictures/../secret/key.txt leads, so a lookup that climbed out would find a file
    // and bring the card in.
    writeBytes(bundle + "/secret/key.txt", "planted");
    writeBytes(bundle + "/a", "planted");

    Transfer::importBundle(bundle, rig.live(), everything);

    for (const Attic::Entry& sent : cards)
        EXPECT_FALSE(broughtIn(sent)) << sent.payload.asImage()->url.toString().toStdString();
    // The one file is shot.png from SetUp().
    EXPECT_EQ(QDir(rig.live().picturesFolder()).entryList(QDir::Files).size(), 1);
    expectUserEntriesKept();
}

TEST_F(HostileBundle, LinksInPicturesAndRecordingsAreNeverFollowed) {
    const Attic::Entry linked = pictureCard("/x/linked.png", now);
    const QString bundle = bundleWith({linked});
    ASSERT_EQ(::symlink(QFile::encodeName(secret), QFile::encodeName(bundle + "/Pictures/linked.png")), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(secret), QFile::encodeName(bundle + "/Recordings/voice.m4a")), 0);

    Transfer::importBundle(bundle, rig.live(), everything);

    EXPECT_FALSE(broughtIn(linked));
    EXPECT_FALSE(QFileInfo::exists(rig.live().recordingsFolder() + "/voice.m4a"));
    expectSecretNotTaken();
    expectUserEntriesKept();
}

TEST_F(HostileBundle, AWholePicturesFolderThatIsALinkIsNotFollowed) {
    const Attic::Entry linked = pictureCard("/x/key.txt", now);
    // Not bundleWith(), which would create Pictures as a real folder and make the symlink() below
    // fail. The card names key.txt, a file that does exist behind the link.
    const QString bundle = rig.makeBundle("hostile", {}, {linked});
    ASSERT_EQ(::symlink(QFile::encodeName(rig.path("secret")), QFile::encodeName(bundle + "/Pictures")), 0);

    Transfer::importBundle(bundle, rig.live(), everything);

    EXPECT_FALSE(broughtIn(linked));
    expectSecretNotTaken();
    expectUserEntriesKept();
}

TEST_F(HostileBundle, APipeAsAPictureIsNeverOpened) {
    const Attic::Entry piped = pictureCard("/x/pipe.png", now);
    const QString bundle = bundleWith({piped});
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does. The import has to find out what the file is before it opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(bundle + "/Pictures/pipe.png"), 0600), 0);

    Transfer::importBundle(bundle, rig.live(), everything); // would hang on open

    EXPECT_FALSE(broughtIn(piped));
    expectUserEntriesKept();
}

// One case: which of the two lists is spoiled, and what stands in its place.
struct UnreadableList {
    const char* name;
    const char* list;
    enum { pipe, oversized, garbage, folder } shape;
};

// HostileBundle is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class HostileList : public HostileBundle, public ::testing::WithParamInterface<UnreadableList> {};

TEST_P(HostileList, AListThatIsThereButCannotBeReadStopsTheImportBeforeAnythingIsWritten) {
    const UnreadableList& c = GetParam();
    // The history holds a card, so in the cases that spoil Notes.json an import that wrote history
    // before reading the notes would show.
    const QString bundle = bundleWith({textCard("theirs", now)});
    const QString list = bundle + "/" + c.list;
    // bundleWith() wrote a valid list here; mkfifo() and mkpath() both fail while a file has that
    // name.
    QFile::remove(list);
    switch (c.shape) {
    case UnreadableList::pipe:
        ASSERT_EQ(::mkfifo(QFile::encodeName(list), 0600), 0);
        break;
    case UnreadableList::oversized: {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[");
        // 268,435,457 bytes, one more than 256 MiB.
        ASSERT_TRUE(file.resize((qint64(256) << 20) + 1)); // sparse: no real bytes written
        break;
    }
    case UnreadableList::garbage:
        // Well-formed JSON, but the payload is a number, so the failure comes from reading the
        // entry and not from parsing.
        writeBytes(list, "[{\"payload\": 3}]");
        break;
    case UnreadableList::folder:
        QDir().mkpath(list);
        break;
    }
    const QByteArray notesBefore = readBytes(rig.live().notesFile());
    const QByteArray historyBefore = readBytes(rig.live().historyFile());

    try {
        Transfer::importBundle(bundle, rig.live(), everything);
        // Without this line an import that threw nothing would pass, as the lists might happen to
        // be unchanged.
        ADD_FAILURE() << "the import succeeded";
    } catch (const TransferError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Could not read %1.").arg(c.list));
    }
    EXPECT_EQ(readBytes(rig.live().notesFile()), notesBefore);
    EXPECT_EQ(readBytes(rig.live().historyFile()), historyBefore);
    // The refusal has to come before the import makes its backup.
    EXPECT_TRUE(rig.backups().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Transfer, HostileList,
    ::testing::Values(UnreadableList{"history_pipe", "History.json", UnreadableList::pipe},
                      UnreadableList{"notes_pipe", "Notes.json", UnreadableList::pipe},
                      UnreadableList{"history_oversized", "History.json", UnreadableList::oversized},
                      UnreadableList{"notes_garbage", "Notes.json", UnreadableList::garbage},
                      UnreadableList{"history_folder", "History.json", UnreadableList::folder}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileBundle, AManifestThatIsAPipeOrTooBigIsNoBundle) {
    const QString bundle = bundleWith({});
    QFile::remove(bundle + "/manifest.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(bundle + "/manifest.json"), 0600), 0);
    EXPECT_THROW(Transfer::importBundle(bundle, rig.live(), everything), TransferError);

    // The pipe must go first: opening it for writing would block, as nothing reads from it.
    QFile::remove(bundle + "/manifest.json");
    // The expected fields are all there and the JSON is valid; the pad alone is 1,048,576 bytes,
    // so only the size can be the reason for refusal.
    writeBytes(bundle + "/manifest.json",
               R"({"version":1,"exportedAt":0,"notes":0,"history":0,"pictures":0,"recordings":0,"pad":")" +
                   QByteArray(1 << 20, 'x') + "\"}");
    EXPECT_THROW(Transfer::importBundle(bundle, rig.live(), everything), TransferError);
    EXPECT_TRUE(rig.backups().isEmpty());
}

TEST_F(HostileBundle, ASamePictureIsReusedAndADifferentOneOfTheSameNameGoesBesideIt) {
    const Attic::Entry different = pictureCard("/x/shot.png", now);
    const Attic::Entry same = pictureCard("/x/again.png", now.addSecs(-1));
    const QString bundle = bundleWith({different, same});
    writeBytes(bundle + "/Pictures/shot.png", "their different shot");
    // The same name and the same bytes on both sides, so the import can point the card at the file
    // already there.
    writeBytes(rig.live().picturesFolder() + "/again.png", "identical");
    writeBytes(bundle + "/Pictures/again.png", "identical");
    QStringList announced;
    Inbox::setOwnWriteListener([&](const QString& path) { announced.append(path); });

    Transfer::importBundle(bundle, rig.live(), everything);
    // The listener holds a reference to the local list and must be cleared before that goes out of
    // scope.
    Inbox::setOwnWriteListener({});

    const QString beside = rig.live().picturesFolder() + "/shot 2.png";
    const QList<Attic::Entry> history = rig.liveHistory();
    // History is newest first: the different picture's card is from now, the same one's a second
    // earlier and the user's card thirty seconds back.
    EXPECT_EQ(history[0].payload.asImage()->url, QUrl::fromLocalFile(beside));
    EXPECT_EQ(readBytes(beside), "their different shot");
    EXPECT_EQ(history[1].payload.asImage()->url,
              QUrl::fromLocalFile(rig.live().picturesFolder() + "/again.png"));
    // Only the new copy is announced; again.png was reused and nothing was written for it.
    EXPECT_EQ(announced, QStringList{beside});
    expectUserEntriesKept();
}

// Without its picture the card would fall at the history's next load: it is neither brought
// in nor counted.
TEST_F(HostileBundle, APictureCopyThatFailsLeavesNoPartialFileAndNoCardWithoutItsPicture) {
    const Attic::Entry big = pictureCard("/x/big.png", now);
    const QString bundle = bundleWith({big});
    writeBytes(bundle + "/Pictures/big.png", QByteArray(64 * 1024, 'p'));
    const qsizetype before = rig.liveHistory().size();
    TransferReport report;
    {
        // The picture is 65,536 bytes and the limit 16,384, so the copy fails partway while the
        // short lists still fit. The limit ends with the block, before the checks.
        FileSizeLimit limit(16 * 1024);
        report = Transfer::importBundle(bundle, rig.live(), everything);
    }
    EXPECT_FALSE(QFileInfo::exists(rig.live().picturesFolder() + "/big.png"));
    EXPECT_FALSE(broughtIn(big));
    // The report gives the size of the history after the import, not the number of cards added, so
    // it stays as it was.
    EXPECT_EQ(report.cards, before);
    expectUserEntriesKept();
}

TEST_F(HostileBundle, TheHistoryRulesNeverTakeTheUsersCards) {
    Defaults::shared().set("retentionDays", 7);
    QList<Attic::Entry> own{myCard};
    // With myCard this makes 990 unpinned cards, the oldest 1,088 seconds old, which leaves ten
    // places under the limit of 1,000.
    for (int i = 0; i < 989; ++i)
        own.append(textCard("own " + QString::number(i), now.addSecs(-100 - i)));
    rig.setLive({mine}, own);
    QList<Attic::Entry> theirs;
    for (int i = 0; i < 20; ++i) // half newer, half older than every card of the user's
        theirs.append(textCard("theirs " + QString::number(i), now.addSecs(i < 10 ? -i : -5000 - i)));
    // Thirty days old against the seven kept. The pinned twin below is the same age and must come
    // in, outside both the age rule and the limit.
    Attic::Entry expired = textCard("expired", now.addDays(-30));
    Attic::Entry expiredPinned = textCard("expired but pinned", now.addDays(-30));
    expiredPinned.pinned = true;
    theirs << expired << expiredPinned;
    const QString bundle = bundleWith(theirs);

    const TransferReport report = Transfer::importBundle(bundle, rig.live(), everything);

    const QList<Attic::Entry> history = rig.liveHistory();
    EXPECT_EQ(report.cards, history.size());
    EXPECT_EQ(history.size(), 1001); // 1,000 unpinned and the pinned one
    const QStringList ids = idsOf(history);
    for (const Attic::Entry& entry : own)
        EXPECT_TRUE(ids.contains(entry.id.toString()));
    for (int i = 0; i < 10; ++i) // the newest of theirs made it, the oldest were left out
        EXPECT_TRUE(ids.contains(theirs[i].id.toString()));
    EXPECT_FALSE(ids.contains(expired.id.toString()));
    EXPECT_TRUE(ids.contains(expiredPinned.id.toString()));
    expectUserEntriesKept();
}

} // namespace
