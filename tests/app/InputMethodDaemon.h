#pragma once

// A real input method for tests: an IBus daemon with its pinyin engine chosen, started in the
// home of a program under test so that Qt's IBus plugin there finds it (Qt 6.4 reads the
// daemon's address from ~/.config/ibus/bus/, not from the environment). Keys typed into that
// program, run with QT_IM_MODULE=ibus, then compose Chinese. Stopped, by its process, when
// the object goes.

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace quillane::test {

class InputMethodDaemon {
public:
    explicit InputMethodDaemon(QProcessEnvironment environment) : environment_(std::move(environment)) {
        if (QStandardPaths::findExecutable("ibus-daemon").isEmpty())
            return;
        // No desktop settings store in the test session: the daemon's defaults.
        environment_.insert("GSETTINGS_BACKEND", "memory");
        daemon_.setProcessEnvironment(environment_);
        daemon_.setStandardOutputFile(QProcess::nullDevice());
        daemon_.setStandardErrorFile(QProcess::nullDevice());
        daemon_.start("ibus-daemon", {"--panel=disable", "--emoji-extension=disable", "--replace"});
        if (!daemon_.waitForStarted(5000))
            return;
        if (!QTest::qWaitFor([this] { return ibus({"address"}).startsWith("unix:"); }, 10000))
            return;
        // The engine starts on first use; choosing it may report failure before it answers.
        ready_ = QTest::qWaitFor(
            [this] {
                ibus({"engine", "libpinyin"});
                return ibus({"engine"}) == "libpinyin";
            },
            10000);
    }

    ~InputMethodDaemon() {
        if (daemon_.state() == QProcess::NotRunning)
            return;
        // Asked to exit, the daemon stops its engine first (which writes its user files).
        ibus({"exit"});
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }

    InputMethodDaemon(const InputMethodDaemon&) = delete;
    InputMethodDaemon& operator=(const InputMethodDaemon&) = delete;

    // Running with its pinyin engine chosen.
    bool isReady() const { return ready_; }

private:
    // The daemon's own command-line client, in the daemon's environment; what it printed.
    QString ibus(const QStringList& arguments) {
        QProcess client;
        client.setProcessEnvironment(environment_);
        client.start("ibus", arguments);
        if (!client.waitForFinished(5000))
            return {};
        return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
    }

    QProcessEnvironment environment_;
    QProcess daemon_;
    bool ready_ = false;
};

} // namespace quillane::test
