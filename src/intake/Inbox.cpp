/*
 * Keeps the pictures folder and points the desktop's screenshot tool at it. copyImage() and
 * writeCapture() both prepare the folder, pick a free name, write the file and only then announce
 * it to the single listener. sweep() moves out files that no kept path names, judging them by name
 * prefix, marks and file times against History.json. apply() stores the user's own screenshot
 * folder before redirecting, and restore() reads it back. Apart from the listener, the state lives
 * in files, marks and settings, so it outlasts a run.
 */
#include "intake/Inbox.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Defaults.h"
#include "platform/FileMarks.h"
#include "core/SettingsAnswerNotifier.h"
#include "platform/ScreenshotSettings.h"
#include "platform/SystemLog.h"
#include "platform/Trash.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVariantMap>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

const QString clipboardPrefix = QStringLiteral("Clipboard ");
// captureFileName() writes this prefix and isSweepable() looks for it; if it changes, older
// captures are recognised only by their mark.
const QString screenshotPrefix = QStringLiteral("Screenshot ");
const QString savedLocationKey = QStringLiteral("location");
// Set by the sweep on a picture it found unclaimed yet newer than the history's last save, so
// that later sweeps leave it alone too (see sweepVerdict).
const QByteArray arrivedUnclaimedAttribute = "user.quillane.arrivedUnclaimed";
constexpr qint64 screenCaptureGraceMs = 60 * 1000;

// Works on the text alone: "/a/b/../c.png" becomes "/a/c.png", but symbolic links are not
// resolved, so two routes to one file remain two different strings.
QString standardized(const QString& path) {
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

// A dangling symbolic link occupies its name as well.
bool occupied(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool makeFolder0700(const QString& path, QString* error) {
    const QString parent = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(parent))
        AppPaths::makePrivateFolder(parent);
    // mkdir makes only the last level, hence the parent first. A name that exists by now counts as
    // success, since another process may have made the folder after the caller looked.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// Encodes in memory, so that writeCapture() can both write the bytes and hand them to its caller.
std::optional<QByteArray> pngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

// When the file came into the folder: its creation, or a later rewrite in place.
QDateTime arrivalOf(const QFileInfo& info) {
    // A file copied in at 10:00 that kept a modification time of 09:00 arrived at 10:00; rewritten
    // at 11:00, it counts as arrived at 11:00. Where the file system gives no birth time, the
    // modification time has to do.
    const QDateTime born = info.birthTime();
    const QDateTime modified = info.lastModified();
    if (!born.isValid())
        return modified;
    return modified.isValid() && modified > born ? modified : born;
}

// A static inside the function is built on first use, so a listener can be set without regard to
// the order in which globals are initialised.
std::function<void(const QString&)>& ownWriteListener() {
    static std::function<void(const QString&)> listener;
    return listener;
}

// Opens without following a link and without waiting for a writer (a pipe named "x.png"
// would otherwise block for ever), and goes on only for a regular file.
bool openRegularFile(const QString& path, QFile& file, QString* error) {
    // O_NOFOLLOW concerns the last part of the path only; linked folders on the way to it are
    // still followed.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
    // Checks the open descriptor, not the path, so the answer holds for the very file that will be
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("not a regular file");
        return false;
    }
    // Once this succeeds the QFile owns the descriptor and closes it; on every failure up to here
    // it must be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = file.errorString();
        return false;
    }
    return true;
}

// Copies into a new file, never over an existing one; a failed copy leaves nothing behind.
bool copyRegularFile(const QString& from, const QString& to, QString* error) {
    QFile source;
    if (!openRegularFile(from, source, error))
        return false;
    QFile destination(to);
    // NewOnly makes the open fail when the name was taken after uniqueURL() looked. It also means
    // that the remove() below can only hit a file created by this call.
    if (!destination.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = destination.errorString();
        return false;
    }
    constexpr qint64 chunk = 1 << 20;
    while (!source.atEnd()) {
        // An empty read or a short write just ends the loop; the error states checked after it
        // decide whether the copy succeeded.
        const QByteArray bytes = source.read(chunk);
        if (bytes.isEmpty())
            break;
        if (destination.write(bytes) != bytes.size())
            break;
    }
    // The flush belongs to the test: QFile buffers writes, so a full disk may show only here,
    // while the copy can still be reported as failed and removed.
    if (source.error() != QFileDevice::NoError || destination.error() != QFileDevice::NoError ||
        !destination.flush()) {
        *error = source.error() != QFileDevice::NoError ? source.errorString()
                                                        : destination.errorString();
        destination.remove();
        return false;
    }
    return true;
}

