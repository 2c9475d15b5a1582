/*
 * Puts a file or a text into a folder without replacing what is there. Both ways in make the
 * folder first, then turn the wanted name into a harmless one, look for a free path and write; the
 * first step that fails ends the work with its reason.
 */
#include "core/DesktopCopy.h"

#include "platform/AtomicFile.h"
#include "platform/Graphemes.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace quillane {

namespace {

QString trimmedOfBlanks(const QString& line) {
    qsizetype start = 0;
    qsizetype end = line.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(line[start]))
        ++start;
    while (end > start && blank(line[end - 1]))
        --end;
    return line.mid(start, end - start);
}

// A name starting with "." is hidden on the Desktop, and ".." names the folder above: its
// leading dots become "-".
QString shownName(QString name) {
    for (qsizetype i = 0; i < name.size() && name[i] == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('-');
    return name;
}

} // namespace

QString DesktopCopy::uniquePath(const QString& folder, const QString& name) {
    const QString first = folder + QLatin1Char('/') + name;
    if (!QFileInfo::exists(first))
        return first;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the very start is part of the name, not an extension: ".profile" becomes ".profile
    // 2", while "archive.tar.gz" becomes "archive.tar 2.gz".
    const bool hasExtension = dot > 0;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    for (int number = 2;; ++number) {
        const QString candidate =
            folder + QLatin1Char('/') + base + QLatin1Char(' ') + QString::number(number) + extension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString DesktopCopy::snippetName(const QString& text) {
    // A line of blanks alone is not empty here, so it is the one taken, and it trims down to
    // "Snippet".
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString name = lines.isEmpty() ? QString() : trimmedOfBlanks(lines.first());
    name.replace(QLatin1Char('/'), QLatin1Char('-'))
        .replace(QLatin1Char(':'), QLatin1Char('-'))
        .replace(QChar(0), QLatin1Char('-'));
    // Runs after the trim, so that dots behind leading blanks are caught too: " ../a:b" ends as
    // "---a-b".
    name = shownName(name);
    // Counts and cuts by grapheme, so an emoji or accented letter is not split. The extension
    // comes on top of the limit.
    if (Graphemes::count(name) > maxNameCharacters)
        name = Graphemes::left(name, maxNameCharacters);
    if (name.isEmpty())
        name = QStringLiteral("Snippet");
    return name + QStringLiteral(".txt");
}

bool DesktopCopy::makeFolder(const QString& folder, QString* error) {
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), failure);
    // A folder that already exists is no failure. The second test catches a path that is something
    // else; with no error code to quote, the message is then that of ENOTDIR.
    if (!failure && QFileInfo(folder).isDir())
        return true;
    if (error)
        *error = folder + QStringLiteral(": ") +
                 QString::fromLocal8Bit(failure ? failure.message() : std::strerror(ENOTDIR));
    return false;
}

bool DesktopCopy::copyFile(const QString& path, const QString& folder, QString* error) {
    if (!makeFolder(folder, error))
        return false;
    QFile source(path);
    // QFile::copy refuses to overwrite, so a file that takes the name after the check makes the
    // copy fail and is kept.
    if (source.copy(uniquePath(folder, shownName(QFileInfo(path).fileName()))))
        return true;
    if (error)
        *error = source.errorString();
    return false;
}

bool DesktopCopy::writeText(const QString& text, const QString& folder, QString* error) {
    if (!makeFolder(folder, error))
        return false;
    return AtomicFile::write(uniquePath(folder, snippetName(text)), text.toUtf8(), 0600, error);
}

} // namespace quillane
