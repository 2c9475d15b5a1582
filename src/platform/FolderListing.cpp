/*
 * Reads a folder's names through one descriptor and looks up the details of wanted entries
 * relative to that same descriptor, so a folder renamed midway does not mix two places. Either a
 * whole result comes back or none: of the failures after opening, an entry's disappearance is the
 * one that is skipped.
 */
#include "platform/FolderListing.h"

#include <QFile>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

qint64 nanoseconds(const statx_timestamp& stamp) {
    return qint64(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec;
}

// False when the entry could not be looked at; `gone` when it was deleted meanwhile.
bool lookAt(int folder, const char* name, FolderEntry& entry, bool& gone) {
    struct statx info {};
    constexpr unsigned mask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    // The link itself is examined, so a link to a plain file does not count as regular.
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &info) != 0) {
        gone = errno == ENOENT;
        return false;
    }
    // stx_mask tells which fields the file system really filled in.
    entry.regular = (info.stx_mask & STATX_TYPE) && S_ISREG(info.stx_mode);
    entry.size = qint64(info.stx_size);
    entry.modifiedNs = nanoseconds(info.stx_mtime);
    entry.createdNs = (info.stx_mask & STATX_BTIME) ? nanoseconds(info.stx_btime)
                                                     : entry.modifiedNs;
    return true;
}

class OpenFolder {
public:
    explicit OpenFolder(const QString& path)
        : dir_(openDir(QFile::encodeName(path))) {}
    ~OpenFolder() {
        if (dir_)
            ::closedir(dir_);
    }
    // Not copyable, since two owners would close the same stream twice.
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    DIR* dir() const { return dir_; }

private:
    static DIR* openDir(const QByteArray& path) {
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        // On success the stream owns the descriptor and closedir closes both; on failure the
        // descriptor is still ours to close.
        DIR* dir = ::fdopendir(fd);
        if (!dir)
            ::close(fd);
        return dir;
    }

    DIR* dir_;
};

} // namespace

std::optional<FolderListing::Result> FolderListing::list(const QString& folder,
                                                         const NameFilter& wanted) {
    const OpenFolder open(folder);
    if (!open.dir())
        return std::nullopt;
    const int fd = ::dirfd(open.dir());
    // "/a" becomes "/a/" while "/" stays as it is, so joined paths get no doubled slash.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    Result result;
    while (true) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end,
        // so it must be cleared before each call.
        errno = 0;
        const dirent* item = ::readdir(open.dir());
        if (!item) {
            if (errno != 0)
                return std::nullopt;
            break;
        }
        if (item->d_name[0] == '.')
            continue; // hidden, and "." and ".."
        FolderEntry entry;
        entry.name = QFile::decodeName(item->d_name);
        entry.path = prefix + entry.name;
        // Unwanted names, or all names when the filter is empty, go into `paths` without a statx.
        if (wanted && wanted(entry.name)) {
            bool gone = false;
            if (!lookAt(fd, item->d_name, entry, gone)) {
                if (gone)
                    continue;
                return std::nullopt;
            }
            // The path is copied into the set before the move empties the entry.
            result.paths.insert(entry.path);
            result.wanted.append(std::move(entry));
        } else {
            result.paths.insert(entry.path);
        }
    }
    return result;
}

qint64 FolderListing::fileClockNs() {
    // File times come from the kernel's coarse clock; the precise clock can run a tick ahead.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    // 5 s and 20 ns give 5'000'000'020.
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace quillane
