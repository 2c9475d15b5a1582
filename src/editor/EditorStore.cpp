/*
 * Reads pictures and writes them back, checking rights, frame count and format before the target
 * is touched. Two private folders hold copies: one base for each path, and backups stamped with
 * their time, each with a hidden record of the picture it came from. backup and forget depend on
 * the same naming and on sourceKey, so a change to either side must be made to both. The class
 * keeps no state of its own; what it knows is on disk.
 */
#include "editor/EditorStore.h"

#include "core/QuillaneLog.h"
#include "intake/Inbox.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/TrashNotifier.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <fcntl.h>
#include <unistd.h>

namespace quillane {

namespace {

// The format to write for the file's extension: PNG when it names no type, none when it
// names a type no writer here makes.
std::optional<QByteArray> formatFor(const QString& path) {
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // A name whose extension the database does not know gets the default type, so a file called
    // `shot` is written as PNG.
    if (!mime.isValid() || mime.isDefault())
        return QByteArray("png");
    const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(mime.name().toLatin1());
    if (formats.isEmpty())
        return std::nullopt;
    return formats.front();
}

// Whether this process, with its effective rights, may write there.
bool mayWrite(const QString& path) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

bool holdsSeveralFrames(const QString& path) {
    QImageReader reader(path);
    return reader.canRead() && reader.imageCount() > 1;
}

// The picture's pixels alone: text chunks read with it stay behind.
QImage withoutMetadata(const QImage& image) {
    if (image.textKeys().isEmpty())
        return image;
    // The constructor only borrows the pixels; copy() gives the result memory of its own, so it
    // can outlive `image`.
    return QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format()).copy();
}

QString folder(const QString& name) {
    const QString path = AppPaths::dataPath(name);
    // An empty string tells the caller there is no usable folder: keepBase then does nothing and
    // backup fails.
    return AppPaths::makePrivateFolder(path) ? path : QString();
}

// Beside each backup, hidden: the path of the picture it was copied from.
QString sourceRecord(const QString& backup) {
    const QFileInfo info(backup);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".source");
}

// The picture's path with its folder's links resolved: the same before and after the picture
// itself has gone, and different for every folder.
QString sourceKey(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + u'/' + info.fileName();
}

QByteArray readSmall(const QString& path) {
    QFile file(path);
    // An unreadable record gives empty bytes, which never equal a key, as a key holds at least a
    // slash. forget therefore leaves that backup alone.
    return file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

} // namespace

