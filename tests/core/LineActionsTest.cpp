// What the user does to one card: copy it back, paste it, pin it, take it down; and the
// line's sounds. The clipboard and paste services are the hooks the application fills.
#include "core/DesktopCopy.h"
#include "core/LineTest.h"
#include "core/Localization.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

// Gives each test fresh data and a Line whose services are recorded in a ServiceLog instead of
// reaching the system. Tests act on the Line, then look at the log, the cards or the files on
// disk.
class LineActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetData();
        // Two tests look for a file by name in the trash; one left there by an earlier run would
        // let them pass wrongly.
        QDir(trashFiles()).removeRecursively();
    }

    // The services are tied to the log that is current at the call, so a test that wants a new
    // log, or changes what the log answers from the start, has to do so before making the line.
    std::unique_ptr<Line> makeLine() {
        LineServices services = servicesLoggingTo(log);
        // The closing slash keeps the prefix test to this folder: without it, a path in a sibling
        // such as "Pictures2" would count as inside.
        const QString pictures = AppPaths::dataPath(QStringLiteral("Pictures")) + QLatin1Char('/');
        services.picturesContain = [pictures](const QString& path) {
            return path.startsWith(pictures);
        };
        return std::make_unique<Line>(services);
    }

    static QString trashFiles() { return AppPaths::dataHome() + QStringLiteral("/Trash/files"); }

    // Looks through both decks, whichever is showing. A discarded card is still found, because it
    // stays in its list marked as falling; the tests read that mark here. An unknown id gives
    // null.
    const Tolped* card(const Line& line, const QUuid& id) const {
        for (const Tolped& c : line.items())
            if (c.id == id)
                return &c;
        for (const Tolped& c : line.notes())
            if (c.id == id)
                return &c;
        return nullptr;
    }

    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    // The same "hi" as RTF and as HTML, to go with a plain-text payload of those words.
    const RichText bold{QByteArray("{\\rtf1 {\\b hi}}"), QStringLiteral("<b>hi</b>")};
};

// Creates missing parent folders and replaces old contents. The file closes on return, so the
// bytes are written out before the code under test reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

Note noteSaying(const QString& text) {
    Note note;
    note.text = text;
    return note;
}

} // namespace

// --- Copy and paste ---

TEST_F(LineActionsTest, CopyTakesItsFormattingFromTheCallerOrElseTheSetting) {
    // An explicit choice beats the setting both ways; nullopt falls back to it. The rich text is
    // handed over in all four cases, and the flag alone tells the clipboard service whether to use
    // it.
    const struct {
        std::optional<bool> formatted;
        bool setting;
        bool withFormatting;
    } cases[] = {
        {std::nullopt, false, false},
        {std::nullopt, true, true},
        {true, false, true},
        {false, true, false},
    };
    auto line = makeLine();
    const QUuid id = line->hang(Payload::text("hi"), Origin(), true, false, bold);
    for (const auto& c : cases) {
        Defaults::shared().set(Line::copyWithFormattingKey, c.setting);
        log->copies.clear();
        line->copy(id, c.formatted);
        ASSERT_EQ(log->copies.size(), 1);
        EXPECT_EQ(log->copies[0].payload, Payload::text("hi"));
        EXPECT_EQ(log->copies[0].rich, bold);
        EXPECT_EQ(log->copies[0].withFormatting, c.withFormatting);
        EXPECT_EQ(line->copiedID(), id);
    }
}

TEST_F(LineActionsTest, CopyLooksOnlyInTheShowingDeck) {
    // Hanging the note turns the line to the notes deck. The clip still exists but is no longer
    // showing, so copying it has the same effect as copying an unknown id: no copy and no mark.
    auto line = makeLine();
    const QUuid clip = line->hang(Payload::text("clip"), Origin(), true);
    line->hang(noteSaying(QStringLiteral("a note")));
    const QUuid note = line->notes().first().id;
    ASSERT_EQ(line->deck(), Line::Deck::notes);

    line->copy(clip);
    line->copy(QUuid::createUuid());
    EXPECT_TRUE(log->copies.isEmpty());
    EXPECT_FALSE(line->copiedID().has_value());

    line->copy(note);
    ASSERT_EQ(log->copies.size(), 1);
    // A note reaches the clipboard service as a payload of its own kind, not as plain text.
    EXPECT_EQ(log->copies[0].payload.asNote()->note.text, QStringLiteral("a note"));
}

