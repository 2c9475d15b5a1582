#pragma once

#include "platform/SerialQueue.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace quillane {

// The two queues of one kind of recognition: `hot` for a card just hung, `cold` at idle
// priority for the cards restored at launch, so that a backlog never takes the CPU from the
// user interface nor waits in front of a new card. The work runs on its queue; the answer is
// called on the main thread, in the order the work was given within one queue. Quitting the
// application, or the queues going away, drops the work not begun; an answer not yet delivered
// then is never called. On quitting, the work under way is waited for there and then, while
// the application still stands: a job must not run on into the teardown of a process's
// statics, where it can deadlock inside the libraries it uses.
class ScanQueues {
public:
    // `drained` runs on a queue's thread whenever its work is done: at once on the cold queue,
    // on the hot one once it has had nothing to do for `hotRests`. `cutShort`, called on the
    // main thread as the application quits, makes the work under way end soon (a reading
    // stops at its next word), so that quitting does not wait for it to run its course.
    ScanQueues(const QString& hotLabel, const QString& coldLabel,
               std::function<void()> drained = {},
               std::chrono::milliseconds hotRests = std::chrono::seconds(20),
               std::function<void()> cutShort = {});
    ~ScanQueues();

    template <typename Result>
    void run(bool urgent, std::function<Result()> work, std::function<void(Result)> answer) {
        queue(urgent).async([this, work = std::move(work), answer = std::move(answer)] {
            answerOnMainThread([answer, result = work()] { answer(result); });
        });
    }

    SerialQueue& queue(bool urgent) { return urgent ? hot_ : cold_; }
    // Drops the work not begun; the work under way runs on.
    void close();
    // Drops the work not begun and waits for the work under way.
    void finish();

private:
    void answerOnMainThread(std::function<void()> answer);

    std::function<void()> cutShort_;
    // Lives on the main thread and outlasts both queues' threads (members go in reverse order).
    std::unique_ptr<QObject> mainThread_;
    SerialQueue hot_;
    SerialQueue cold_;
};

} // namespace quillane
