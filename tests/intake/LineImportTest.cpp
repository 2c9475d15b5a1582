/*
 * Runs an import and an export while a Line is live, checking that what it holds in memory and
 * what is on disk do not drift apart. An import has to merge the line's own cards and notes with
 * the bundle and hand the result back to the line, or its next save would undo the import. An
 * export has to include answers the line has not written yet. Each test registers its line with
 * LineKeeper, which is how the transfer finds it, and unregisters it before the line is destroyed.
 */
#include "intake/TransferRig.h"

#include "core/Line.h"
#include "core/LineKeeper.h"
#include "intake/TransferActions.h"
#include "platform/AppPaths.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

// An import while the line runs: what the line held reaches the bundle side first, and the
// next copy or note change keeps the imported cards instead of writing the old deck over them.

namespace {

// Stands in for the dialogs: the folder is copied into its callback, but the alerts are collected
// by reference, so the caller's list must outlive the returned prompts. Title and text are joined
// with "|" to be checked as one string.
TransferActions::Prompts choosing(const QString& folder, QStringList& alerts) {
    return {.chooseFolder = [folder] { return std::optional(folder); },
            .announce = [&alerts](const QString& title, const QString& text) {
                alerts.append(title + "|" + text);
            }};
}

TEST(LineImport, TheRunningLineTakesUpTheImportAndTheNextHangKeepsIt) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TransferRig rig("line");
    // Dated a minute back so that it sorts below the cards hung during the test.
    const Attic::Entry theirCard = textCard("their card", now.addSecs(-60));
    const NoteStore::Entry theirNote = noteEntry("their note", now.addSecs(-60));
    const QString bundle = rig.makeBundle("b", {theirNote}, {theirCard});

    QDir(AppPaths::dataFolder()).removeRecursively();
    Line line;
    LineKeeper::setLine(&line);
    line.hang(Payload::text("mine before"), Origin(std::nullopt));
    Note note;
    note.text = "my note";
    line.hang(note);

    QStringList alerts;
    TransferActions::importData(everything, choosing(bundle, alerts));
    ASSERT_EQ(alerts.size(), 1);
    // Each count of 2 is one item of the line's own plus one from the bundle, so the line's
    // content was part of the merge.
    EXPECT_TRUE(alerts[0].startsWith("Import complete|Notes 2 · Cards 2 · Pictures 0 · Recordings 0\n"))
        << alerts[0].toStdString();

    // These two changes make the line write its deck again; a line still holding its old list
    // would drop the imported card and note at this point.
    line.hang(Payload::text("mine after"), Origin(std::nullopt));
    Note another;
    another.text = "my second note";
    line.hang(another);

    const TransferStore live = TransferActions::dataStore();
    QStringList texts;
    for (const Attic::Entry& entry :
         TransferLists::readHistory(live.historyFile(), TransferLists::Unreadable::fails))
        texts.append(entry.payload.asText()->text);
    // Newest first: the card hung after the import, the one hung before it, then the imported card
    // from a minute earlier.
    EXPECT_EQ(texts, (QStringList{"mine after", "mine before", "their card"}));
    const QList<NoteStore::Entry> notes =
        TransferLists::readNotes(live.notesFile(), TransferLists::Unreadable::fails);
    EXPECT_EQ(notes.size(), 3);
    // Compares the whole entry, so the imported note has to survive unchanged in more than its
    // text.
    EXPECT_TRUE(notes.contains(theirNote));
    LineKeeper::setLine(nullptr);
}

TEST(LineImport, AnExportCarriesTheRecognitionAnswersTheLineHasNotSavedYet) {
    TransferRig rig("recognition");
    QDir(AppPaths::dataFolder()).removeRecursively();
    LineServices services;
    // Keeps the line's callback so that the test itself decides when recognition finishes.
    LineServices::Answer<QString> answerText;
    services.scanText = [&](const QUrl&, bool, LineServices::Answer<QString> answer) {
        answerText = std::move(answer);
    };
    Line line(services);
    LineKeeper::setLine(&line);
    writeBytes(AppPaths::dataPath("Pictures/Clipboard a.png"), "png");
    line.hang(Payload::image(QUrl::fromLocalFile(AppPaths::dataPath("Pictures/Clipboard a.png"))),
              Origin(std::nullopt));
    // Hanging the picture must already have asked for its text, or there is no callback to answer.
    ASSERT_TRUE(answerText);
    answerText("words in the picture"); // saved 5 s later by the line itself

    QStringList alerts;
    // Runs well within the line's saving delay, so the recognised text exists only in memory
    // unless the export makes the line hand it over first.
    TransferActions::exportData(everything, choosing(rig.exports(), alerts));
    ASSERT_EQ(alerts.size(), 1);
    const std::optional<QString> bundle = Transfer::resolve(rig.exports());
    ASSERT_TRUE(bundle);
    const QList<Attic::Entry> exported =
        TransferLists::readHistory(*bundle + "/History.json", TransferLists::Unreadable::fails);
    ASSERT_EQ(exported.size(), 1);
    EXPECT_EQ(exported[0].ocr, "words in the picture");
    LineKeeper::setLine(nullptr);
}

} // namespace
