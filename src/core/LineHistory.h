#pragma once

#include "core/Attic.h"
#include "core/LineServices.h"
#include "core/Tolped.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace quillane {

// What the `Line` keeps of its clipboard deck between launches: writes the live cards to
// "History.json", sweeps the pictures of the entries the retention drops, and knows which
// files the cards show. Main thread only.
class LineHistory : public QObject {
    Q_OBJECT
public:
    LineHistory(const QList<Tolped>& deck, const LineServices& services, QObject* parent = nullptr);

    const Attic& attic() const { return attic_; }

    // Writes the live cards of the deck, then what the store held beyond them.
    void save();
    // A save a moment later; many recognition answers in a row give one write.
    void scheduleSave();
    // Takes the entries of that payload out of the store.
    void forget(const Payload& payload);
    // Reads the history, lets go of the pictures of dropped entries, sweeps the pictures
    // folder, writes back what is kept and returns it.
    QList<Attic::Entry> sweepNow();

    static Attic::Entry entryFor(const Tolped& card);
    static QList<QUrl> urlsOf(const Payload& payload);
    static QString cleanPath(const QUrl& url);
    // Paths of every file that a live clipboard card other than `except` shows.
    QSet<QString> claimedPaths(const std::optional<QUuid>& except = std::nullopt) const;

private:
    void letGo(const Attic::Entry& entry, const QSet<QString>& claimed);

    const QList<Tolped>& deck_;
    const LineServices& services_;
    Attic attic_;
    bool savePending_ = false;
};

} // namespace quillane