// A stored value of another type counts as nothing saved.
QVariantMap savedSettings() {
    const QVariant saved = Defaults::shared().value(QString::fromLatin1(Inbox::savedSettingsKey));
    return saved.typeId() == QMetaType::QVariantMap ? saved.toMap() : QVariantMap{};
}

} // namespace

// --- The pictures folder ---

QString Inbox::folder() { return QDir::cleanPath(AppPaths::dataPath(QStringLiteral("Pictures"))); }

bool Inbox::prepare() {
    const QString path = folder();
    if (!occupied(path)) {
        QString error;
        if (!makeFolder0700(path, &error)) {
            qCWarning(lineLog, "Could not create the pictures folder: %s", qPrintable(error));
            return false;
        }
    }
    if (QFileInfo(path).isDir())
        AppPaths::makePrivateFolder(path);
    return true;
}

QString Inbox::uniqueURL(const QString& fileName) {
    const QString base = folder() + QLatin1Char('/');
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The dot must be neither first nor last: ".png" and "name." have no extension and get their
    // number at the end. "a.b.png" splits at the last dot and becomes "a.b 2.png".
    const bool hasExtension = dot > 0 && dot < fileName.size() - 1;
    const QString stem = hasExtension ? fileName.left(dot) : fileName;
    const QString extension = hasExtension ? fileName.mid(dot) : QString();

    QString candidate = base + fileName;
    for (int number = 2; occupied(candidate); ++number)
        candidate = base + stem + QLatin1Char(' ') + QString::number(number) + extension;
    // The name is only free at this moment, not reserved, so writers must create the file in a way
    // that fails if it exists.
    return candidate;
}

std::optional<QString> Inbox::copyImage(const QString& from) {
    prepare();
    const QString name = QFileInfo(from).fileName();
    const QString destination = uniqueURL(name);
    // This text is logged when the name is empty, because the copy that would set another reason
    // is then not tried.
    QString error = QStringLiteral("no file name");
    if (name.isEmpty() || !copyRegularFile(from, destination, &error)) {
        qCWarning(lineLog, "Could not take in %s: %s", qPrintable(name), qPrintable(error));
        return std::nullopt;
    }
    // Announced once the file is complete; the listener runs within this call, before the caller
    // gets the path.
    announceOwnWrite(destination);
    return destination;
}

void Inbox::setOwnWriteListener(std::function<void(const QString&)> listener) {
    ownWriteListener() = std::move(listener);
}

void Inbox::announceOwnWrite(const QString& path) {
    if (ownWriteListener())
        ownWriteListener()(path);
}

bool Inbox::contains(const QString& path) {
    if (path.isEmpty())
        return false;
    // The slash keeps out the folder itself and neighbours such as "Pictures2". Only text is
    // compared, so the file need not exist.
    return standardized(path).startsWith(folder() + QLatin1Char('/'));
}

void Inbox::markAsScreenCapture(const QString& path) {
    // Only the presence of the mark is ever read here; its value carries nothing.
    FileMarks::set(path, screenCaptureAttribute, QByteArray(1, '\x01'));
}

bool Inbox::isScreenCapture(const QString& path) {
    return FileMarks::has(path, screenCaptureAttribute);
}

QString Inbox::stamp(const QDateTime& at) {
    // The C locale of QDateTime::toString keeps the digits and "at" the same everywhere.
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
}

std::optional<QString> Inbox::saveCapture(const QImage& picture, const QDateTime& takenAt) {
    const CaptureFile file = writeCapture(picture, takenAt);
    if (file.failure == CaptureFile::Failure::encoding)
        qCWarning(lineLog, "Could not save a capture: the picture could not be encoded as PNG");
    else if (file.failure == CaptureFile::Failure::writing)
        qCWarning(lineLog, "Could not save a capture: %s", qPrintable(file.error));
    if (file.failure != CaptureFile::Failure::none)
        return std::nullopt;
    return file.path;
}

