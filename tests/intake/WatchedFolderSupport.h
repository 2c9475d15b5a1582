#pragma once

// Real folders for the watcher tests: files written, grown, renamed, replaced by pipes and
// links, and a way to wait for the watcher's next looks.

#include "platform/FolderListing.h"
#include "support/TempHome.h"
#include "support/X11Peer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quillane::test {

inline void writeFile(const QString& path, const QByteArray& bytes = "picture") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// When the file system says the file came to be (birth time, else modification).
inline qint64 createdNs(const QString& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_MTIME | STATX_BTIME, &info) != 0)
        return 0;
    const statx_timestamp stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return qint64(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec;
}

// Waits, without running the event loop, until the file clock has gone past the file's
// creation: whatever is made from now on is plainly younger.
inline void waitForClockPast(const QString& path) {
    const qint64 created = createdNs(path);
    while (FolderListing::fileClockNs() <= created)
        QThread::usleep(500);
}

inline void chmodPath(const QString& path, int mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

// A folder of the test's own inside the temporary home.
class ScratchFolder {
public:
    ScratchFolder() : dir_(TempHome::current().path() + QStringLiteral("/watched-XXXXXX")) {}
    QString path() const { return dir_.path(); }
    QString operator/(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir dir_;
};

// What a watcher told its owner.
struct Reports {
    QStringList paths;
    QList<qint64> sizes; // of each reported file when it was reported
    int changes = 0;
    int looks = 0;
    int failedLooks = 0;

    QStringList names() const {
        QStringList names;
        for (const QString& path : paths)
            names.append(QFileInfo(path).fileName());
        return names;
    }
    void report(const QString& path) {
        paths.append(path);
        sizes.append(QFileInfo(path).size());
    }
    int allLooks() const { return looks + failedLooks; }
    bool waitForLooks(int count) const {
        return waitUntil([&] { return allLooks() >= count; });
    }
    bool waitForName(const QString& name) const {
        return waitUntil([&] { return names().contains(name); });
    }
};

} // namespace quillane::test
