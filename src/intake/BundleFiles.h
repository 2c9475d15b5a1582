#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// File work on bundles and stores that may have been made by someone else. Every path is
// looked at with lstat before it is opened: links are never followed, and only regular files
// are read or copied (a FIFO or a device is never opened). Copies stream in chunks.
class BundleFiles {
public:
    enum class Kind { missing, regular, folder, other };

    static constexpr qint64 manifestLimit = qint64(1) << 20;  // 1 MiB
    static constexpr qint64 listLimit = qint64(256) << 20;    // 256 MiB

    // What lies at the path itself (a link is `other`, whatever it points at).
    static Kind kindOf(const QString& path);

    // The whole file when it is a regular file of at most `limit` bytes; none otherwise.
    static std::optional<QByteArray> readRegular(const QString& path, qint64 limit);

    // Copies a regular file to a path where nothing is yet. A failed copy leaves nothing at
    // `to`.
    static bool copyRegular(const QString& from, const QString& to);

    // Whether both are regular files with the same bytes.
    static bool sameBytes(const QString& a, const QString& b);

    // The regular files and real folders directly inside a real folder (hidden ones too).
    static QStringList names(const QString& folder);

    // Entries directly inside a folder, hidden ones included; 0 when it cannot be listed.
    static int count(const QString& folder);

    // Copies the regular files and real folders under `from` into the new folder `to`
    // (0700); links and special files are left out. False when any copy failed.
    static bool copyFolder(const QString& from, const QString& to);

    // Creates one folder with permissions 0700; false when it exists already or cannot be
    // made.
    static bool makeNewFolder(const QString& path);
    // Creates the folder and its parents (0700 for those made here); an existing folder is
    // fine.
    static bool makeFolders(const QString& path);

    // A file name that names nothing outside its folder: not empty, ".", "..", and without
    // "/" or NUL.
    static bool isPlainName(const QString& name);

    // `base`, else `base` + " 2", " 3", … (before `extension`), the first that is free in
    // `folder`.
    static QString freeName(const QString& folder, const QString& base,
                            const QString& extension = {});
};

} // namespace quillane
