#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace quillane {

// Writes the stores ("History.json", "Notes.json") away from the main thread: a save hands
// over what to write (a job that makes the bytes and writes them, saying why when it could not)
// and goes on; the job runs on the writer's thread "app.quillane.stores", and its outcome
// comes back on the main thread. A save of a file whose last save has not begun yet takes that
// one's place: only what is current is written. Readers of a store in this program wait for
// the writes handed over before they read (`flush`), and so does quitting.
class StoreWriter : public QObject {
    Q_OBJECT
public:
    // Runs on the writer's thread: nothing when the file was written, else why not.
    using Job = std::function<std::optional<QString>()>;
    // Runs on the main thread, unless `context` went first.
    using Outcome = std::function<void(const std::optional<QString>& failure)>;

    static StoreWriter& shared();
    ~StoreWriter() override;

    void write(const QString& path, Job job, QObject* context, Outcome outcome);
    // Waits until every write handed over so far is done.
    void flush();

private:
    struct Pending {
        QString path;
        Job job;
        QPointer<QObject> context;
        Outcome outcome;
    };

    StoreWriter();
    void run();
    void deliver(QPointer<QObject> context, Outcome outcome, std::optional<QString> failure);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Pending> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace quillane
