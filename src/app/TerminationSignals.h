#pragma once

#include <QObject>

class QSocketNotifier;

namespace quillane {

// SIGTERM, SIGINT and SIGHUP delivered on the main thread: the signal handler only writes the
// signal's number into a pipe, and the event loop reads it there and emits `received`.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Installs the handlers; false when the pipe could not be made.
    bool install();
    // A signal to end has come, though the event loop may not have heard of it yet.
    static bool arrived();

signals:
    void received(int signalNumber);

private:
    static void handle(int signalNumber);
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quillane
