#pragma once

#include "editor/EditorError.h"

#include <QDateTime>
#include <QImage>
#include <QString>

class QObject;
#include <optional>

namespace quillane {

// The editor's picture files: reading a picture upright, keeping a base copy of each picture
// as first opened ("EditorBases"), copying a file aside before its first write-back
// ("EditorBackups"), and writing a picture back in its file's own type.
class EditorStore {
public:
    // The first frame, turned upright by its orientation tag; none when it cannot be read
    // (a picture past Qt's allocation limit included).
    static std::optional<QImage> load(const QString& path);

    // Writes "EditorBases/<stem>-<FNV-1a of the path>.png" unless it is already there.
    static void keepBase(const QImage& image, const QString& path);
    // A byte copy "EditorBackups/<stem>-<UTC time, ':' as '-'>.<ext>"; none when it cannot be
    // made (a copy of that name already there included), the reason in the text log. The
    // picture's path is recorded beside it in a hidden ".<backup name>.source".
    static std::optional<QString> backup(const QString& path, const QDateTime& now = QDateTime::currentDateTimeUtc());

    // Writes the picture over the file in the type its extension names (PNG when it names
    // none), without metadata. Atomic: a temporary file beside it renamed over it, the file's
    // permission bits kept, a symbolic link left pointing at the rewritten picture. Refused
    // before anything is written when the file may not be written or holds several frames.
    static std::optional<EditorError> write(const QImage& image, const QString& path);

    // Removes the base and the backups made from the picture at `path`: they hold what the
    // picture showed before any edit, so they leave when it does. A backup goes only when its
    // record names that very picture.
    static void forget(const QString& path);
    // From now on while `context` lives, a picture of the pictures folder moved to the Trash
    // (swept, taken down, cleared) is forgotten so.
    static void forgetTrashedPictures(QObject* context);

    static QString basesFolder();
    static QString backupsFolder();
    static QString baseName(const QString& path);
    static QString backupName(const QString& path, const QDateTime& now);
    // 32-bit FNV-1a of the UTF-8 bytes.
    static quint32 fnv1a(const QByteArray& bytes);
};

} // namespace quillane
