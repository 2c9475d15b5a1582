/*
 * Runs a whole round of exports and imports in a temporary folder and turns each expectation into
 * a PASS or FAIL line. One set of random ids ties the fixtures to the checks: stores A and B are
 * filled under those ids, and later steps look the same ids up in what an import wrote. The order
 * of steps matters, because the full bundle from A is first merged into B and then imported again
 * into C, while a second, text-only bundle goes into D. A failed check only adds its line, whereas
 * an exception ends the run but keeps the lines gathered so far.
 */
#include "probes/TransferProbe.h"

#include "core/Attic.h"
#include "core/NoteStore.h"
#include "intake/Transfer.h"
#include "intake/TransferError.h"
#include "intake/TransferLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <stdexcept>

namespace quillane {

namespace {

using Notes = QList<NoteStore::Entry>;
using History = QList<Attic::Entry>;

// Also used for the import into D, so that there only the bundle's own content can limit what
// arrives.
const SyncScope fullScope{SyncOption::clipboardText, SyncOption::images, SyncOption::notes,
                          SyncOption::noteRecordings};
const SyncScope textScope{SyncOption::clipboardText};
const SyncScope notesScope{SyncOption::notes};

// The name must stay equal to the file that writeStores puts in A's recordings folder, since the
// checks look for that file in the bundle and in B. The whole value is compared again after the
// imports into B and C.
const Note::Recording theRecording{QStringLiteral("voice.m4a"), 9, {10, 40, 80, 25}};

// Thrown when a fixture cannot be put on disk. It derives from std::runtime_error so that run()
// catches it and reports one FAIL line instead of running checks against half-written stores.
struct SetupFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Report {
public:
    // Returns normally on a failure too, so code after a failed check still runs and has to guard
    // its own pointers.
    void check(bool pass, const char* label) {
        lines_.append((pass ? QStringLiteral("PASS  ") : QStringLiteral("FAIL  ")) +
                      QString::fromUtf8(label));
    }
    void threw(const QString& description) {
        lines_.append(QStringLiteral("FAIL  probe threw: ") + description);
    }
    QString text() const { return lines_.join(QLatin1Char('\n')); }

private:
    QStringList lines_{QStringLiteral("transfer probe:")};
};

// The probe's folders: stores A to D and two export destinations.
struct Stores {
    TransferStore a, b, c, d;
    QString exports, textExports;

