#pragma once

#include "core/Note.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

class QTimer;

namespace quillane {

class ReminderCenter;
struct ReminderRequest;

// Makes note reminders ring: a pending desktop notification per reminder, an in-app timer per
// note for its next turn, and a catch-up for turns that passed while nothing watched. Ringing
// is posting "app.quillane.noteReminderFired" on the notification bus with the note's
// identifier (a QUuid) under "id"; the scheduler changes no note.
class ReminderScheduler : public QObject {
    Q_OBJECT
public:
    struct NoteRef {
        QUuid id;
        Note note;
    };
    using NoteList = QList<NoteRef>;

    // A turn reached later than this by its timer is left to the catch-up on wake.
    static constexpr qint64 staleAfterSeconds = 120;
    static constexpr qint64 minimumDelayMs = 100;
    // Qt timers overflow past 24.8 days; longer waits are taken in steps.
    static constexpr qint64 maxTimerDelayMs = 6LL * 3600 * 1000;

    static ReminderScheduler& shared();

    explicit ReminderScheduler(ReminderCenter& center, QObject* parent = nullptr);
    ~ReminderScheduler() override;

    // The live note cards; set by the app at launch.
    std::function<NoteList()> noteProvider;

    // Once at launch: asks whether the notification service answers and logs it.
    void activate();
    // Asks for permission to show notifications, which here is the service answering.
    void authorize();
    // Brings the pending requests and the in-app timers in line with the notes and rings
    // overdue one-shot reminders. Never fails towards the caller.
    void reconcile(const NoteList& notes);
    // Rings the latest unanswered missed turn of each repeating reminder, and the one-shot
    // reminders whose notification came due while the app was not running.
    void deliverMissed();

    // The turn the note's in-app timer waits for.
    std::optional<QDateTime> timerTurn(const QUuid& id) const;

signals:
    // A note's reminder rang (on time, late or on a wake); the shell shows the note ringing.
    void noteReminderFired(const QUuid& id);

private:
    struct Armed {
        QTimer* timer = nullptr;
        QDateTime turn;
    };

    void retime(const NoteList& notes);
    void scheduleTimer(const QUuid& id, const QDateTime& at, std::optional<Note::RepeatRule> rule);
    void timerFired(const QUuid& id, const QDateTime& at, std::optional<Note::RepeatRule> rule);
    void ring(const QUuid& id, const QDateTime& occurrence);
    void syncRequests(const QList<ReminderRequest>& wanted);
    void deliverLateRequests(const NoteList& notes);
    bool alreadyRang(const QUuid& id, const QDateTime& turn) const;
    void dropTimer(const QUuid& id);
    void announce(const QUuid& id);

    ReminderCenter& center_;
    QHash<QUuid, Armed> timers_;
    QHash<QUuid, QDateTime> deliveredMissed_;
    quint64 pass_ = 0;
};

} // namespace quillane
