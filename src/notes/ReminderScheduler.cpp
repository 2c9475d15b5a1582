#include "notes/ReminderScheduler.h"

#include "core/QuillaneLog.h"
#include "notes/ReminderCenter.h"
#include "notes/ReminderRequest.h"
#include "platform/AppPaths.h"
#include "platform/DesktopNotifications.h"
#include "platform/SystemLog.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The platform's standard description of a date: "2026-03-05 09:30:00 +0000".
QString described(const QDateTime& date) {
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

std::optional<ReminderScheduler::NoteRef> find(const ReminderScheduler::NoteList& notes,
                                               const QUuid& id) {
    for (const auto& ref : notes) {
        if (ref.id == id)
            return ref;
    }
    return std::nullopt;
}

// The turn the reminder waits for next, or nothing when it is not waiting (fired, none set,
// or a one-shot whose time has come).
std::optional<QDateTime> comingTurn(const Note& note, const QDateTime& now) {
    if (note.remindFired || !note.remindAt)
        return std::nullopt;
    if (!note.remindRule)
        return *note.remindAt > now ? note.remindAt : std::nullopt;
    return note.reminderOccurrence(now);
}

} // namespace

// Made on first use and kept to the very end: bus objects must not be torn down after the
// application object is gone.
ReminderScheduler& ReminderScheduler::shared() {
    static auto* const scheduler = [] {
        auto* notifications = new DesktopNotifications();
        auto* center = new ReminderCenter(*notifications,
                                          AppPaths::dataPath(QStringLiteral("Reminders.json")));
        return new ReminderScheduler(*center);
    }();
    return *scheduler;
}

ReminderScheduler::ReminderScheduler(ReminderCenter& center, QObject* parent)
    : QObject(parent), center_(center) {
    connect(&center_, &ReminderCenter::presented, this, [](const QString& identifier) {
        QuillaneLog::write(QStringLiteral("Reminder delivered: ") + identifier);
    });
    connect(&center_, &ReminderCenter::answered, this, [this](const QString& identifier) {
        if (const auto id = ReminderRequest::noteID(identifier))
            announce(*id);
    });
}

ReminderScheduler::~ReminderScheduler() {
    for (const Armed& armed : std::as_const(timers_))
        delete armed.timer;
}

void ReminderScheduler::announce(const QUuid& id) {
    emit noteReminderFired(id);
}

void ReminderScheduler::activate() {
    center_.notifications().queryServer([](const auto& server, const QString&) {
        // The desktop has no switch of its own: a service that answers is one that shows.
        const QString status = server ? QStringLiteral("authorized") : QStringLiteral("denied");
        const int alerts = server ? 2 : 1;
        QuillaneLog::write(QStringLiteral("Reminder notifications at launch: status=") + status +
                           QStringLiteral(", alerts=") + QString::number(alerts));
    });
}

void ReminderScheduler::authorize() {
    DesktopNotifications& notifications = center_.notifications();
    if (!notifications.isBusConnected()) {
        const QString reason = QStringLiteral("no session bus");
        QuillaneLog::write(QStringLiteral("Reminder authorization failed: ") + reason);
        qCWarning(lineLog, "Reminder authorization failed: %s", qUtf8Printable(reason));
        return;
    }
    notifications.queryServer([](const auto& server, const QString&) {
        QuillaneLog::write(QStringLiteral("Reminder authorization: granted=") +
                           (server ? QStringLiteral("true") : QStringLiteral("false")));
    });
}

void ReminderScheduler::reconcile(const NoteList& notes) {
    const quint64 pass = ++pass_;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<ReminderRequest> wanted;
    QList<QUuid> overdue;
    for (const NoteRef& ref : notes) {
        const Note& note = ref.note;
        if (note.remindFired || !note.remindAt)
            continue;
        if (!note.remindRule && *note.remindAt <= now) {
            overdue.append(ref.id);
            continue;
        }
        const auto turn = comingTurn(note, now);
        if (!turn)
            continue;
        const ReminderRequest request = ReminderRequest::make(ref.id, note, *turn);
        const auto same = std::find_if(wanted.begin(), wanted.end(), [&](const ReminderRequest& r) {
            return r.identifier == request.identifier;
        });
        if (same != wanted.end())
            *same = request;
        else
            wanted.append(request);
    }
    for (const QUuid& id : overdue) {
        if (alreadyRang(id, *find(notes, id)->note.remindAt))
            continue;
        deliveredMissed_.insert(id, *find(notes, id)->note.remindAt);
        QuillaneLog::write(QStringLiteral("Reminder overdue, ringing now: ") + uuidText(id));
        announce(id);
        // An observer that saved the notes has reconciled them already, with newer notes.
        if (pass != pass_)
            return;
    }
    retime(notes);
    syncRequests(wanted);
}

void ReminderScheduler::syncRequests(const QList<ReminderRequest>& wanted) {
    QHash<QString, ReminderRequest> pending;
    for (const ReminderRequest& request : center_.pending()) {
        if (!pending.contains(request.identifier))
            pending.insert(request.identifier, request);
    }
    QStringList stale;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const bool kept = std::any_of(wanted.begin(), wanted.end(), [&](const ReminderRequest& r) {
            return r.identifier == it.key();
        });
        if (!kept)
            stale.append(it.key());
    }
    if (!stale.isEmpty()) {
        center_.remove(stale);
        QuillaneLog::write(QStringLiteral("Reminders dropped: ") + QString::number(stale.size()));
    }
    for (const ReminderRequest& request : wanted) {
        const auto existing = pending.constFind(request.identifier);
        const bool replacing = existing != pending.constEnd();
        if (replacing && existing->title == request.title && existing->body == request.body)
            continue;
        QString error;
        if (!center_.add(request, &error)) {
            QuillaneLog::write(QStringLiteral("Reminder schedule failed: ") + error);
            qCWarning(lineLog, "Could not schedule a reminder: %s", qUtf8Printable(error));
            continue;
        }
        QuillaneLog::write((replacing ? QStringLiteral("Reminder updated")
                                      : QStringLiteral("Reminder scheduled")) +
                           QStringLiteral(": ") + request.identifier);
    }
}