TEST_F(LineActionsTest, TheCopiedMarkClearsAfterItsTimeUnlessAnotherCardWasCopiedMeanwhile) {
    auto line = makeLine();
    const QUuid first = line->hang(Payload::text("first"), Origin(), true);
    const QUuid second = line->hang(Payload::text("second"), Origin(), true);
    // The timeline runs from one clock: first is copied at 0 ms and second at about 600. At about
    // 1300 the first timer is over, yet the second mark must still stand, and it may not end
    // before 1700, about 1100 ms after its own copy.
    QSignalSpy marks(line.get(), &Line::copiedIDChanged);
    QElapsedTimer clock;
    clock.start();
    line->copy(first);
    QTest::qWait(600);
    line->copy(second);
    // Waits for what is left of the 1300 ms rather than a fixed time, so a late return from the
    // first wait doesn't push this check towards the end of the second mark.
    QTest::qWait(1300 - int(clock.elapsed()));
    EXPECT_EQ(line->copiedID(), second) << "the first copy's timer leaves the second mark";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !line->copiedID().has_value(); }, 1500));
    EXPECT_GE(clock.elapsed(), 1700);
    EXPECT_EQ(marks.count(), 3) << "the views hear of both marks and of the end of the second";
}

TEST_F(LineActionsTest, QRCodesAreCopiedAsText) {
    auto line = makeLine();
    // The file needn't exist, since scans are recorded in the log and answered by the test. Until
    // an answer comes, the picture has no code text and copying it does nothing.
    const QUuid picture =
        line->hang(Payload::image(QUrl::fromLocalFile(QStringLiteral("/nowhere/qr.png"))), Origin(), true);
    EXPECT_FALSE(line->qrText(picture).has_value());
    line->copyQRCode(picture);
    EXPECT_TRUE(log->copies.isEmpty());

    // Other kinds of scan are recorded as well, so only those looking for codes get an answer.
    // With two codes in the answer, the first is the one kept.
    for (const ServiceLog::Scan& scan : log->scans)
        if (scan.qr)
            scan.answerCodes({QStringLiteral("https://first.example"), QStringLiteral("second")});
    EXPECT_EQ(line->qrText(picture), QStringLiteral("https://first.example"));
    line->copyQRCode(picture);
    ASSERT_EQ(log->copies.size(), 1);
    EXPECT_EQ(log->copies[0].payload, Payload::text("https://first.example"));
    // The clipboard receives text, but the mark goes to the picture card the user acted on.
    EXPECT_EQ(line->copiedID(), picture);
}

// Pasting is tried once in each case, and the service's answer decides the rest: true leaves the
// clipboard and the mark alone, false falls back to an ordinary copy and paste() returns false.
TEST_F(LineActionsTest, APasteThatCannotBeSentCopiesTheCardInstead) {
    const struct {
        bool sends;
        bool note;
        const char* logged;
        int copies;
    } cases[] = {
        {true, false, "Paste card: sent=true", 0},
        {false, false, "Paste card: sent=false", 1},
        {false, true, "Paste note: sent=false", 1},
    };
    for (const auto& c : cases) {
        resetData();
        log = std::make_shared<ServiceLog>();
        log->pasteSends = c.sends;
        auto line = makeLine();
        QUuid id = line->hang(Payload::text("pasted"), Origin(), true, false, bold);
        if (c.note) {
            // The note is hung last so that its deck is showing. The fallback copy searches just
            // that deck and would otherwise not find the note.
            line->hang(noteSaying(QStringLiteral("pasted note")));
            id = line->notes().first().id;
        }
        // Started after the cards are hung, so the single line expected below is the paste's own
        // and not one from setting up.
        const LogSince since;
        EXPECT_EQ(line->paste(id), c.sends);
        ASSERT_EQ(log->pastes.size(), 1);
        EXPECT_EQ(log->copies.size(), c.copies);
        if (c.copies) {
            EXPECT_FALSE(log->copies[0].withFormatting) << "the setting decides, and it is off";
        }
        EXPECT_EQ(line->copiedID().has_value(), c.copies > 0);
        ASSERT_EQ(since.lines().size(), 1);
        EXPECT_TRUE(since.lines()[0].startsWith(QString::fromUtf8(c.logged)))
            << since.lines()[0].toStdString();
    }
}

