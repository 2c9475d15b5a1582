/*
 * Keeps the stored history in step with the live deck, finds the cards that are past the cap or
 * too old, and sends pictures that nothing shows any more to the Trash. A save, a delayed save and
 * a retry all meet in write(), which builds the list afresh and passes it to store(). The deck and
 * the services are references, so their owner must outlive this object. The retention timer fires
 * once and only emits a signal; armRetention() has to be called again for the next day.
 */
#include "core/LineHistory.h"

#include "core/CallIfSet.h"
#include "core/Line.h"

#include "platform/SystemLog.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace quillane {

// A retry runs write() again, so it saves the deck as it is by then and not the list that failed.
LineHistory::LineHistory(const QList<Tolped>& deck, const LineServices& services, QObject* parent)
    : QObject(parent), deck_(deck), services_(services),
      retry_(QStringLiteral("history"), [this] { write(); }) {
    retentionTimer_.setSingleShot(true);
    // A coarse timer may come up to 5 % early: an hour on a day-long wait.
    retentionTimer_.setTimerType(Qt::PreciseTimer);
    connect(&retentionTimer_, &QTimer::timeout, this, &LineHistory::retentionDue);
}

Attic::Entry LineHistory::entryFor(const Tolped& card) {
    // The values are matched by position, so they must follow the order of the fields in
    // Attic::Entry.
    return Attic::Entry{card.payload, card.origin, card.id,      card.rich,
                        card.pinned,  card.qrcodes, card.ocr};
}

void LineHistory::save() { write(); }

// Live cards come first and win over stored entries of the same id: deck A, B and store B, C give
// A, B, C, with B taken from the deck. A falling card is not counted as on the line, so its stored
// entry stays until forget() takes it out.
void LineHistory::write() {
    QList<Attic::Entry> entries;
    entries.reserve(deck_.size() + attic_.entries().size());
    QSet<QUuid> onTheLine;
    onTheLine.reserve(deck_.size());
    for (const Tolped& card : deck_) {
        if (card.falling)
            continue;
        entries.append(entryFor(card));
        onTheLine.insert(card.id);
    }
    for (const Attic::Entry& stored : attic_.entries())
        if (!onTheLine.contains(stored.id))
            entries.append(stored);
    store(entries);
}

void LineHistory::store(const QList<Attic::Entry>& entries) {
    attic_.saveInBackground(entries, this, [this](bool written) { retry_.saved(written); });
}

void LineHistory::scheduleSave() {
    // Calls made while a save is waiting join it. They do not push it back, so a steady stream of
    // calls cannot hold up the write.
    if (savePending_)
        return;
    savePending_ = true;
    QTimer::singleShot(Line::recognitionSaveDelay, this, [this] {
        savePending_ = false;
        save();
    });
}

// Works on a copy of the stored entries and not on the deck, so this write adds no live cards.
// Nothing is written when no entry matched.
void LineHistory::forget(const Payload& payload) {
    QList<Attic::Entry> rest = attic_.entries();
    const qsizetype removed =
        rest.removeIf([&](const Attic::Entry& entry) { return entry.payload == payload; });
    if (removed > 0)
        store(rest);
}

void LineHistory::forget(const QSet<QUuid>& ids) {
    QList<Attic::Entry> rest = attic_.entries();
    if (rest.removeIf([&](const Attic::Entry& entry) { return ids.contains(entry.id); }) > 0)
        store(rest);
}

QList<QUuid> LineHistory::pastCap() const {
    QList<QUuid> past;
    int unpinned = 0;
    for (const Tolped& card : deck_) {
        if (card.falling || card.pinned)
            continue;
        // The count rises before the test, so with a cap of 1,000 the 1,001st unpinned card is the
        // first one returned.
        if (++unpinned > Attic::unpinnedCap)
            past.append(card.id);
    }
    return past;
}

