/*
 * Keeps pending reminders in a JSON file and shows each as a desktop notification when its turn
 * comes. One single-shot timer waits for the earliest turn; when it fires, the due requests are
 * sorted out, the changed list is stored and the timer is armed again. Turns that passed before
 * the start, or well before a delayed timer ran, are collected for takeLate() instead of being
 * shown.
 */
#include "notes/ReminderCenter.h"

#include "core/DecodeError.h"
#include "core/RecordingStore.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopNotifications.h"
#include "platform/SystemLog.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace quillane {

namespace {

// A timer may wake a little before the wall clock reaches its moment.
constexpr qint64 earlyToleranceMs = 50;
// A turn reached later than this by its timer counts as missed (the machine slept).
constexpr qint64 lateAfterMs = 120'000;

} // namespace

ReminderCenter::ReminderCenter(DesktopNotifications& notifications, QString path, QObject* parent)
    : QObject(parent), notifications_(notifications), path_(std::move(path)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ReminderCenter::onTimer);
    connect(&notifications_, &DesktopNotifications::actionInvoked, this,
            [this](uint id, const QString&) {
                // An id without an entry in shown_ is ignored, and whichever action was chosen
                // counts as an answer.
                if (const auto found = shown_.constFind(id); found != shown_.constEnd())
                    emit answered(*found);
            });
    connect(&notifications_, &DesktopNotifications::notificationClosed, this,
            [this](uint id, uint) { shown_.remove(id); });
    load();
    // Passing true collects what came due before this start as late, so the constructor shows
    // nothing itself. Arming comes last, when the list is settled.
    sortOutDue(QDateTime::currentDateTimeUtc(), true);
    arm();
}

// A file that cannot be opened, or holds no JSON array, leaves the list empty; one unreadable
// entry is skipped and the others still load.
void ReminderCenter::load() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    for (const QJsonValue& value : document.array()) {
        try {
            requests_.append(ReminderRequest::fromJson(value));
        } catch (const DecodeError& error) {
            qCWarning(lineLog, "A pending reminder could not be read: %s", error.what());
        }
    }
}

bool ReminderCenter::store(QString* error) {
    QJsonArray array;
    for (const ReminderRequest& request : requests_)
        array.append(request.toJson());
    return RecordingStore::makeFolders(QFileInfo(path_).path(), error) &&
           AtomicFile::write(path_, QJsonDocument(array).toJson(QJsonDocument::Compact), 0600,
                             error);
}

bool ReminderCenter::add(const ReminderRequest& request, QString* error) {
    const QList<ReminderRequest> before = requests_;
    const auto same =
        std::find_if(requests_.begin(), requests_.end(),
                     [&](const ReminderRequest& r) { return r.identifier == request.identifier; });
    // Replaces in place, so adding an identifier again does not make a second entry.
    if (same != requests_.end())
        *same = request;
    else
        requests_.append(request);
    // A request that could not be kept is not pending, so the next pass tries it again.
    if (!store(error)) {
        requests_ = before;
        return false;
    }
    arm();
    return true;
}

void ReminderCenter::remove(const QStringList& identifiers) {
    const qsizetype removed = requests_.removeIf(
        [&](const ReminderRequest& request) { return identifiers.contains(request.identifier); });
    if (removed == 0)
        return;
    QString error;
    // Unlike in add(), a failed write is only logged: the requests stay removed in memory.
    if (!store(&error))
        qCWarning(lineLog, "Could not store the pending reminders: %s", qUtf8Printable(error));
    arm();
}

QList<ReminderCenter::Late> ReminderCenter::takeLate() {
    // Empties the list while handing it over, so a late turn is given out once.
    return std::exchange(late_, {});
}

void ReminderCenter::present(const ReminderRequest& request) {
    // Copied for the callback, which may run after the request has left the list.
    const QString identifier = request.identifier;
    notifications_.notify(request.title, request.body, 0,
                          [this, identifier](std::optional<uint> id, const QString& error) {
                              if (id)
                                  shown_.insert(*id, identifier);
                              else
                                  qCWarning(lineLog, "A reminder could not be shown: %s",
                                            qUtf8Printable(error));
                          });
}

// Every request whose next turn since it was last shown has come is shown (now, or handed
// out as late); a dated one leaves the list, a repeating one waits for its next turn.
void ReminderCenter::sortOutDue(const QDateTime& now, bool late) {
    QList<ReminderRequest> due;
    bool changed = false;
    // The index moves on only past a kept request, because removeAt() shifts the next one into its
    // place.
    for (qsizetype i = 0; i < requests_.size();) {
        ReminderRequest& request = requests_[i];
        const auto turn = request.trigger.nextFire(request.since);
        // The difference is negative while the turn lies ahead: 30 ms early is due, 80 ms early
        // waits.
        if (!turn || turn->msecsTo(now) < -earlyToleranceMs) {
            ++i;
            continue;
        }
        changed = true;
        const bool missed = late || turn->msecsTo(now) > lateAfterMs;
        if (missed)
            late_.append(Late{request, *turn});
        else
            due.append(request);
        if (request.trigger.repeats) {
            // After an early wake the turn is still ahead of now, and starting from now would find
            // it again. After a long sleep, now skips the other turns missed meanwhile.
            request.since = std::max(now, *turn);
            ++i;
        } else {
            requests_.removeAt(i);
        }
    }
    if (changed) {
        QString error;
        if (!store(&error))
            qCWarning(lineLog, "Could not store the pending reminders: %s", qUtf8Printable(error));
    }
    // Runs over copies after the loop, so a slot of presented() may add or remove requests without
    // disturbing the iteration.
    for (const ReminderRequest& request : due) {
        present(request);
        emit presented(request.identifier);
    }
}

void ReminderCenter::arm() {
    std::optional<QDateTime> next;
    for (const ReminderRequest& request : requests_) {
        const auto turn = request.trigger.nextFire(request.since);
        if (turn && (!next || *turn < *next))
            next = turn;
    }
    if (!next) {
        timer_.stop();
        return;
    }
    const qint64 delay = QDateTime::currentDateTimeUtc().msecsTo(*next);
    // A turn already past gives 0 and fires at once. One beyond the cap wakes the timer early,
    // finds nothing due and is armed again.
    timer_.start(int(std::clamp<qint64>(delay, 0, maxTimerDelayMs)));
}

void ReminderCenter::onTimer() {
    sortOutDue(QDateTime::currentDateTimeUtc(), false);
    arm();
}

} // namespace quillane