TEST_F(LineActionsTest, PastingAnUnknownCardDoesNothing) {
    auto line = makeLine();
    // The id is looked up before the service is called, so an unknown card causes neither an
    // attempt nor the fallback copy.
    EXPECT_FALSE(line->paste(QUuid::createUuid()));
    EXPECT_TRUE(log->pastes.isEmpty());
    EXPECT_TRUE(log->copies.isEmpty());
}

// --- Pinning ---

TEST_F(LineActionsTest, PinningIsSavedAndTheCardKeepsItsPlace) {
    auto line = makeLine();
    const QUuid older = line->hang(Payload::text("older"), Origin(), true);
    line->hang(Payload::text("newer"), Origin(), true);
    // The spy starts after both cards are hung, so it counts changes made by pinning alone.
    QSignalSpy changes(line.get(), &Line::itemsChanged);

    line->setPinned(older, true);
    EXPECT_TRUE(line->isPinned(older));
    // Newest comes first, in memory and in the history file alike, so the older card is at index 1
    // in both and pinning must not move it.
    EXPECT_EQ(textsOf(line->items()), QStringList({"newer", "older"}));
    EXPECT_TRUE(historyFile()[1].isPinned());
    // Pinning a pinned card is no change and sends no signal: the count stays at 1.
    line->setPinned(older, true);
    EXPECT_EQ(changes.count(), 1);

    line->setPinned(older, false);
    EXPECT_FALSE(historyFile()[1].isPinned());
    EXPECT_FALSE(line->isPinned(QUuid::createUuid()));
}

// --- Taking cards down ---