QString Inbox::captureFileName(const QDateTime& takenAt) {
    return screenshotPrefix + stamp(takenAt) + QStringLiteral(".png");
}

Inbox::CaptureFile Inbox::writeCapture(const QImage& picture, const QDateTime& takenAt) {
    prepare();
    CaptureFile file;
    const std::optional<QByteArray> png = pngBytes(picture);
    if (!png) {
        file.failure = CaptureFile::Failure::encoding;
        return file;
    }
    // Set before any write, so the caller has the encoded picture even when writing fails.
    file.png = *png;
    // Two captures within one second get the numbered name instead of replacing each other;
    // another writer taking the name between the look and the rename moves us on.
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Asked anew in each round: when another writer took the plain name, this look finds it
        // occupied and offers the one with " 2".
        const QString path = uniqueURL(captureFileName(takenAt));
        bool exists = false;
        QString error;
        if (AtomicFile::create(path, *png, 0600, &error, &exists)) {
            // Marked before it is announced, so that a listener asking isScreenCapture() already
            // gets true.
            markAsScreenCapture(path);
            announceOwnWrite(path);
            file.path = path;
            return file;
        }
        // Any failure other than a taken name ends the loop, as another number would not cure it.
        if (!exists) {
            file.failure = CaptureFile::Failure::writing;
            file.error = error;
            return file;
        }
    }
    file.failure = CaptureFile::Failure::writing;
    file.error = QStringLiteral("every name for the capture is taken");
    return file;
}

// --- The sweep ---

std::optional<QDateTime> Inbox::historySavedAt() {
    const QFileInfo history(AppPaths::dataPath(QStringLiteral("History.json")));
    // Without a history there is no time to compare with, and isSweepable() then skips its arrival
    // test.
    if (!history.exists())
        return std::nullopt;
    return history.lastModified();
}

// A picture that came in after the history was last written can be on no card yet: it arrived
// while the app was not running (the redirect outlives a crash) or has not been hung yet.
// It stays, and keeps a mark so that the history's next saves do not make it fair game.
bool Inbox::isSweepable(const QString& path, const QString& name, const QDateTime& now,
                        const std::optional<QDateTime>& claimsSavedAt) {
    // Either sign is enough, so a renamed capture is still known by its mark.
    const bool screenCapture = name.startsWith(screenshotPrefix) || isScreenCapture(path);
    const bool pasteboardPicture = name.startsWith(clipboardPrefix);
    if (!screenCapture && !pasteboardPicture)
        return false;
    const QFileInfo info(path);
    if (screenCapture) {
        const QDateTime born = info.birthTime();
        // A capture born at 12:00:00 stays at 12:00:59 and passes this test from 12:01:00 on. One
        // born after `now` gives a negative age and stays too; without a birth time there is no
        // grace.
        if (born.isValid() && born.msecsTo(now) < screenCaptureGraceMs)
            return false;
    }
    // Must come before the time test. A picture that arrived at 10:05, after a save at 10:00, is
    // marked below; after the next save at 10:10 its time alone would no longer protect it.
    if (FileMarks::has(path, arrivedUnclaimedAttribute))
        return false;
    if (claimsSavedAt && arrivalOf(info) > *claimsSavedAt) {
        FileMarks::set(path, arrivedUnclaimedAttribute, QByteArray(1, '\x01'));
        return false;
    }
    return true;
}

void Inbox::sweep(const QSet<QString>& keeping) { sweep(keeping, QDateTime::currentDateTime()); }

