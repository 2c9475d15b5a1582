/*
 * Turns the two clipboard lists of copied files into a card. Lines become cleaned paths through
 * uriLines and fileURL, candidates joins both lists, and filePayload drops what is gone, repeated
 * or in the pictures folder. One remaining picture is copied into that folder and becomes a
 * picture card; anything else, or a picture whose copy failed, becomes a file card. Membership of
 * the pictures folder is a plain prefix test on the path text, so it relies on the cleaning done
 * in fileURL.
 */
#include "intake/ClipboardFiles.h"

#include "core/PayloadCard.h"
#include "intake/ClipboardPicture.h"
#include "intake/ImageFileHanging.h"
#include "intake/Inbox.h"
#include "platform/SystemLog.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace quillane {

// The closing "/" matters for the prefix tests: without it, a neighbour such as "Inbox2" would
// count as lying inside "Inbox".
QString ClipboardFiles::ownFolder() { return Inbox::folder() + QLatin1Char('/'); }

QStringList ClipboardFiles::candidates(const ClipboardContents& contents) {
    return candidates(contents.dataFor(uriListType), contents.dataFor(copiedFilesType));
}

QStringList ClipboardFiles::candidates(const QByteArray& uriList, const QByteArray& copiedFiles) {
    QStringList paths = uriLines(uriList);
    // The file manager's list starts with what to do with the files, "copy" or "cut"; data
    // without it is not such a list.
    QStringList managerLines = uriLines(copiedFiles);
    if (!managerLines.isEmpty() &&
        (managerLines.first() == QLatin1String("copy") || managerLines.first() == QLatin1String("cut"))) {
        managerLines.removeFirst();
        paths += managerLines;
    }
    return paths;
}

QStringList ClipboardFiles::uriLines(const QByteArray& data) {
    QStringList paths;
    // Splitting at either character handles CRLF, LF and CR alike; the empty piece inside a CRLF
    // is skipped.
    const QStringList lines = QString::fromUtf8(data).split(QRegularExpression(QStringLiteral("[\r\n]")),
                                                            Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#'))) // a comment in a URI list
            continue;
        if (const auto path = fileURL(line))
            paths.append(*path);
    }
    return paths;
}

std::optional<QString> ClipboardFiles::fileURL(const QString& text) {
    qsizetype first = 0, last = text.size();
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    QString path = text.mid(first, last - first);
    if (path.isEmpty())
        return std::nullopt;
    if (path.startsWith(QLatin1String("file:"))) {
        const QUrl url(path, QUrl::StrictMode);
        if (url.isValid())
            path = url.path(QUrl::FullyDecoded);
    }
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (path.isEmpty())
        return std::nullopt;
    // Resolves "." and ".." and doubled slashes, so that equal paths compare equal and the folder
    // prefix tests see where a path leads by its text.
    return QDir::cleanPath(path);
}

bool ClipboardFiles::isOwnPictureCopy(const QStringList& candidates) {
    const QString folder = ownFolder();
    bool anyExists = false;
    for (const QString& path : candidates) {
        // Files that are gone have no say; if none is left, the answer is false.
        if (!QFileInfo::exists(path))
            continue;
        anyExists = true;
        if (!path.startsWith(folder))
            return false;
    }
    return anyExists;
}

QStringList ClipboardFiles::existingOutsideOwnFolder(const QStringList& candidates) {
    const QString folder = ownFolder();
    QStringList kept;
    QSet<QString> seen;
    for (const QString& path : candidates) {
        // The same file is often named in both lists. Dropping the repeat lets a single copied
        // picture count as one path in filePayload.
        if (path.startsWith(folder) || !QFileInfo::exists(path) || seen.contains(path))
            continue;
        seen.insert(path);
        kept.append(path);
    }
    return kept;
}

std::optional<Payload> ClipboardFiles::filePayload(const QStringList& candidates) {
    const QStringList paths = existingOutsideOwnFolder(candidates);
    if (paths.isEmpty())
        return std::nullopt;
    // Several files stay one file card, even if all are pictures. When ownCopy gives nothing, the
    // code goes on to the file card, so the copy is not lost.
    if (paths.size() == 1 && hangsAsPicture(paths.first())) {
        if (auto copy = ownCopy(paths.first()))
            return copy;
    }
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return Payload::file(urls);
}

bool ClipboardFiles::hangsAsPicture(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(path);
    // The cheap tests on setting, name and size come first, so the file is opened only when they
    // pass.
    if (!ImageFileHanging::isEnabled() || !PayloadCard::isImageFile(url))
        return false;
    const qint64 size = PayloadCard::diskBytes(url);
    if (size < 1 || size > ImageFileHanging::limitBytes())
        return false;
    // Named like a picture is not yet a picture: what does not read as one is a file.
    QImageReader reader(path);
    return reader.canRead() && reader.size().isValid();
}

QString ClipboardFiles::copyName(const QString& fileName) {
    if (!QFileInfo::exists(ownFolder() + fileName))
        return fileName;
    const QFileInfo info(fileName);
    const QString extension = info.suffix();
    // A taken "cat.png" becomes "cat", a space, the time stamp and ".png"; "a.b.png" keeps "a.b"
    // in front. The stamp counts whole seconds and the new name is not checked again.
    return info.completeBaseName() + QLatin1Char(' ') + ClipboardPicture::stamp() +
           (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
}

std::optional<Payload> ClipboardFiles::ownCopy(const QString& path) {
    Inbox::prepare();
    const QString destination = ownFolder() + copyName(QFileInfo(path).fileName());
    QFile source(path);
    QString error;
    // QFile::copy does not overwrite, so a name that is taken after all ends as an error and
    // leaves the existing picture alone.
    if (!source.copy(destination))
        error = source.errorString();
    else
        Inbox::announceOwnWrite(destination);
    if (error.isEmpty() && !AppPaths::makePrivateFile(destination))
        error = QStringLiteral("cannot set the permissions of ") + destination;
    if (!error.isEmpty()) {
        qCWarning(lineLog, "Could not keep a copy of a picture file: %s", qUtf8Printable(error));
        return std::nullopt;
    }
    return Payload::image(QUrl::fromLocalFile(destination));
}

} // namespace quillane
