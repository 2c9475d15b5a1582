#include "platform/FileMarks.h"

#include <QFile>
#include <sys/xattr.h>

namespace quillane {

bool FileMarks::set(const QString& path, const QByteArray& name, const QByteArray& value) {
    return ::setxattr(QFile::encodeName(path).constData(), name.constData(), value.constData(),
                      size_t(value.size()), 0) == 0;
}

bool FileMarks::has(const QString& path, const QByteArray& name) {
    // A size query: no buffer is needed to learn that the attribute exists.
    return ::getxattr(QFile::encodeName(path).constData(), name.constData(), nullptr, 0) >= 0;
}

} // namespace quillane
