/*
 * Drives the export, import, lookup and clean-up calls of Transfer against folders on disk. A test
 * names a TransferRig, fills its live lists and picture files, and may build a bundle by hand; it
 * then makes the call and reads the result back from the files as well as from the returned
 * report. Failures are expected as a TransferError with an exact message or prefix, followed by
 * checks that the live lists or the exports folder were left as they should be. Ages are offsets
 * from one shared moment, so the order of entries does not depend on how fast a test runs.
 */
#include "intake/TransferRig.h"

#include "intake/BundleFiles.h"
#include "intake/TransferError.h"
#include "support/KilledWriter.h"

#include <QSet>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;
using namespace quillane::test;

// Export and import on real folders: what travels under each scope, how two stores merge, and
// how bundles are found.

namespace {

// Taken once when the program starts, so two entries given the same offset have exactly equal
// times. The same_moment tie below needs that; reading the clock at each use would make one copy
// slightly later.
const QDateTime now = QDateTime::currentDateTimeUtc();

// The records of exports under way that the store's folder holds.
QStringList unfinishedRecords(const TransferRig& rig) {
    // The names begin with a dot, so QDir skips them without the Hidden flag. With no match the
    // list is empty and compares equal to QStringList().
    return QDir(rig.live().root).entryList({".export-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// Bytes that do not parse give an empty object, so the version reads as 0 and the scope as an
// empty list, and the expectations fail instead of crashing.
QJsonObject manifestOf(const QString& bundle) {
    return QJsonDocument::fromJson(readBytes(bundle + "/manifest.json")).object();
}

// --- Export by scope ---

struct ExportCase {
    // Serves both as the rig's name and as the GoogleTest case suffix, so it must be unique within
    // the table and hold only letters, digits and underscores.
    const char* name;
    SyncScope scope;
    QStringList historyTexts; // what the bundle's history holds, in order ("<picture>" for it)
    int notes;
    bool pictures;
    bool recordings;
    // Compared as a list, so the order counts: the names stand alphabetically in the manifest,
    // whatever order the scope was given in.
    QStringList manifestScope;
};

class ExportScope : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportScope, CarriesOnlyWhatTheScopeHoldsAndNeverFileCards) {
    const ExportCase& c = GetParam();
    TransferRig rig(c.name);
    writeBytes(rig.live().picturesFolder() + "/shot.png", "png");
    writeBytes(rig.live().recordingsFolder() + "/voice.m4a", "m4a");
    // Four cards one second apart, newest first: text, picture, text, file. Leaving some out must
    // not disturb the order of the rest, so the text-only scope gives "one", "two".
    rig.setLive({noteEntry("a note", now)},
                {textCard("one", now), card(Payload::image(QUrl::fromLocalFile(rig.live().picturesFolder() + "/shot.png")), now.addSecs(-1)),
                 textCard("two", now.addSecs(-2)),
                 card(Payload::file({QUrl::fromLocalFile("/etc/hostname")}), now.addSecs(-3))});

    const Transfer::Exported exported = Transfer::exportFrom(rig.live(), rig.exports(), c.scope);

    EXPECT_TRUE(QFileInfo(exported.bundle).fileName().startsWith("Quillane-导出-"));
    QStringList texts;
    for (const Attic::Entry& entry : TransferLists::readHistory(exported.bundle + "/History.json",
                                                                 TransferLists::Unreadable::fails))
        texts.append(entry.payload.asText() ? entry.payload.asText()->text : QStringLiteral("<picture>"));
    EXPECT_EQ(texts, c.historyTexts);
    // The count follows the scope: 3 for everything, 2 for text, 1 for pictures and 0 for notes.
    // The file card is not part of it.
    EXPECT_EQ(exported.report.cards, c.historyTexts.size());
    EXPECT_EQ(exported.report.notes, c.notes);
    // Expected to be 1 under all four scopes, even the notes one, where no card travels at all.
    // The file card is therefore counted whatever the scope.
    EXPECT_EQ(exported.report.fileCardsLeftOut, 1);
    EXPECT_EQ(QFileInfo::exists(exported.bundle + "/Pictures/shot.png"), c.pictures);
    EXPECT_EQ(QFileInfo::exists(exported.bundle + "/Recordings/voice.m4a"), c.recordings);
    EXPECT_EQ(manifestOf(exported.bundle).value("scope").toVariant().toStringList(), c.manifestScope);
    EXPECT_EQ(manifestOf(exported.bundle).value("version").toInt(), 1);
    struct stat info {};
    // An assertion that stops the test, because after a failed stat the mode would still be the
    // zero it was initialised with. encodeName is needed for the non-ASCII characters in the
    // bundle's name.
    ASSERT_EQ(::stat(QFile::encodeName(exported.bundle).constData(), &info), 0);
    // The mask drops the file-type bits that st_mode also carries. What remains must give the
    // owner full access and nobody else any.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(
    Transfer, ExportScope,
    ::testing::Values(
        ExportCase{"everything", everything, {"one", "<picture>", "two"}, 1, true, true,
                   {"clipboardText", "images", "noteRecordings", "notes"}},
        ExportCase{"text_only", {SyncOption::clipboardText}, {"one", "two"}, 0, false, false,
                   {"clipboardText"}},
        ExportCase{"notes_without_recordings", {SyncOption::notes}, {}, 1, false, false, {"notes"}},
        ExportCase{"pictures_only", {SyncOption::images}, {"<picture>"}, 0, true, false, {"images"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Merging two stores ---

struct MergeCase {
    const char* name;
    int incomingAgeSeconds; // the local copy is 100 s old
    const char* winner;
};

class MergeTie : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTie, OnlyAStrictlyLaterIncomingCopyReplacesTheLocalOne) {
    const MergeCase& c = GetParam();
    TransferRig rig(c.name);
    // The common id is what makes the two copies one entry. With separate ids the merge would keep
    // both, and the counts below would be 2.
    const QUuid shared = QUuid::createUuid();
    const QDateTime localAt = now.addSecs(-100);
    rig.setLive({noteEntry("local", localAt, shared)}, {textCard("local", localAt, shared)});
    const QString bundle = rig.makeBundle("b", {noteEntry("incoming", now.addSecs(-c.incomingAgeSeconds), shared)},
                                          {textCard("incoming", now.addSecs(-c.incomingAgeSeconds), shared)});

    const TransferReport report = Transfer::importBundle(bundle, rig.live(), everything);

    // One note and one card whichever copy wins, since the report counts what the merged lists
    // hold and not what was replaced.
    EXPECT_EQ(report.notes, 1);
    EXPECT_EQ(report.cards, 1);
    // Stops the test on an empty history, where constFirst would be undefined behaviour.
    ASSERT_EQ(rig.liveHistory().size(), 1);
    EXPECT_EQ(rig.liveHistory().constFirst().payload.asText()->text, c.winner);
    EXPECT_EQ(rig.liveNotes().constFirst().payload.asNote()->note.text, c.winner);
}

// The local copy dates from now-100 s. An incoming age of 10 gives now-10, which is later, so it
// wins; 100 gives an equal time and the local copy stays; 500 is earlier and loses.
INSTANTIATE_TEST_SUITE_P(Transfer, MergeTie,
                         ::testing::Values(MergeCase{"incoming_newer", 10, "incoming"},
                                           MergeCase{"same_moment", 100, "local"},
                                           MergeCase{"incoming_older", 500, "local"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Transfer, AnImportKeepsEveryLocalEntryAddsTheNewOnesNewestFirstAndCountsTheTotals) {
    TransferRig rig("totals");
    const Attic::Entry oldLocal = textCard("old local", now.addSecs(-300));
    const Attic::Entry newLocal = textCard("new local", now.addSecs(-10));
    // Stored oldest first on purpose: an import that merely inserted the new card without sorting
    // the whole list would fail the order check.
    rig.setLive({noteEntry("mine", now.addSecs(-50))}, {oldLocal, newLocal}); // out of order
    const Attic::Entry incoming = textCard("incoming", now.addSecs(-100));
    const QString bundle = rig.makeBundle("b", {noteEntry("theirs", now.addSecs(-60))}, {incoming});

    const TransferReport report = Transfer::importBundle(bundle, rig.live(), everything);

    // Totals after the merge, not what arrived: 2 notes are "mine" and "theirs", and 3 cards are
    // two local ones plus one incoming, although the bundle brought just one of each.
    EXPECT_EQ(report, (TransferReport{2, 3, 0, 0, 0}));
    // Newest first by age: 10 s, then the incoming card at 100 s, then 300 s.
    EXPECT_EQ(idsOf(rig.liveHistory()), idsOf({newLocal, incoming, oldLocal}));
    EXPECT_EQ(rig.backups().size(), 1);
}

// A picture card comes in with the picture the bundle holds, else with the one its URL names
// on this machine; a card with neither would fall at the history's next load, so it is not
// brought in and not counted.
TEST(Transfer, PictureCardsComeInOnlyWithAPictureAndTheCountIsWhatTheHistoryKeeps) {
    TransferRig rig("pictures");
    const QUrl gone = QUrl::fromLocalFile("/home/someone/.local/share/Quillane/Pictures/gone.png");
    const QString hereAlready = rig.path("elsewhere/on this machine.png");
    writeBytes(hereAlready, "local picture");
    // Just the file name is shared with the bundle's picture; the folder in the URL belongs to
    // another home. The spaces are there because a URL stores them percent-encoded, so the lookup
    // must use the decoded name.
    const Attic::Entry inBundle =
        card(Payload::image(QUrl::fromLocalFile("/home/someone/Pictures/here it is.png")), now.addSecs(-1));
    const Attic::Entry onThisMachine = card(Payload::image(QUrl::fromLocalFile(hereAlready)), now.addSecs(-2));
    const Attic::Entry pinnedWithout = card(Payload::image(gone), now.addSecs(-3));
    // The copy keeps its id and is then pinned, to show that a pin does not save a card whose
    // picture is nowhere to be found.
    Attic::Entry pinned = pinnedWithout;
    pinned.pinned = true;
    const Attic::Entry text = textCard("words", now.addSecs(-4));
    const QString bundle = rig.makeBundle(
        "b", {}, {card(Payload::image(gone), now), inBundle, onThisMachine, pinned, text});
    writeBytes(bundle + "/Pictures/here it is.png", "picture bytes");

    const TransferReport report = Transfer::importBundle(bundle, rig.live(), everything);

    const QList<Attic::Entry> history = rig.liveHistory();
    EXPECT_EQ(idsOf(history), idsOf({inBundle, onThisMachine, text}));
    // The picture is copied into the live pictures folder and the card's URL is rewritten to that
    // copy, since the path it came with means nothing here.
    const QString landed = rig.live().picturesFolder() + "/here it is.png";
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[0].payload.asImage()->url, QUrl::fromLocalFile(landed));
    EXPECT_EQ(readBytes(landed), "picture bytes");
    EXPECT_EQ(history[1].payload.asImage()->url, QUrl::fromLocalFile(hereAlready));
    EXPECT_EQ(report.cards, 3);
    // Runs the kept history through sortOut with a cutoff a day back, far older than these cards
    // of a few seconds, and expects it to drop none of them.
    EXPECT_EQ(report.cards, Attic::sortOut(history, now.addDays(-1)).kept.size());
    // Two picture cards came in but one file was copied: the other card goes on using the picture
    // already on this machine.
    EXPECT_EQ(report.pictures, 1);
}

struct ManifestCase {
    const char* name;
    // With nullopt the import treats the bundle as carrying everything, as the first case shows.
    std::optional<QStringList> scope;
    int version;
    bool accepted;
    QStringList texts; // the live history's texts afterwards
    int notes;
};

class ManifestRead : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestRead, TheManifestDecidesWhatMayComeIn) {
    const ManifestCase& c = GetParam();
    TransferRig rig(c.name);
    rig.setLive({}, {textCard("mine", now.addSecs(-5))});
    const QString bundle = rig.makeBundle("b", {noteEntry("their note", now)}, {textCard("theirs", now)},
                                          c.scope, c.version);
    // Both outcomes check the flag, so a bundle wrongly accepted fails inside the try and one
    // wrongly refused fails in the catch.
    try {
        Transfer::importBundle(bundle, rig.live(), everything);
        EXPECT_TRUE(c.accepted);
    } catch (const TransferError& error) {
        EXPECT_FALSE(c.accepted);
        EXPECT_EQ(error.message(), "Not a Quillane export folder (manifest missing or newer version).");
        // The manifest has to be judged before the backup is made, so a refused bundle leaves no
        // trace in the store.
        EXPECT_TRUE(rig.backups().isEmpty());
    }
    // Runs after a refusal too, where the live lists must be just as they were.
    QStringList texts;
    for (const Attic::Entry& entry : rig.liveHistory())
        texts.append(entry.payload.asText()->text);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(rig.liveNotes().size(), c.notes);
}

// The caller asks for everything in each case, so what stays out is held back by the manifest. The
// unknown name "someday" is passed over and does not make the bundle invalid.
INSTANTIATE_TEST_SUITE_P(
    Transfer, ManifestRead,
    ::testing::Values(
        ManifestCase{"no_scope_carries_everything", std::nullopt, 1, true, {"theirs", "mine"}, 1},
        ManifestCase{"text_scope_brings_no_notes", QStringList{"clipboardText", "someday"}, 1, true,
                     {"theirs", "mine"}, 0},
        ManifestCase{"notes_scope_brings_no_cards", QStringList{"notes"}, 1, true, {"mine"}, 1},
        ManifestCase{"version_2_is_refused", std::nullopt, 2, false, {"mine"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Finding the bundle ---

TEST(Transfer, ResolveTakesTheChosenBundleElseTheNewestVisibleChildBundle) {
    TransferRig rig("resolve");
    const QString parent = rig.path("chosen");
    rig.makeBundle("../chosen/Quillane-导出-20240101-120000", {}, {});
    rig.makeBundle("../chosen/Quillane-导出-20240301-120000", {}, {});
    // This hidden bundle and the grandchild below carry later dates than the expected one, so a
    // search that looked at either would choose it and fail the test.
    rig.makeBundle("../chosen/.Quillane-导出-20250101-120000", {}, {}); // hidden
    rig.makeBundle("../chosen/deeper/Quillane-导出-20260101-120000", {}, {}); // grandchild
    QDir().mkpath(rig.path("empty/child"));

    EXPECT_EQ(Transfer::resolve(parent), parent + "/Quillane-导出-20240301-120000");
    // A chosen folder that is itself a bundle is taken as it is, even with a newer one beside it.
    EXPECT_EQ(Transfer::resolve(parent + "/Quillane-导出-20240101-120000"),
              parent + "/Quillane-导出-20240101-120000");
    // The folder does have a child, but one without a bundle's contents, so nothing is found.
    EXPECT_EQ(Transfer::resolve(rig.path("empty")), std::nullopt);
}

// --- Whole round trips and failures ---

TEST(Transfer, TwoExportsInOneSecondMakeTwoCompleteBundles) {
    TransferRig rig("two-exports");
    writeBytes(rig.live().picturesFolder() + "/shot.png", "png");
    rig.setLive({}, {textCard("one", now)});
    const Transfer::Exported first = Transfer::exportFrom(rig.live(), rig.exports(), everything);
    // Bundle names carry a time down to the second, so this call usually meets a name already
    // taken. It must pick another and not write into the first bundle.
    const Transfer::Exported second = Transfer::exportFrom(rig.live(), rig.exports(), everything);

    EXPECT_NE(first.bundle, second.bundle);
    for (const QString& bundle : {first.bundle, second.bundle}) {
        EXPECT_TRUE(QFileInfo::exists(bundle + "/manifest.json"));
        EXPECT_TRUE(QFileInfo::exists(bundle + "/Pictures/shot.png"));
    }
    // Hidden entries are listed as well, so a working folder left behind would raise the count
    // above 2.
    EXPECT_EQ(QDir(rig.exports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_EQ(unfinishedRecords(rig), QStringList());
}

TEST(Transfer, AnExportThatFailsLeavesNothingThatLooksLikeABundle) {
    TransferRig rig("failed-export");
    writeBytes(rig.live().picturesFolder() + "/big.png", QByteArray(8192, 'x'));
    rig.setLive({}, {textCard("one", now)});
    {
        // The 8192-byte picture exceeds this limit while the short lists stay under it, so the
        // failure falls on the pictures. The block ends the limit before the checks below run.
        FileSizeLimit limit(4096);
        try {
            Transfer::exportFrom(rig.live(), rig.exports(), everything);
            ADD_FAILURE() << "the export succeeded";
        } catch (const TransferError& error) {
            EXPECT_EQ(error.message(), "Could not write Pictures.");
        }
    }
    EXPECT_TRUE(QDir(rig.exports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(unfinishedRecords(rig), QStringList());
}

// An export killed halfway (by its file-size limit, as the kernel kills with SIGXFSZ) leaves
// its hidden working folder where the user exported; the next launch finds it through the
// record in the store's folder and removes it, and nothing else there.
TEST(Transfer, AnExportKilledHalfwayIsRemovedByTheNextLaunchAndNothingElseIs) {
    TransferRig rig("killed-export");
    writeBytes(rig.live().picturesFolder() + "/big.png", QByteArray(1 << 20, 'x'));
    rig.setLive({noteEntry("n", now)}, {textCard("one", now)});
    const Transfer::Exported finished = Transfer::exportFrom(rig.live(), rig.exports(), everything);
    // Hidden like a working folder but not named in a record, so a clean-up that went by the
    // leading dot alone would delete it.
    writeBytes(rig.exports() + "/.hidden of the user/file", "theirs");

    // A killed process runs no destructors or handlers, so both the working folder and its record
    // stay behind, unlike after the export above that failed with an exception.
    ASSERT_TRUE(test::killedWhileWriting([&] { Transfer::exportFrom(rig.live(), rig.exports(), everything); }))
        << "the export was not killed";
    const QStringList everyName{".hidden of the user", QFileInfo(finished.bundle).fileName()};
    QStringList left = QDir(rig.exports()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // Three folders: the finished bundle, the user's hidden one and the half-written working
    // folder.
    ASSERT_EQ(left.size(), 3) << left.join(", ").toStdString();
    ASSERT_EQ(unfinishedRecords(rig).size(), 1);

    EXPECT_EQ(Transfer::removeUnfinishedExports(rig.live().root), 1);
    left = QDir(rig.exports()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(QSet<QString>(left.cbegin(), left.cend()), QSet<QString>(everyName.cbegin(), everyName.cend()));
    EXPECT_EQ(unfinishedRecords(rig), QStringList());
    EXPECT_TRUE(QFileInfo::exists(finished.bundle + "/Pictures/big.png"));
    EXPECT_EQ(readBytes(rig.exports() + "/.hidden of the user/file"), "theirs");
}

// A record is only a pointer: what it names is removed only when it is still an unfinished
// bundle of that export, a folder of this user; a record whose folder's disk is away waits.
TEST(Transfer, ARecordRemovesNothingButItsOwnWorkingFolder) {
    struct Case {
        const char* name;
        // An empty string stands for a relative path, built below.
        QString named;   // what the record holds, under the exports folder ("/..." absolute)
        QString planted; // a folder made there ("" none, "link" a link to the victim folder)
        bool removed;
        bool recordStays;
    };
    // The record planted below has the token 0a1b2c3d in its own name, and the folder it names
    // must end in the same token. So ffffffff is left alone, although it otherwise looks like a
    // working folder.
    const Case cases[] = {
        {"a working folder", ".Quillane-导出-20240101-000000-0a1b2c3d", "folder", true, false},
        {"already published", ".Quillane-导出-20240101-000000-0a1b2c3d", "", false, false},
        {"a link named like a working folder", ".Quillane-导出-20240101-000000-0a1b2c3d", "link", false, false},
        {"another token", ".Quillane-导出-20240101-000000-ffffffff", "folder", false, false},
        {"not a working name", "Documents", "folder", false, false},
        {"a relative path", "", "", false, false},
        {"its disk is away", "/unplugged disk/.Quillane-导出-20240101-000000-0a1b2c3d", "", false, true},
    };
    for (const Case& c : cases) {
        TransferRig rig(QString("record-") + c.name);
        const QString victim = rig.path("victim");
        writeBytes(victim + "/keep", "kept");
        // An absolute name goes under a "media" folder that is not created, which plays the disk
        // that is away. The relative path ends in the right token, so being relative is the one
        // thing that rules it out.
        const QString named = c.named.startsWith('/') ? rig.path("media") + c.named
                              : c.named.isEmpty()    ? QStringLiteral("relative/.Quillane-导出-1-0a1b2c3d")
                                                     : rig.exports() + "/" + c.named;
        if (c.planted == "folder")
            writeBytes(named + "/Notes.json", "[]");
        else if (c.planted == "link")
            ASSERT_TRUE(QFile::link(victim, named));
        const QString record = rig.live().root + "/.export-0a1b2c3d.unfinished";
        writeBytes(record, QFile::encodeName(named));

        EXPECT_EQ(Transfer::removeUnfinishedExports(rig.live().root), c.removed ? 1 : 0) << c.name;
        // exists() follows links and is false for a dangling one, so isSymLink is asked too. Where
        // nothing was planted there is nothing to look for.
        if (!c.planted.isEmpty())
            EXPECT_EQ(QFileInfo(named).exists() || QFileInfo(named).isSymLink(), !c.removed) << c.name;
        // A record that can be settled is dropped even if nothing was removed; it stays just for
        // the absent disk, so that a later launch can try again.
        EXPECT_EQ(QFileInfo::exists(record), c.recordStays) << c.name;
        EXPECT_EQ(readBytes(victim + "/keep"), "kept") << c.name;
    }
}

TEST(Transfer, AnExportOfALiveListThatCannotBeReadFailsInsteadOfExportingNothing) {
    for (const QString list : {"History.json", "Notes.json"}) {
        TransferRig rig("unreadable-live-" + list);
        rig.setLive({noteEntry("n", now)}, {textCard("t", now)});
        // Damages one list after both were written properly, so the error must name this list
        // while the other is still readable.
        writeBytes(rig.live().root + "/" + list, "{ not a list");
        try {
            Transfer::exportFrom(rig.live(), rig.exports(), everything);
            ADD_FAILURE() << "the export succeeded";
        } catch (const TransferError& error) {
            EXPECT_EQ(error.message(), "Could not read " + list + ".");
        }
        EXPECT_TRUE(QDir(rig.exports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST(Transfer, EveryImportGetsABackupOfItsOwnAndOneThatCannotBeMadeStopsIt) {
    TransferRig rig("backups");
    // 3000 characters make the history file larger than the 1024-byte limit set further down,
    // which is what makes its backup fail there.
    rig.setLive({noteEntry("mine", now)}, {textCard(QString(3000, 'm'), now)});
    const QByteArray historyBefore = readBytes(rig.live().historyFile());
    const QString bundle = rig.makeBundle("b", {}, {textCard("theirs", now)});

    Transfer::importBundle(bundle, rig.live(), everything);
    // The same bundle again brings nothing new, yet it must get a second backup and not reuse or
    // overwrite the first.
    Transfer::importBundle(bundle, rig.live(), everything);
    ASSERT_EQ(rig.backups().size(), 2);
    for (const QString& backup : rig.backups())
        EXPECT_TRUE(QFileInfo::exists(rig.live().root + "/" + backup + "/Notes.json"));
    // The first backup holds the history from before the first import, byte for byte. This relies
    // on backups() listing the older one first.
    EXPECT_EQ(readBytes(rig.live().root + "/" + rig.backups().constFirst() + "/History.json"), historyBefore);

    const QByteArray historyNow = readBytes(rig.live().historyFile());
    FileSizeLimit limit(1024);
    try {
        Transfer::importBundle(bundle, rig.live(), everything);
        ADD_FAILURE() << "the import succeeded";
    } catch (const TransferError& error) {
        EXPECT_TRUE(error.message().startsWith("Could not write Backup-")) << error.what();
    }
    // The live history is unchanged because the backup is written before it; the other order would
    // leave a changed history with no copy to go back to.
    EXPECT_EQ(readBytes(rig.live().historyFile()), historyNow);
}

} // namespace
