// SecretStore's side in QtKeychain.
#include "platform/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

using namespace quillane;

namespace {

// One request handed to the keychain thread; the caller may stop waiting for it.
struct Pending {
    QSemaphore done;
    SecretStore::Answer answer;
};

// The thread QtKeychain's jobs live on: they answer through its event loop (libsecret's calls
// through GLib's, which Qt's dispatcher runs), so the caller of any thread can wait, or go on
// and be answered later.
class KeychainThread {
public:
    KeychainThread() {
        thread_->setObjectName(QStringLiteral("app.quillane.keychain"));
        thread_->start();
        anchor_->moveToThread(thread_);
    }
    ~KeychainThread() {
        thread_->quit();
        // A store that hangs must not hold up quitting: the thread is then left to the exit.
        if (thread_->wait(1000)) {
            delete anchor_;
            delete thread_;
        }
    }

    static KeychainThread& shared() {
        static KeychainThread keychain;
        return keychain;
    }

    bool isCurrent() const { return QThread::currentThread() == thread_; }
    QObject* anchor() const { return anchor_; }

    void post(std::function<void()> work) {
        QMetaObject::invokeMethod(anchor_, std::move(work), Qt::QueuedConnection);
    }

private:
    QThread* thread_ = new QThread;
    QObject* anchor_ = new QObject;
};

SecretStore::Answer answerOf(const QKeychain::Job& job) {
    switch (job.error()) {
    case QKeychain::NoError:
        return {SecretStore::Status::ok};
    case QKeychain::EntryNotFound:
        return {SecretStore::Status::absent};
    default:
        return {SecretStore::Status::failed, {}, job.errorString()};
    }
}

using Reply = std::function<void(const SecretStore::Answer&)>;

// Starts the job on the keychain thread; `answered` runs there once: with the job's answer, or
// with a failure when the store has not answered within the patience (the job is then left to
// finish unheard).
void start(std::function<QKeychain::Job*()> makeJob,
           std::function<void(QKeychain::Job&, SecretStore::Answer&)> readAnswer, Reply answered) {
    KeychainThread::shared().post([makeJob, readAnswer, answered] {
        auto once = std::make_shared<Reply>(answered);
        const auto answer = [once](const SecretStore::Answer& reply) {
            if (*once)
                std::exchange(*once, Reply())(reply);
        };
        QKeychain::Job* job = makeJob();
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        QObject::connect(job, &QKeychain::Job::finished, [answer, readAnswer](QKeychain::Job* job) {
            SecretStore::Answer reply = answerOf(*job);
            if (readAnswer && reply.status == SecretStore::Status::ok)
                readAnswer(*job, reply);
            answer(reply);
        });
        QTimer::singleShot(SecretStore::patienceMs, KeychainThread::shared().anchor(), [answer] {
            answer({SecretStore::Status::failed, {}, QStringLiteral("the keyring did not answer")});
        });
        job->start();
    });
}

// Starts the job and waits for its answer.
SecretStore::Answer run(std::function<QKeychain::Job*()> makeJob,
                        std::function<void(QKeychain::Job&, SecretStore::Answer&)> readAnswer = {}) {
    if (KeychainThread::shared().isCurrent())
        return {SecretStore::Status::failed, {}, QStringLiteral("called from the keychain thread")};
    auto pending = std::make_shared<Pending>();
    start(makeJob, readAnswer, [pending](const SecretStore::Answer& answer) {
        pending->answer = answer;
        pending->done.release();
    });
    // The keychain thread answers within the patience; the margin is for a thread that is stuck.
    if (!pending->done.tryAcquire(1, SecretStore::patienceMs + 1000))
        return {SecretStore::Status::failed, {}, QStringLiteral("the keyring did not answer")};
    return pending->answer;
}

std::function<QKeychain::Job*()> readJob(const QString& service, const QString& account) {
    return [service, account] {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(account);
        return job;
    };
}

void readBytes(QKeychain::Job& job, SecretStore::Answer& answer) {
    answer.bytes = static_cast<QKeychain::ReadPasswordJob&>(job).binaryData();
}

std::function<QKeychain::Job*()> writeJob(const QString& service, const QString& account,
                                          const QByteArray& bytes) {
    return [service, account, bytes] {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(account);
        job->setBinaryData(bytes);
        return job;
    };
}

std::function<QKeychain::Job*()> removeJob(const QString& service, const QString& account) {
    return [service, account] {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(account);
        return job;
    };
}

} // namespace

extern "C" Q_DECL_EXPORT SecretStore::Answer quillane_keychain_read(const QString& service, const QString& account) {
    return run(readJob(service, account), readBytes);
}

extern "C" Q_DECL_EXPORT SecretStore::Answer quillane_keychain_write(const QString& service, const QString& account,
                                                                   const QByteArray& bytes) {
    return run(writeJob(service, account, bytes));
}

extern "C" Q_DECL_EXPORT SecretStore::Answer quillane_keychain_remove(const QString& service, const QString& account) {
    return run(removeJob(service, account));
}

// The same three without waiting: `answered` runs on the keychain thread.
extern "C" Q_DECL_EXPORT void quillane_keychain_start_read(const QString& service, const QString& account,
                                                           const Reply& answered) {
    start(readJob(service, account), readBytes, answered);
}

extern "C" Q_DECL_EXPORT void quillane_keychain_start_write(const QString& service, const QString& account,
                                                            const QByteArray& bytes, const Reply& answered) {
    start(writeJob(service, account, bytes), {}, answered);
}

extern "C" Q_DECL_EXPORT void quillane_keychain_start_remove(const QString& service, const QString& account,
                                                             const Reply& answered) {
    start(removeJob(service, account), {}, answered);
}