void Inbox::sweep(const QSet<QString>& keeping, const QDateTime& now) {
    const QDir dir(folder());
    if (!dir.exists())
        return;
    // Hidden and System bring in dot files and broken links as well, which a plain listing leaves
    // out. The order does not matter, so none is asked for.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    // Both sides go through standardized(), since paths are compared as text and a different
    // spelling would make a claimed picture look unclaimed.
    QSet<QString> kept;
    for (const QString& path : keeping)
        kept.insert(standardized(path));
    const std::optional<QDateTime> claimsSavedAt = historySavedAt();

    int swept = 0;
    for (const QFileInfo& entry : entries) {
        const QString path = standardized(entry.absoluteFilePath());
        // isSweepable() comes last because it can set a mark on the file; folders and claimed
        // pictures must not get that far.
        if (entry.isDir() || kept.contains(path) ||
            !isSweepable(path, entry.fileName(), now, claimsSavedAt))
            continue;
        QString error;
        // A failed move does not end the sweep; the file stays and is considered again next time.
        if (Trash::moveToTrash(path, &error))
            ++swept;
        else
            qCWarning(lineLog, "Could not sweep %s: %s", qPrintable(path), qPrintable(error));
    }
    if (swept > 0)
        qCInfo(lineLog, "Swept %d unclaimed picture(s) from the folder", swept);
}

// --- The screenshot inbox ---

bool Inbox::screenshotInboxEnabled() {
    return Defaults::shared().boolValue(QString::fromLatin1(enabledKey), false);
}

bool Inbox::setScreenshotInboxEnabled(bool enabled) {
    // Only switching on needs the tool's settings; switching off works anywhere. This function
    // changes just the stored answer, while apply() and restore() do the redirecting.
    if (enabled && !canRedirect())
        return false;
    if (screenshotInboxEnabled() == enabled)
        return true;
    Defaults::shared().set(QString::fromLatin1(enabledKey), enabled);
    emit SettingsAnswerNotifier::shared().settingsAnswerChanged(QString::fromLatin1(enabledKey));
    return true;
}

bool Inbox::canRedirect() { return ScreenshotSettings::isAvailable(); }

QString Inbox::cannotRedirectReason() {
    return QStringLiteral("Screenshots cannot be redirected here: GNOME Screenshot's settings "
                          "are not installed.");
}

// The tool takes a path (a leading "~" meaning home) or a file URI; both are understood.
bool Inbox::pointsHere(const QString& value) {
    if (value.isEmpty())
        return false;
    QString path = value;
    // A URI is decoded, so "%20" becomes a space, and one that names no local file is refused.
    // Only "~" and "~/..." are expanded: "~name/x" stays relative and fails the absolute path test
    // below.
    if (value.contains(QLatin1String("://"))) {
        const QUrl url(value);
        if (!url.isLocalFile())
            return false;
        path = url.toLocalFile();
    } else if (value == QLatin1String("~") || value.startsWith(QLatin1String("~/"))) {
        path = QDir::homePath() + value.mid(1);
    }
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) == folder();
}

bool Inbox::isApplied() {
    const std::optional<QString> current = ScreenshotSettings::folder();
    return current && pointsHere(*current);
}

bool Inbox::apply() {
    if (!canRedirect()) {
        qCWarning(lineLog, "%s", qPrintable(cannotRedirectReason()));
        return false;
    }
    prepare();
    QVariantMap saved = savedSettings();
    // When the tool already points here, its current folder is the app's own, and saving that
    // would overwrite the user's choice; the map saved earlier is stored again instead.
    if (!isApplied()) {
        saved.clear();
        // With no folder set by the user the map stays empty, which restore() takes as a reason to
        // reset the setting rather than write a path.
        if (const std::optional<QString> own = ScreenshotSettings::userFolder())
            saved.insert(savedLocationKey, *own);
    }
    // On disk before the redirect, so that a crash right after cannot lose the user's folder.
    Defaults::shared().set(QString::fromLatin1(savedSettingsKey), saved);
    Defaults::shared().sync();
    const bool redirected = ScreenshotSettings::setFolder(folder());
    ScreenshotSettings::sync();
    if (!redirected)
        qCWarning(lineLog, "Could not point the screenshot folder at the pictures folder");
    return redirected;
}

void Inbox::restore() {
    // If the tool points elsewhere by now, that later choice is left alone, and so is the saved
    // map.
    if (!isApplied())
        return;
    const QVariantMap saved = savedSettings();
    const QVariant location = saved.value(savedLocationKey);
    if (location.typeId() == QMetaType::QString)
        ScreenshotSettings::setFolder(location.toString());
    else
        ScreenshotSettings::resetFolder();
    ScreenshotSettings::sync();
    Defaults::shared().remove(QString::fromLatin1(savedSettingsKey));
}

} // namespace quillane
