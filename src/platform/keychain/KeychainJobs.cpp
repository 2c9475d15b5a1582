// SecretStore's side in QtKeychain.
#include "platform/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <functional>
#include <memory>

using namespace quillane;

namespace {

// One request handed to the keychain thread; the caller may stop waiting for it.
struct Pending {
    QSemaphore done;
    SecretStore::Answer answer;
};

// The thread QtKeychain's jobs live on: they answer through its event loop (libsecret's calls
// through GLib's, which Qt's dispatcher runs), so the caller of any thread can simply wait.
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

// Starts the job on the keychain thread and waits for it, at most the patience.
SecretStore::Answer run(std::function<QKeychain::Job*()> makeJob,
                        std::function<void(QKeychain::Job&, SecretStore::Answer&)> readAnswer = {}) {
    KeychainThread& keychain = KeychainThread::shared();
    if (keychain.isCurrent())
        return {SecretStore::Status::failed, {}, QStringLiteral("called from the keychain thread")};
    auto pending = std::make_shared<Pending>();
    keychain.post([pending, makeJob, readAnswer] {
        QKeychain::Job* job = makeJob();
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        QObject::connect(job, &QKeychain::Job::finished, [pending, readAnswer](QKeychain::Job* job) {
            pending->answer = answerOf(*job);
            if (readAnswer && pending->answer.status == SecretStore::Status::ok)
                readAnswer(*job, pending->answer);
            pending->done.release();
        });
        job->start();
    });
    if (!pending->done.tryAcquire(1, SecretStore::patienceMs))
        return {SecretStore::Status::failed, {}, QStringLiteral("the keyring did not answer")};
    return pending->answer;
}

} // namespace

extern "C" Q_DECL_EXPORT SecretStore::Answer quillane_keychain_read(const QString& service, const QString& account) {
    return run(
        [service, account] {
            auto* job = new QKeychain::ReadPasswordJob(service);
            job->setKey(account);
            return job;
        },
        [](QKeychain::Job& job, SecretStore::Answer& answer) {
            answer.bytes = static_cast<QKeychain::ReadPasswordJob&>(job).binaryData();
        });
}

extern "C" Q_DECL_EXPORT SecretStore::Answer quillane_keychain_write(const QString& service, const QString& account,
                                                                   const QByteArray& bytes) {
    return run([service, account, bytes] {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(account);
        job->setBinaryData(bytes);
        return job;
    });
}

extern "C" Q_DECL_EXPORT SecretStore::Answer quillane_keychain_remove(const QString& service, const QString& account) {
    return run([service, account] {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(account);
        return job;
    });
}
