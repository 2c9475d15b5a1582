#pragma once

#include "core/Payload.h"
#include "platform/ClipboardContents.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// The files a copy names: the URI list ("text/uri-list") and the file manager's list
// ("x-special/gnome-copied-files"), and how they become a card.
class ClipboardFiles {
public:
    static inline const QString uriListType = QStringLiteral("text/uri-list");
    static inline const QString copiedFilesType = QStringLiteral("x-special/gnome-copied-files");

    // The pictures folder as a path with "/" appended.
    static QString ownFolder();

    // The paths a change named: the URI list's first, then the file manager's, in order,
    // repeats kept.
    static QStringList candidates(const ClipboardContents& contents);
    static QStringList candidates(const QByteArray& uriList, const QByteArray& copiedFiles);

    // A path from a "file:" URL or a plain path (a leading "~" is the home folder); none for
    // an empty text.
    static std::optional<QString> fileURL(const QString& text);

    // Every named file that exists lies in the pictures folder (and at least one exists).
    static bool isOwnPictureCopy(const QStringList& candidates);

    // The existing files outside the pictures folder, repeats dropped; a single picture file
    // within the size limit becomes a picture card of a copy in the pictures folder instead.
    static std::optional<Payload> filePayload(const QStringList& candidates);

    // Copies a picture file into the pictures folder (0600); none when that fails.
    static std::optional<Payload> ownCopy(const QString& path);

private:
    static QStringList uriLines(const QByteArray& data);
    static QStringList existingOutsideOwnFolder(const QStringList& candidates);
    static bool hangsAsPicture(const QString& path);
    static QString copyName(const QString& fileName);
};

} // namespace quillane
