#pragma once

// Helpers shared by the clipboard and paste tests: real PNG bytes, the text log's lines,
// and a recorder for what the watcher hangs.

#include "core/Origin.h"
#include "core/Payload.h"
#include "core/QuillaneLog.h"
#include "support/EncodedPicture.h"
#include "support/LogLines.h"
#include "core/RichText.h"
#include "intake/Inbox.h"
#include "support/FileMode.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QStringList>
#include <array>
#include <optional>
#include <sys/stat.h>

namespace quillane::test {

struct Hung {
    Payload payload;
    Origin origin;
    std::optional<RichText> rich;
};

inline quint32 crc32(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

inline QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xff);
    return bytes;
}

// A valid PNG of exactly `total` bytes: a small picture with a private ancillary chunk of
// padding before its end.
inline QByteArray pngOfSize(qint64 total) {
    const QByteArray base = encoded(sampleImage(), "PNG");
    const qsizetype iend = base.size() - 12;
    const QByteArray type = "quIl";
    const QByteArray data(total - base.size() - 12, 'p');
    const QByteArray chunk = bigEndian(quint32(data.size())) + type + data +
                             bigEndian(crc32(type + data));
    return base.left(iend) + chunk + base.mid(iend);
}

inline QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

inline QStringList picturesFolderEntries() {
    return QDir(Inbox::folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace quillane::test
