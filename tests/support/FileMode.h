#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace quillane::test {

// The permission bits of the file or folder at `path` (links followed); -1 when there is none.
inline int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

} // namespace quillane::test
