#pragma once

#include <QString>

namespace quillane {

// One program per data folder, whatever display or runtime folder it was started with: two
// programs writing "History.json" and "Notes.json" would each lose what the other wrote. The
// lock is an exclusive flock on the data folder itself, held for the program's life (the
// kernel lets go of it when the process ends, however it ends); it needs no file of its own,
// so a data folder that cannot be written can be locked too.
class DataLock {
public:
    enum class Outcome {
        // This program holds the lock (or there is no data folder to share).
        held,
        // Another program holds it and kept it for as long as this start waited.
        heldByAnother,
        // The folder could not be locked at all.
        failed,
    };

    DataLock() = default;
    ~DataLock();
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    // Takes the lock on `folder`, waiting up to `waitMs` for another program that holds it to
    // end (a program that quits lets go when it is gone).
    Outcome acquire(const QString& folder, int waitMs);
    // What went wrong, for a start that could not lock.
    const QString& error() const { return error_; }

private:
    int fd_ = -1;
    QString error_;
};

} // namespace quillane