    explicit Stores(const QString& root)
        : a{root + "/A"}, b{root + "/B"}, c{root + "/C"}, d{root + "/D"},
          exports(root + "/Exports"), textExports(root + "/TextExports") {}
};

void makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        throw SetupFailed("Could not create " + path.toStdString());
}

// The parent folder is made first because opening a file does not create it. A short write counts
// as a failure just like a failed open, so no later step reads a truncated fixture.
void writeFile(const QString& path, const QByteArray& bytes) {
    makeFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw SetupFailed("Could not write " + path.toStdString());
}

Payload note(const QString& text, std::optional<Note::Recording> recording = std::nullopt) {
    Note value;
    value.text = text;
    value.recording = std::move(recording);
    return Payload::note(value);
}

// Leaves every other field at its default; a caller that needs more, such as the pinned picture,
// sets it on the returned entry.
Attic::Entry card(Payload payload, const Origin& origin, const QUuid& id) {
    Attic::Entry entry;
    entry.payload = std::move(payload);
    entry.origin = origin;
    entry.id = id;
    return entry;
}

// One instance serves a whole run, as each new one draws new ids. Only n1 is written into two
// stores, A and B, which makes it the conflict that the merge has to settle.
struct Ids {
    QUuid n1 = QUuid::createUuid(), n2 = QUuid::createUuid(), n3 = QUuid::createUuid();
    QUuid p = QUuid::createUuid(), t = QUuid::createUuid();
    QUuid fa = QUuid::createUuid(), fb = QUuid::createUuid();
};

void writeStores(const Stores& stores, const Ids& ids) {
    // C and D get nothing beyond these folders, so whatever notes or cards are found there later
    // came from an import.
    for (const TransferStore* store : {&stores.a, &stores.b, &stores.c, &stores.d}) {
        makeFolder(store->picturesFolder());
        makeFolder(store->recordingsFolder());
    }
    makeFolder(stores.exports);
    makeFolder(stores.textExports);

    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Both ages are taken from one clock reading. A's copy of n1 is 10 seconds old and B's is
    // 3600, so keeping the newer one means keeping A's text.
    const Origin newer(std::nullopt, now.addSecs(-10));
    const Origin older(std::nullopt, now.addSecs(-3600));
    const QString shot = stores.a.picturesFolder() + "/shot.png";
    // These two files are only tested for presence later, so a few bytes are enough and nothing in
    // the probe decodes them.
    writeFile(shot, QByteArray::fromHex("89504E47"));
    writeFile(stores.a.recordingsFolder() + "/voice.m4a", QByteArray::fromHex("0001"));

    writeFile(stores.a.notesFile(),
              NoteStore::encode({{note(QStringLiteral("A 版（较新）"), theRecording), newer, ids.n1},
                                 {note(QStringLiteral("A 独有")), newer, ids.n2}}));
    Attic::Entry picture = card(Payload::image(QUrl::fromLocalFile(shot)), newer, ids.p);
    picture.pinned = true;
    // Set but empty on purpose: after the merge the check wants an optional that holds an empty
    // list, which a round trip that drops empty values would fail.
    picture.qrcodes = QStringList();
    picture.ocr = QStringLiteral("读取到的字");
    // Two of these three cards are expected to leave A, the picture and the text. The file card
    // names a path that the probe never creates, and the export should count it as left out.
    const History aHistory{
        picture, card(Payload::text(QStringLiteral("一条纯文字")), newer, ids.t),
        card(Payload::file({QUrl::fromLocalFile(QStringLiteral("/Users/a/Desktop/gone.txt"))}), newer, ids.fa)};
    writeFile(stores.a.historyFile(), Attic::encode(aHistory));

    writeFile(stores.b.notesFile(),
              NoteStore::encode({{note(QStringLiteral("B 版（较旧）")), older, ids.n1},
                                 {note(QStringLiteral("B 独有")), older, ids.n3}}));
    // B's own file card has to outlive the merge, although the same kind of card from A must not
    // arrive.
    writeFile(stores.b.historyFile(),
              Attic::encode({card(Payload::file({QUrl::fromLocalFile(QStringLiteral("/Users/b/Desktop/keep.txt"))}),
                                  older, ids.fb)}));
}

// Unreadable content comes back as an empty list here, so an empty result alone does not prove
// that a proper file was written.
Notes readNotes(const TransferStore& store) {
    return TransferLists::readNotes(store.notesFile(), TransferLists::Unreadable::readsEmpty);
}

History readHistory(const TransferStore& store) {
    return TransferLists::readHistory(store.historyFile(), TransferLists::Unreadable::readsEmpty);
}

// The answer points into the caller's list, so that list must outlive the pointer and stay
// unchanged. Passing a temporary list would leave it dangling.
template <typename Entry>
const Entry* find(const QList<Entry>& entries, const QUuid& id) {
    for (const Entry& entry : entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

template <typename Entry>
bool holds(const QList<Entry>& entries, const QUuid& id) { return find(entries, id) != nullptr; }

// Null both for an unknown id and for an entry whose payload is not a note. The pointer shares the
// lifetime of `notes`.
const Note* noteOf(const Notes& notes, const QUuid& id) {
    const NoteStore::Entry* entry = find(notes, id);
    const Payload::NoteCase* value = entry ? entry->payload.asNote() : nullptr;
    return value ? &value->note : nullptr;
}

bool exists(const QString& path) { return QFileInfo::exists(path); }

// Looks at the direct children of `root` only. Hidden entries are asked for explicitly, because
// QDir would otherwise skip names that begin with a dot.
bool hasBackup(const QString& root) {
    for (const QString& name : QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.startsWith(Transfer::backupPrefix))
            return true;
    return false;
}

// A manifest that is missing, malformed or of another shape answers false, so it shows up as a
// failed check and not as an exception.
bool manifestScopeIsText(const QString& bundle) {
    QFile file(bundle + "/manifest.json");
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonValue scope = document.object().value(QStringLiteral("scope"));
    if (!document.isObject() || !scope.isArray())
        return false;
    QSet<QString> names;
    for (const QJsonValue& name : scope.toArray()) {
        if (!name.isString())
            return false;
        names.insert(name.toString());
    }
    // Compared as sets, so order and repeats do not matter, but one extra name or an empty scope
    // fails.
    return names == QSet<QString>{QStringLiteral("clipboardText")};
}

// Steps 1 and 2: the full export of A, merged into B. Answers the bundle.
QString exportAndMerge(Report& report, const Stores& stores, const Ids& ids) {
    const Transfer::Exported full = Transfer::exportFrom(stores.a, stores.exports, fullScope);
    const TransferReport& counts = full.report;
    // The numbers follow from A's fixtures: notes n1 and n2, cards p and t, one picture, one
    // recording, and fa as the file card left out.
    report.check(counts.notes == 2 && counts.cards == 2 && counts.pictures == 1 &&
                     counts.recordings == 1 && counts.fileCardsLeftOut == 1,
                 "full scope: 2 notes / 2 cards / 1 picture / 1 recording / 1 file card left out");
    report.check(exists(full.bundle + "/manifest.json") && exists(full.bundle + "/Pictures/shot.png") &&
                     exists(full.bundle + "/Recordings/voice.m4a"),
                 "export folder carries manifest and both assets");
    const std::optional<QString> resolved = Transfer::resolve(stores.exports);
    // Only the last path component is compared, so two spellings of the same parent folder still
    // match.
    report.check(resolved && QFileInfo(*resolved).fileName() == QFileInfo(full.bundle).fileName(),
                 "parent folder resolves to the export inside it");

    // Falls back to the path the export returned, so a failing resolve costs its own check and the
    // merge can still be tested.
    const QString bundle = Transfer::resolve(stores.exports).value_or(full.bundle);
    const TransferReport merged = Transfer::importBundle(bundle, stores.b, fullScope);
    const Notes notes = readNotes(stores.b);
    const History history = readHistory(stores.b);
    // The report is expected to give B's total after the merge, not the number of incoming notes.
    // A and B bring two each and share n1, so 2 + 2 - 1 = 3; replacing would give 2 and
    // duplicating n1 would give 4.
    report.check(merged.notes == 3, "merge keeps 3 notes, not 2 or 4");
    // These are p and t from A plus B's own fb.
    report.check(merged.cards == 3, "merge keeps 3 history cards");
    report.check(merged.fileCardsLeftOut == 0, "no Finder-file card reaches the import side");
    const Note* n1 = noteOf(notes, ids.n1);
    report.check(n1 && n1->text == QStringLiteral("A 版（较新）"), "same id keeps the newer text");
    report.check(n1 && n1->recording == theRecording, "recording metadata survives the merge");
    report.check(holds(notes, ids.n2) && holds(notes, ids.n3), "both Mac-only notes survive");
    report.check(holds(history, ids.fb) && !holds(history, ids.fa),
                 "local Finder-file card kept, incoming one skipped");
    const Attic::Entry* p = find(history, ids.p);
    report.check(p && p->pinned == true && p->ocr == QStringLiteral("读取到的字") && p->qrcodes &&
                     p->qrcodes->isEmpty(),
                 "optional fields survive the decode/encode round trip");
    const QString landed = stores.b.picturesFolder() + "/shot.png";
    const Payload::Image* picture = p ? p->payload.asImage() : nullptr;
    // The card was written with a URL into A's folder, so a merge that copied it unchanged fails
    // here even if the file itself arrived. Cleaning both paths keeps a doubled separator from
    // counting as a difference.
    report.check(picture && QDir::cleanPath(picture->url.toLocalFile()) == QDir::cleanPath(landed) &&
                     exists(landed),
                 "picture URL re-pointed to this Mac's inbox and file is there");
    report.check(exists(stores.b.recordingsFolder() + "/voice.m4a"),
                 "audio file copied, voice-only note stays playable");
    report.check(hasBackup(stores.b.root), "live stores backed up before the import");
    // Built in memory with no text, so the recording's metadata alone has to keep the note from
    // being blank.
    Note voiceOnly;
    voiceOnly.recording = theRecording;
    report.check(!voiceOnly.isBlank(), "voice-only note is still a note without its audio file");
    return bundle;
}

// Step 3: a text-only export of A. Answers the bundle.
QString exportText(Report& report, const Stores& stores, const Ids& ids) {
    // Exports from the same A into a folder of its own, which keeps this bundle apart from the
    // full one.
    const Transfer::Exported text = Transfer::exportFrom(stores.a, stores.textExports, textScope);
    const TransferReport& counts = text.report;
    report.check(counts.notes == 0 && counts.cards == 1 && counts.pictures == 0 && counts.recordings == 0,
                 "text-only scope exports just the text card");
    report.check(!exists(text.bundle + "/Pictures") && !exists(text.bundle + "/Recordings"),
                 "text-only bundle carries no asset folders");
    // A bundle uses the same file layout as a store, so its lists can be read by treating its
    // folder as one.
    const TransferStore inBundle{text.bundle};
    // Existence is tested first because a lenient read could answer an empty list without a proper
    // file.
    report.check(exists(inBundle.notesFile()) && readNotes(inBundle).isEmpty(),
                 "text-only bundle writes an empty Notes.json");
    const History cards = readHistory(inBundle);
    report.check(cards.size() == 1 && cards.constFirst().id == ids.t,
                 "text-only bundle keeps only the text card");
    report.check(manifestScopeIsText(text.bundle), "manifest records the ticked scope");
    return text.bundle;
}

// Steps 4 and 5: a notes-only import into C, and the text bundle imported into D.
void importNarrow(Report& report, const Stores& stores, const Ids& ids, const QString& full,
                  const QString& text) {
    // The bundle carries everything, so here it is the import's scope that has to hold back the
    // cards and the audio: of A's content only n1 and n2 may reach C.
    const TransferReport notesOnly = Transfer::importBundle(full, stores.c, notesScope);
    const Notes cNotes = readNotes(stores.c);
    report.check(cNotes.size() == 2 && readHistory(stores.c).isEmpty(),
                 "notes-only import brings notes and no history cards");
    report.check(!exists(stores.c.recordingsFolder() + "/voice.m4a"),
                 "notes-only import leaves the audio file behind");
    const Note* n1 = noteOf(cNotes, ids.n1);
    report.check(n1 && n1->recording == theRecording, "recording metadata still travels with the note");
    report.check(notesOnly.recordings == 0, "notes-only report shows no audio on this Mac");

    // The reverse case: the import allows everything and the bundle holds one text card, so
    // exactly that card must appear in D.
    const TransferReport textOnly = Transfer::importBundle(text, stores.d, fullScope);
    const History dHistory = readHistory(stores.d);
    report.check(dHistory.size() == 1 && dHistory.constFirst().id == ids.t,
                 "full-scope import of a text-only bundle still imports only text");
    report.check(readNotes(stores.d).isEmpty(), "no notes appear from a bundle that carried none");
    report.check(textOnly.notes == 0, "text-only report shows no notes");
}

} // namespace

std::optional<QString> TransferProbe::run() {
    Report report;
    // Removed on every way out, with everything in it.
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/quillane-transfer-probe-XXXXXX"));
    try {
        // Checked before any path is built, since without a valid root the stores would be placed
        // somewhere unintended.
        if (!root.isValid())
            throw SetupFailed("Could not create the probe's temporary folder");
        const Stores stores(root.path());
        const Ids ids;
        writeStores(stores, ids);
        const QString full = exportAndMerge(report, stores, ids);
        const QString text = exportText(report, stores, ids);
        importNarrow(report, stores, ids, full, text);
    } catch (const std::exception& error) {
        // Reads the message as UTF-8, matching toStdString(), which SetupFailed messages use for
        // their paths.
        report.threw(QString::fromUtf8(error.what()));
    }
    return report.text();
}

} // namespace quillane