std::optional<QImage> EditorStore::load(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

quint32 EditorStore::fnv1a(const QByteArray& bytes) {
    quint32 hash = 2166136261u;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte above 127 would otherwise spread ones into
        // the upper bits.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

QString EditorStore::basesFolder() {
    return AppPaths::dataPath(QStringLiteral("EditorBases"));
}

QString EditorStore::backupsFolder() {
    return AppPaths::dataPath(QStringLiteral("EditorBackups"));
}

QString EditorStore::baseName(const QString& path) {
    // The hash keeps pictures of one name in different folders apart. It is taken of the path as
    // spelled, so keepBase and forget must be given the same spelling.
    return QFileInfo(path).completeBaseName() + u'-' + QString::number(fnv1a(path.toUtf8()), 16) +
           QStringLiteral(".png");
}

QString EditorStore::backupName(const QString& path, const QDateTime& now) {
    const QFileInfo info(path);
    // `shot.png` becomes `shot-2024-05-01T10-20-30Z.png`. The pattern in forget must match this
    // form. Stamps go to the second, so a second backup within it meets an existing name, which
    // QFile::copy refuses to overwrite.
    QString stamp = now.toUTC().toString(Qt::ISODate);
    stamp.replace(u':', u'-');
    return info.completeBaseName() + u'-' + stamp + u'.' + info.suffix();
}

void EditorStore::keepBase(const QImage& image, const QString& path) {
    const QString bases = folder(QStringLiteral("EditorBases"));
    if (bases.isEmpty())
        return;
    const QString target = bases + u'/' + baseName(path);
    if (QFileInfo::exists(target))
        return;
    write(image, target);
}

std::optional<QString> EditorStore::backup(const QString& path, const QDateTime& now) {
    const QString backups = folder(QStringLiteral("EditorBackups"));
    const QString name = QFileInfo(path).fileName();
    if (backups.isEmpty()) {
        QuillaneLog::write(QStringLiteral("Editor backup failed: ") + name + QStringLiteral(" — no backup folder"));
        return std::nullopt;
    }
    const QString target = backups + u'/' + backupName(path, now);
    QFile source(path);
    if (!source.copy(target)) {
        QuillaneLog::write(QStringLiteral("Editor backup failed: ") + name + QStringLiteral(" — ") +
                           source.errorString());
        return std::nullopt;
    }
    // The copy took the picture's own permissions; what the program keeps is the user's alone.
    AppPaths::makePrivateFile(target);
    QString error;
    // A failed record does not fail the backup, but forget will not recognise that copy later.
    if (!AtomicFile::write(sourceRecord(target), sourceKey(path).toUtf8(), 0600, &error))
        QuillaneLog::write(QStringLiteral("Editor backup of ") + name +
                           QStringLiteral(" cannot name its picture: ") + error);
    return target;
}

std::optional<EditorError> EditorStore::write(const QImage& image, const QString& path) {
    const EditorError refusal{path};
    const QFileInfo given(path);
    QString target = path;
    // A link whose target is absent has no canonical path; symLinkTarget() still says where the
    // new file belongs.
    if (given.isSymLink())
        target = given.canonicalFilePath().isEmpty() ? given.symLinkTarget() : given.canonicalFilePath();
    const QFileInfo info(target);
    if (image.isNull() || (info.exists() && (!info.isFile() || !mayWrite(target))))
        return refusal;
    // The folder must be writable too, because the temporary file is created there and renamed.
    if (!mayWrite(info.absolutePath()) || (info.exists() && holdsSeveralFrames(target)))
        return refusal;
    const std::optional<QByteArray> format = formatFor(path);
    if (!format)
        return refusal;

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return refusal;
    // Set on the temporary file before commit(), so the renamed picture never appears with other
    // permissions.
    if (info.exists())
        file.setPermissions(info.permissions());
    QImageWriter writer(&file, *format);
    // Returning without a successful commit leaves the old picture as it was; QSaveFile discards
    // its temporary file.
    if (!writer.write(withoutMetadata(image)) || !file.commit())
        return refusal;
    return std::nullopt;
}

void EditorStore::forget(const QString& path) {
    QFile::remove(basesFolder() + u'/' + baseName(path));
    const QFileInfo info(path);
    const QRegularExpression stamped(QStringLiteral("^") + QRegularExpression::escape(info.completeBaseName()) +
                                     QStringLiteral("-\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2}Z\\.") +
                                     QRegularExpression::escape(info.suffix()) + u'$');
    // Only the backups recorded as this picture's: a picture of the same name elsewhere keeps
    // its own, and so does a backup that names no picture.
    const QByteArray key = sourceKey(path).toUtf8();
    const QDir backups(backupsFolder());
    // Hidden files are listed because a picture named `.shot.png` has a hidden backup. The records
    // are listed as well, but their `.source` ending fails the pattern.
    for (const QString& name : backups.entryList(QDir::Files | QDir::Hidden)) {
        const QString backup = backups.filePath(name);
        // The name is tested first, so records are read only for likely backups.
        if (!stamped.match(name).hasMatch() || readSmall(sourceRecord(backup)) != key)
            continue;
        QFile::remove(backup);
        QFile::remove(sourceRecord(backup));
    }
}

void EditorStore::forgetTrashedPictures(QObject* context) {
    QObject::connect(&TrashNotifier::shared(), &TrashNotifier::fileTrashed, context, [](const QString& path) {
        // forget works after the picture has left, since sourceKey resolves only its folder.
        if (Inbox::contains(path))
            forget(path);
    });
}

} // namespace quillane