QList<QUuid> LineHistory::pastRetention(const QDateTime& now) const {
    const QDateTime cutoff = Attic::cutoff(now.toLocalTime().date(), Attic::retentionDays());
    QList<QUuid> past;
    // A card made exactly at the cutoff stays; only earlier ones are past it.
    for (const Tolped& card : deck_)
        if (!card.falling && !card.pinned && card.origin.at < cutoff)
            past.append(card.id);
    return past;
}

void LineHistory::letGoPictureOf(const Tolped& card) {
    // The card's own id is left out of the claims; otherwise a card still in the deck would
    // protect its own picture.
    letGo(entryFor(card), claimedPaths(card.id));
}

void LineHistory::armRetention(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    const QDateTime nextDay = local.date().addDays(1).startOfDay();
    // At 23:00 on an ordinary day this gives one hour, and the margin adds a second. The wait is
    // measured in real time, so days made shorter or longer by a clock change come out right.
    const auto wait = std::chrono::milliseconds(std::max<qint64>(0, local.msecsTo(nextDay)));
    retentionTimer_.start(wait + dayTurnMargin);
}

QList<Attic::Entry> LineHistory::sweepNow() {
    const Attic::Loaded loaded = attic_.load();
    if (loaded.kept.isEmpty() && loaded.dropped.isEmpty())
        return {};
    // With no file at the store's path the entries are returned, but no picture is touched and
    // nothing is written.
    if (!QFileInfo::exists(attic_.url()))
        return loaded.kept;

    // A picture that a kept entry or a card on the line still shows is never let go.
    QSet<QString> claimed = claimedPaths();
    // Two sets serve two uses: claimed holds cleaned paths of all files on show and guards
    // letGo(), while keeping holds only picture paths, uncleaned, for the sweep of the folder.
    QSet<QString> keeping;
    for (const Attic::Entry& entry : loaded.kept) {
        for (const QUrl& url : urlsOf(entry.payload))
            claimed.insert(cleanPath(url));
        if (const Payload::Image* image = entry.payload.asImage())
            keeping.insert(image->url.toLocalFile());
    }
    // This must wait until the kept entries have added their paths, or a picture shared by a kept
    // and a dropped entry would go.
    for (const Attic::Entry& entry : loaded.dropped)
        letGo(entry, claimed);
    for (const Tolped& card : deck_)
        if (const Payload::Image* image = card.payload.asImage(); image && !card.falling)
            keeping.insert(image->url.toLocalFile());
    callIfSet(services_.sweepPictures, keeping);

    if (!loaded.kept.isEmpty())
        store(loaded.kept);
    return loaded.kept;
}

void LineHistory::letGo(const Attic::Entry& entry, const QSet<QString>& claimed) {
    const Payload::Image* image = entry.payload.asImage();
    if (!image || !services_.picturesContain)
        return;
    const QString path = cleanPath(image->url);
    // Only an existing file inside the pictures folder may go, so a user's own file elsewhere
    // stays where it is.
    if (!services_.picturesContain(path) || !QFileInfo::exists(path) || claimed.contains(path))
        return;
    QString error;
    if (Trash::moveToTrash(path, &error))
        qCInfo(lineLog, "Let go %s — past %d days", qUtf8Printable(QFileInfo(path).fileName()),
               Attic::retentionDays());
    else
        qCWarning(lineLog, "Could not let go %s: %s", qUtf8Printable(path),
                  qUtf8Printable(error));
}

QList<QUrl> LineHistory::urlsOf(const Payload& payload) {
    if (const Payload::Image* image = payload.asImage())
        return {image->url};
    if (const Payload::File* file = payload.asFile())
        return file->urls;
    return {};
}

QString LineHistory::cleanPath(const QUrl& url) { return QDir::cleanPath(url.toLocalFile()); }

QSet<QString> LineHistory::claimedPaths(const std::optional<QUuid>& except) const {
    QSet<QString> paths;
    for (const Tolped& card : deck_) {
        // An unset `except` equals no id, so then only falling cards are passed over.
        if (card.falling || card.id == except)
            continue;
        for (const QUrl& url : urlsOf(card.payload))
            paths.insert(cleanPath(url));
    }
    return paths;
}

} // namespace quillane