TEST_F(LineActionsTest, APinnedCardAsksFirstWithTheWordsForItsKind) {
    const QString picture = makePicture(QStringLiteral("Clipboard pinned.png"));
    const QString elsewhere = QDir::temp().filePath(QStringLiteral("quillane-pinned.txt"));
    // What matters for the wording is whether the card's file lies in the pictures folder, where
    // deleting also trashes the file. Anything else, even plain text with no file, gets the
    // sentence about the untouched original.
    const struct {
        const char* name;
        Payload payload;
        const char* informative;
    } cases[] = {
        {"picture of the pictures folder", Payload::image(QUrl::fromLocalFile(picture)),
         "The card is pinned — you asked to keep it. Its copy in the app's folder goes to the "
         "Trash with it."},
        {"file elsewhere", Payload::file({QUrl::fromLocalFile(elsewhere)}),
         "The card is pinned — you asked to keep it. The original file is not touched."},
        {"text", Payload::text("pinned words"),
         "The card is pinned — you asked to keep it. The original file is not touched."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log = std::make_shared<ServiceLog>();
        auto line = makeLine();
        const QUuid id = line->hang(c.payload, Origin(), true);
        line->setPinned(id, true);

        // Each card is discarded twice, first with the answer no, then with yes. The questions add
        // up in one log, so a total of 2 means one question for each attempt.
        log->confirms = false;
        line->discard(id);
        ASSERT_EQ(log->questions.size(), 1);
        EXPECT_EQ(log->questions[0].message, QStringLiteral("Delete this pinned card?"));
        EXPECT_EQ(log->questions[0].informative, QString::fromUtf8(c.informative));
        EXPECT_EQ(log->questions[0].accept, QStringLiteral("Delete"));
        EXPECT_EQ(log->questions[0].decline, QStringLiteral("Keep them"));
        EXPECT_FALSE(card(*line, id)->falling) << "kept";
        EXPECT_TRUE(log->sounds.isEmpty());

        log->confirms = true;
        line->discard(id);
        EXPECT_EQ(log->questions.size(), 2) << "asked once more, not twice";
        EXPECT_TRUE(card(*line, id)->falling);
        EXPECT_TRUE(log->sounds.isEmpty()) << "agreeing takes it down quietly";
    }
    // Checked after the loop, for the first case's picture: agreeing to the question moved the
    // file to the trash and didn't just take down the card.
    EXPECT_TRUE(QFileInfo::exists(trashFiles() + QStringLiteral("/Clipboard pinned.png")));
}

TEST_F(LineActionsTest, QuietDiscardNeverAsksAndPlaysNothing) {
    auto line = makeLine();
    const QUuid id = line->hang(Payload::text("pinned"), Origin(), true);
    line->setPinned(id, true);
    // The second argument asks for a quiet discard, which skips the question even for a pinned
    // card. The card leaves the saved history at once, while in memory it stays in the list as
    // falling.
    line->discard(id, true);
    EXPECT_TRUE(log->questions.isEmpty());
    EXPECT_TRUE(card(*line, id)->falling);
    EXPECT_TRUE(log->sounds.isEmpty());
    EXPECT_TRUE(historyFile().isEmpty());
}

TEST_F(LineActionsTest, APinnedCardStaysWhenNobodyCanBeAsked) {
    // The log would answer yes, but with no confirm hook that answer can't be reached. A missing
    // hook counts as a no, so a pinned card is never lost for want of someone to ask.
    log->confirms = true;
    LineServices services = servicesLoggingTo(log);
    services.confirm = nullptr;
    // Built directly, since makeLine() would supply a working confirm hook.
    Line line(services);
    const QUuid id = line.hang(Payload::text("pinned"), Origin(), true);
    line.setPinned(id, true);
    line.discard(id);
    EXPECT_FALSE(card(line, id)->falling);
}

TEST_F(LineActionsTest, DiscardTrashesOnlyPicturesOfThePicturesFolderThatNoOtherCardShows) {
    // Three pictures test the two conditions: own meets both, shared is still shown by another
    // card, and outside lies beyond the pictures folder. All three cards fall, but just the first
    // file may move.
    const QString own = makePicture(QStringLiteral("Clipboard own.png"));
    const QString shared = makePicture(QStringLiteral("Clipboard shared.png"));
    const QString outside = QDir::temp().filePath(QStringLiteral("quillane-outside.png"));
    QImage(4, 4, QImage::Format_RGB32).save(outside, "PNG");
    auto line = makeLine();
    const QUuid ownCard = line->hang(Payload::image(QUrl::fromLocalFile(own)), Origin(), true);
    const QUuid sharedCard = line->hang(Payload::image(QUrl::fromLocalFile(shared)), Origin(), true);
    // A second card for the same file, of another kind: the check for other users of a file has to
    // look at file cards as well as at image cards.
    line->hang(Payload::file({QUrl::fromLocalFile(shared)}), Origin(), true);
    const QUuid outsideCard =
        line->hang(Payload::file({QUrl::fromLocalFile(outside)}), Origin(), true);

    line->discard(ownCard);
    line->discard(sharedCard);
    line->discard(outsideCard);
    for (const QUuid& id : {ownCard, sharedCard, outsideCard})
        EXPECT_TRUE(card(*line, id)->falling);
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(trashFiles() + QStringLiteral("/Clipboard own.png")));
    EXPECT_TRUE(QFileInfo::exists(shared)) << "the file card still shows it";
    EXPECT_TRUE(QFileInfo::exists(outside));
    // The sound belongs to taking down a card that isn't pinned, whether or not a file goes with
    // it.
    EXPECT_EQ(log->sounds, QStringList({"remove", "remove", "remove"}));
    // The system's temporary folder isn't cleared by the fixture, so the test removes its picture
    // itself.
    QFile::remove(outside);
}

TEST_F(LineActionsTest, DiscardingANoteRemovesItAsANote) {
    auto line = makeLine();
    line->hang(noteSaying(QStringLiteral("going")));
    const QUuid id = line->notes().first().id;
    // Hanging the note may already have been recorded here; cleared, the list shows just what the
    // discard causes.
    log->reconciled.clear();
    line->discard(id);
    EXPECT_TRUE(card(*line, id)->falling);
    EXPECT_EQ(log->reconciled.size(), 1);
    // The falling note is left out of what is passed on, although it is still in notes(). It was
    // the only one, so the list is empty.
    EXPECT_TRUE(log->reconciled[0].isEmpty());
    EXPECT_EQ(log->sounds, QStringList{"remove"});
}

// --- Sounds ---