void ReminderScheduler::retime(const NoteList& notes) {
    for (const QUuid& id : timers_.keys())
        dropTimer(id);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const NoteRef& ref : notes) {
        if (const auto turn = comingTurn(ref.note, now))
            scheduleTimer(ref.id, *turn, ref.note.remindRule);
    }
}

void ReminderScheduler::dropTimer(const QUuid& id) {
    const auto found = timers_.find(id);
    if (found == timers_.end())
        return;
    // The timer may be the one whose work is running right now; let it finish first.
    found->timer->stop();
    found->timer->deleteLater();
    timers_.erase(found);
}

void ReminderScheduler::scheduleTimer(const QUuid& id, const QDateTime& at,
                                      std::optional<Note::RepeatRule> rule) {
    // A turn has one timer: the one it replaces is stopped so that it cannot ring as well.
    dropTimer(id);
    const qint64 delay = std::max(QDateTime::currentDateTimeUtc().msecsTo(at), minimumDelayMs);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, at, rule] { timerFired(id, at, rule); });
    timer->start(int(std::min(delay, maxTimerDelayMs)));
    timers_.insert(id, Armed{timer, at});
}

void ReminderScheduler::timerFired(const QUuid& id, const QDateTime& at,
                                   std::optional<Note::RepeatRule> rule) {
    // A capped wait, or a wall clock set back, leaves the turn still ahead: wait on.
    if (QDateTime::currentDateTimeUtc().msecsTo(at) > minimumDelayMs) {
        scheduleTimer(id, at, rule);
        return;
    }
    ring(id, at);
    if (!rule || !noteProvider)
        return;
    const auto ref = find(noteProvider(), id);
    if (!ref || !ref->note.remindAt)
        return;
    // A remindAt with seconds has its first whole-minute match before it; searching on from
    // that match would find it again and ring it for ever.
    const QDateTime after = std::max(at, *ref->note.remindAt);
    if (const auto next = ref->note.reminderOccurrence(after); next && *next > at)
        scheduleTimer(id, *next, ref->note.remindRule);
}

void ReminderScheduler::ring(const QUuid& id, const QDateTime& occurrence) {
    // A turn rings once, however many timers or passes reach it.
    if (alreadyRang(id, occurrence))
        return;
    const double lateness = occurrence.msecsTo(QDateTime::currentDateTimeUtc()) / 1000.0;
    if (lateness > staleAfterSeconds) {
        QuillaneLog::write(QStringLiteral("Reminder fire skipped (stale ") +
                           QString::number(qint64(std::trunc(lateness))) +
                           QStringLiteral("s, delivered on wake): ") + uuidText(id));
        return;
    }
    QuillaneLog::write(QStringLiteral("Reminder ringing in-app for ") + described(occurrence) +
                       QStringLiteral(": ") + uuidText(id));
    deliveredMissed_.insert(id, occurrence);
    announce(id);
}

bool ReminderScheduler::alreadyRang(const QUuid& id, const QDateTime& turn) const {
    const auto found = deliveredMissed_.constFind(id);
    return found != deliveredMissed_.constEnd() && std::llabs(found->msecsTo(turn)) < 1000;
}

void ReminderScheduler::deliverMissed() {
    if (!noteProvider)
        return;
    const NoteList notes = noteProvider();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const NoteRef& ref : notes) {
        if (!ref.note.remindRule)
            continue;
        const auto last = ref.note.lastOccurrence(now);
        if (!last)
            continue;
        if (ref.note.remindAcked && *ref.note.remindAcked >= *last)
            continue;
        if (alreadyRang(ref.id, *last))
            continue;
        deliveredMissed_.insert(ref.id, *last);
        QuillaneLog::write(QStringLiteral("Reminder delivered (missed turn ") + described(*last) +
                           QStringLiteral("): ") + uuidText(ref.id));
        announce(ref.id);
    }
    deliverLateRequests(notes);
}

// Notifications whose turn passed while the app was not running are shown now. A one-shot
// reminder among them also rings once, even when the notes were restored with it marked as
// past: its turn was never seen by anyone.
void ReminderScheduler::deliverLateRequests(const NoteList& notes) {
    for (const ReminderCenter::Late& late : center_.takeLate()) {
        center_.present(late.request);
        QuillaneLog::write(QStringLiteral("Reminder delivered: ") + late.request.identifier);
        if (!ReminderRequest::isOneShot(late.request.identifier))
            continue;
        const auto id = ReminderRequest::noteID(late.request.identifier);
        const auto ref = find(notes, *id);
        // Only while the note still carries the very reminder the request was made for.
        if (!ref || ReminderRequest::identifierOf(ref->id, ref->note) != late.request.identifier ||
            alreadyRang(ref->id, *ref->note.remindAt))
            continue;
        deliveredMissed_.insert(ref->id, *ref->note.remindAt);
        QuillaneLog::write(QStringLiteral("Reminder overdue, ringing now: ") + uuidText(ref->id));
        announce(ref->id);
    }
}

std::optional<QDateTime> ReminderScheduler::timerTurn(const QUuid& id) const {
    const auto found = timers_.constFind(id);
    if (found == timers_.constEnd())
        return std::nullopt;
    return found->turn;
}

} // namespace quillane
