#pragma once

#include "core/Attic.h"
#include "core/LineServices.h"
#include "core/SaveRetry.h"
#include "core/Tolped.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <chrono>
#include <optional>

namespace quillane {

// What the `Line` keeps of its clipboard deck between launches: writes the live cards to
// "History.json", sweeps the pictures of the entries the retention drops, and knows which
// files the cards show. Main thread only.
class LineHistory : public QObject {
    Q_OBJECT
public:
    // After a new day starts the retention is applied again, a second late so that the
    // day has surely turned.
    static constexpr auto dayTurnMargin = std::chrono::seconds(1);

    LineHistory(const QList<Tolped>& deck, const LineServices& services, QObject* parent = nullptr);

    const Attic& attic() const { return attic_; }

    // Writes the live cards of the deck, then what the store held beyond them.
    void save();
    // A save a moment later; many recognition answers in a row give one write.
    void scheduleSave();
    // Takes the entries of that payload out of the store.
    void forget(const Payload& payload);
    // Takes the entries of those cards out of the store.
    void forget(const QSet<QUuid>& ids);
    // Reads the history, lets go of the pictures of dropped entries, sweeps the pictures
    // folder, writes back what is kept and returns it.
    QList<Attic::Entry> sweepNow();

    // The live unpinned cards past the first 1,000 unpinned ones, in deck order.
    QList<QUuid> pastCap() const;
    // The live unpinned cards older than the retention allows on the local day of `now`.
    QList<QUuid> pastRetention(const QDateTime& now) const;
    // Sends the picture of a card taken down for the cap or the retention to the Trash, as
    // at launch: only from the pictures folder, and only when no live card shows it.
    void letGoPictureOf(const Tolped& card);
    // Sets the one timer of the retention for the start of the next local day after `now`.
    void armRetention(const QDateTime& now);
    const QTimer& retentionTimer() const { return retentionTimer_; }
    // The tries again of a save of the history that failed.
    const SaveRetry& saveRetry() const { return retry_; }

    static Attic::Entry entryFor(const Tolped& card);
    static QList<QUrl> urlsOf(const Payload& payload);
    static QString cleanPath(const QUrl& url);
    // Paths of every file that a live clipboard card other than `except` shows.
    QSet<QString> claimedPaths(const std::optional<QUuid>& except = std::nullopt) const;

signals:
    // A new local day began: cards may have passed the retention.
    void retentionDue();

private:
    // What save() writes, handed to the store writer; the outcome goes to the retry.
    void write();
    void store(const QList<Attic::Entry>& entries);
    void letGo(const Attic::Entry& entry, const QSet<QString>& claimed);

    const QList<Tolped>& deck_;
    const LineServices& services_;
    Attic attic_;
    bool savePending_ = false;
    QTimer retentionTimer_;
    SaveRetry retry_;
};

} // namespace quillane