TEST_F(LineActionsTest, SoundsFollowTheChosenNamesUnlessTheyAreOff) {
    // No stored name and an empty one differ: nullopt leaves the default, Pop, while an empty
    // string means the user chose silence. The off switch beats a chosen name, and a name with no
    // sound behind it is logged as off too.
    const struct {
        const char* name;
        std::optional<QString> stored;
        bool off;
        bool exists;
        QString logged;
    } cases[] = {
        {"default", std::nullopt, false, true, QStringLiteral("Sound remove: Pop")},
        {"chosen", QStringLiteral("Glass"), false, true, QStringLiteral("Sound remove: Glass")},
        {"none chosen", QString(), false, true, QStringLiteral("Sound remove: off")},
        {"sounds off", QStringLiteral("Glass"), true, true, QStringLiteral("Sound remove: off")},
        {"no such sound", QStringLiteral("Nonesuch"), false, false,
         QStringLiteral("Sound remove: off")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetData();
        log = std::make_shared<ServiceLog>();
        log->soundExists = c.exists;
        if (c.stored)
            Line::setSound(*c.stored, Line::SoundEvent::remove);
        Defaults::shared().set(Line::soundOffKey, c.off);
        auto line = makeLine();
        const LogSince since;
        line->play(Line::SoundEvent::remove);
        EXPECT_EQ(since.lines(), QStringList{c.logged});
        // The case's expected log text also tells whether a sound may reach the service: "off" in
        // the log and a sound played would contradict each other.
        const bool plays = !c.logged.endsWith(QStringLiteral(": off"));
        EXPECT_EQ(log->played.size(), plays ? 1 : 0);
    }
}

TEST_F(LineActionsTest, EachEventHasItsDefaultSoundAndVolume) {
    const struct {
        Line::SoundEvent event;
        const char* name;
        double volume;
    } cases[] = {
        {Line::SoundEvent::hang, "Tink", 0.35},
        {Line::SoundEvent::remove, "Pop", 0.25},
        {Line::SoundEvent::reminder, "Submarine", 0.7},
    };
    // The fixture has just reset the data, so no chosen names are stored and play() has to use its
    // own defaults.
    auto line = makeLine();
    for (const auto& c : cases) {
        log->played.clear();
        line->play(c.event);
        ASSERT_EQ(log->played.size(), 1);
        EXPECT_EQ(log->played[0].event, Line::rawValue(c.event));
        EXPECT_EQ(log->played[0].name, QString::fromLatin1(c.name));
        EXPECT_DOUBLE_EQ(log->played[0].volume, c.volume);
    }
}

// --- Files and text to the Desktop, the file manager and the editors ---

TEST(DesktopCopyTest, SnippetNames) {
    // The name comes from the first line with visible text, trimmed and cut to 24 characters
    // before ".txt" is added; blank text gives "Snippet". Slashes, colons and NUL become dashes,
    // and so does each leading dot. In "/.x" the slash turns into a dash, which leaves the dot
    // inside the name, where it may stay. Inner tabs and a closing dot are kept.
    const struct {
        QString text;
        QString name;
    } cases[] = {
        {QStringLiteral("notes"), QStringLiteral("notes.txt")},
        {QStringLiteral("\n\n  a/b:c  \nsecond line"), QStringLiteral("a-b-c.txt")},
        {QStringLiteral("\t tab\tinside \t"), QStringLiteral("tab\tinside.txt")},
        {QStringLiteral("\n\n\n"), QStringLiteral("Snippet.txt")},
        {QStringLiteral("   "), QStringLiteral("Snippet.txt")},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("here"), QStringLiteral("nul-here.txt")},
        {QString(30, QLatin1Char('x')), QString(24, QLatin1Char('x')) + QStringLiteral(".txt")},
        // Nothing hidden, nothing that climbs out of the folder.
        {QStringLiteral(".hidden"), QStringLiteral("-hidden.txt")},
        {QStringLiteral(".."), QStringLiteral("--.txt")},
        {QStringLiteral("."), QStringLiteral("-.txt")},
        {QStringLiteral("\n  ...and more"), QStringLiteral("---and more.txt")},
        {QStringLiteral("/.x"), QStringLiteral("-.x.txt")},
        {QStringLiteral("v1.2 notes."), QStringLiteral("v1.2 notes..txt")},
        // Characters, not UTF-16 units: 30 flags are cut to 24 whole flags.
        {QString(QStringLiteral("🇫🇷")).repeated(30),
         QString(QStringLiteral("🇫🇷")).repeated(24) + QStringLiteral(".txt")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopCopy::snippetName(c.text), c.name) << c.text.toStdString();
}

TEST(DesktopCopyTest, CopiedFilesKeepTheirNameButNeverStartWithADot) {
    const struct {
        const char* source;
        // Listed in name order, not in order of saving. A space sorts before a dot, so "report
        // 2.pdf" precedes "report.pdf", but "-env" precedes the longer "-env 2". The number goes
        // before the last extension: "a.b.c" becomes "a.b 2.c".
        QStringList saved; // after copying it twice
    } cases[] = {
        {"report.pdf", {"report 2.pdf", "report.pdf"}},
        {".env", {"-env", "-env 2"}},
        {".config.json", {"-config 2.json", "-config.json"}},
        {"..double", {"--double", "--double 2"}},
        {"a.b.c", {"a.b 2.c", "a.b.c"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir from;
        QTemporaryDir desktop;
        const QString source = from.filePath(QString::fromUtf8(c.source));
        {
            // The inner block closes the file before it is copied, so its contents are on disk by
            // then.
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("contents");
        }
        EXPECT_TRUE(DesktopCopy::copyFile(source, desktop.path()));
        EXPECT_TRUE(DesktopCopy::copyFile(source, desktop.path()));
        // Hidden files are listed too; otherwise a copy that kept its leading dot would be missing
        // from the list instead of showing up by name.
        EXPECT_EQ(QDir(desktop.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.saved)
            << c.source;
    }
}

TEST(DesktopCopyTest, UniquePathsCountOnFromTwo) {
    QTemporaryDir folder;
    const auto touch = [&](const char* name) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(DesktopCopy::uniquePath(folder.path(), "notes.txt"), folder.filePath("notes.txt"));
    // With the plain name and number 2 both taken, the count moves on to 3. README has no
    // extension, so its number goes at the end.
    touch("notes.txt");
    touch("notes 2.txt");
    touch("README");
    EXPECT_EQ(DesktopCopy::uniquePath(folder.path(), "notes.txt"), folder.filePath("notes 3.txt"));
    EXPECT_EQ(DesktopCopy::uniquePath(folder.path(), "README"), folder.filePath("README 2"));
}

// The Desktop is the folder the user's user-dirs.dirs names, made when it is missing.
TEST_F(LineActionsTest, SavingToTheDesktopTheUsersSettingsName) {
    const QString settings = AppPaths::configHome() + QStringLiteral("/user-dirs.dirs");
    const QString desktop = QDir::homePath() + QStringLiteral("/Schreibtisch");
    // The folder must be absent, so that saving has to create it and copies from an earlier run
    // can't shift the numbers.
    QDir(desktop).removeRecursively();
    writeFile(settings, "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    const QString picture = makePicture(QStringLiteral("photo.png"));
    auto line = makeLine();
    const QUuid pictureCard = line->hang(Payload::image(QUrl::fromLocalFile(picture)), Origin(), true);
    const QUuid textCard = line->hang(Payload::text("  notes  \nthe rest"), Origin(), true);

    // Saving the same picture twice must give two files, the second numbered, and not overwrite
    // the first.
    line->saveToDesktop(pictureCard);
    line->saveToDesktop(pictureCard);
    line->saveToDesktop(textCard); // no file: nothing
    line->saveTextToDesktop(textCard);
    line->saveTextToDesktop(pictureCard); // no text: a beep
    // Removed before the checks, because a failed ASSERT would leave the test early and later
    // tests would still find this Desktop setting.
    QFile::remove(settings);

    EXPECT_EQ(QDir(desktop).entryList(QDir::Files, QDir::Name),
              QStringList({"notes.txt", "photo 2.png", "photo.png"}));
    QFile saved(desktop + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Trimming applies to the file's name alone: the saved text keeps its spaces and its second
    // line.
    EXPECT_EQ(saved.readAll(), QByteArray("  notes  \nthe rest"));
    EXPECT_TRUE(log->alerts.isEmpty());
}

// A Desktop that cannot be made: a beep, and an alert that says what failed and where.
TEST_F(LineActionsTest, ASaveToTheDesktopThatFailsIsToldInAnAlert) {
    const QString settings = AppPaths::configHome() + QStringLiteral("/user-dirs.dirs");
    // The Desktop is named below a regular file, so the folder can't be created, whatever rights
    // the test runs with.
    const QString blocker = QDir::homePath() + QStringLiteral("/a file");
    writeFile(blocker, "not a folder");
    writeFile(settings, "XDG_DESKTOP_DIR=\"$HOME/a file/Desktop\"\n");
    const QString picture = makePicture(QStringLiteral("photo.png"));
    int beeps = 0;
    LineServices services = servicesLoggingTo(log);
    services.beep = [&] { ++beeps; };
    Line line(services);
    const QUuid pictureCard = line.hang(Payload::image(QUrl::fromLocalFile(picture)), Origin(), true);
    const QUuid textCard = line.hang(Payload::text("words"), Origin(), true);

    line.saveToDesktop(pictureCard);
    line.saveTextToDesktop(textCard);
    QFile::remove(settings);
    QFile::remove(blocker);

    // One beep and one alert for each failed save, the picture's first and then the text's.
    EXPECT_EQ(beeps, 2);
    ASSERT_EQ(log->alerts.size(), 2);
    EXPECT_EQ(log->alerts[0].first, Localization::string("The file could not be saved to the Desktop"));
    EXPECT_EQ(log->alerts[1].first, Localization::string("The text could not be saved to the Desktop"));
    for (const auto& [message, informative] : log->alerts) {
        EXPECT_TRUE(informative.startsWith(blocker + "/Desktop\n")) << informative.toStdString();
        // The path is the blocker's plus "/Desktop", 8 characters, and a newline makes 9. Anything
        // longer means that a reason follows on the second line.
        EXPECT_GT(informative.size(), blocker.size() + 9) << "no reason given";
    }
}

TEST_F(LineActionsTest, RevealAndMarkupHandTheFileOnOrCopyTheCard) {
    // One list for all three hooks, each adding its own tag, so the comparison shows which hook
    // got which file and in what order. The files needn't exist: their URLs are just handed on.
    QList<QPair<QString, QUrl>> opened;
    LineServices services = servicesLoggingTo(log);
    services.revealInFileManager = [&](const QUrl& url) { opened.append({"reveal", url}); };
    services.openInEditor = [&](const QUrl& url) { opened.append({"editor", url}); };
    services.openInViewer = [&](const QUrl& url) { opened.append({"viewer", url}); };
    Line line(services);
    // The capital extension checks that a picture is recognised whatever its case.
    const QUrl png = QUrl::fromLocalFile(QStringLiteral("/pictures/shot.PNG"));
    const QUrl pdf = QUrl::fromLocalFile(QStringLiteral("/docs/paper.pdf"));
    const QUrl text = QUrl::fromLocalFile(QStringLiteral("/docs/plain.txt"));
    const QUuid pictureCard = line.hang(Payload::image(png), Origin(), true);
    const QUuid pdfCard = line.hang(Payload::file({pdf}), Origin(), true);
    const QUuid textFileCard = line.hang(Payload::file({text}), Origin(), true);
    const QUuid textCard = line.hang(Payload::text("words"), Origin(), true);

    line.reveal(pdfCard);
    line.markup(pictureCard);
    line.markup(pdfCard);
    EXPECT_EQ(opened, (QList<QPair<QString, QUrl>>{{"reveal", pdf}, {"editor", png}, {"viewer", pdf}}));
    EXPECT_TRUE(log->copies.isEmpty());

    // Neither call has a file it can hand on: the text card has none to reveal, and a plain text
    // file goes to neither the editor nor the viewer. Both fall back to copying the card, and
    // opened stays at 3.
    line.reveal(textCard);
    line.markup(textFileCard);
    ASSERT_EQ(log->copies.size(), 2);
    EXPECT_EQ(log->copies[0].payload, Payload::text("words"));
    EXPECT_EQ(log->copies[1].payload, Payload::file({text}));
    EXPECT_EQ(opened.size(), 3);
}
