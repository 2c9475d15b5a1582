#pragma once

#include "intake/PictureEnding.h"
#include "platform/FolderListing.h"

#include <QHash>
#include <QList>
#include <QString>
#include <chrono>

namespace quillane {

// Keeps a new file back until it is written whole, so that a picture written slowly is never
// taken cut short: a PNG or JPEG until its end is there (at once then), any other file until
// its size and modification time have held still for two seconds. Its owner looks again soon
// while anything kept back may still change.
class SettledFiles {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto stillFor = std::chrono::seconds(2);
    // A picture without its end is looked at again soon for this long after it last changed;
    // after that only the folder's own events and heartbeat look at it again.
    static constexpr auto followUnfinishedFor = std::chrono::seconds(30);

    // Of the files new at this look, those written whole, in order; the others are kept back
    // for the next look. `endings` tells each file's PictureEnding (unmarked when missing).
    // What was kept back and is not among `fresh` any more (deleted, or no longer new) is
    // forgotten.
    QList<FolderEntry> settle(const QList<FolderEntry>& fresh,
                              const QHash<QString, PictureEnding::State>& endings,
                              Clock::time_point now = Clock::now());

    bool isEmpty() const { return held_.isEmpty(); }
    bool holds(const QString& path) const { return held_.contains(path); }
    QList<QString> heldPaths() const { return held_.keys(); }
    // Something kept back may change or settle soon: worth another look.
    bool wantsLookSoon() const { return wantsLookSoon_; }

private:
    struct Look {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Look&) const = default;
    };
    struct Held {
        Look look;
        Clock::time_point since; // when it was first found as it is
        PictureEnding::State state;
    };

    static bool followed(const Held& held, Clock::time_point now);

    QHash<QString, Held> held_;
    bool wantsLookSoon_ = false;
};

} // namespace quillane
