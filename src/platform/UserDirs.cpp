/*
 * Finds a user folder by scanning the text of user-dirs.dirs line by line. One index walks each
 * line from left to right, and the helpers move it past the key, the equals sign and the opening
 * quote; the first mismatch drops the line. `desktop` reads the file and falls back to a fixed
 * folder name when the scan finds nothing.
 */
#include "platform/UserDirs.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QList>

namespace quillane {

namespace {

// Moves `at` past spaces and tabs.
void skipBlanks(const QByteArray& line, qsizetype& at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
}

// Moves `at` only on a match, so after a mismatch the caller can try something else at the same
// place.
bool take(const QByteArray& line, qsizetype& at, const QByteArray& expected) {
    if (line.mid(at, expected.size()) != expected)
        return false;
    at += expected.size();
    return true;
}

// The quoted value from `at` up to the closing quote or the line's end, backslashes undone.
QByteArray unquoted(const QByteArray& line, qsizetype at) {
    QByteArray value;
    for (; at < line.size() && line[at] != '"'; ++at) {
        // A backslash before a quote is dropped and the quote kept, without ending the value. A
        // backslash that ends the line stays.
        if (line[at] == '\\' && at + 1 < line.size())
            ++at;
        value.append(line[at]);
    }
    return value;
}

std::optional<QString> folderOnLine(const QByteArray& line, const QByteArray& key, const QString& home) {
    qsizetype at = 0;
    skipBlanks(line, at);
    if (!take(line, at, key))
        return std::nullopt;
    skipBlanks(line, at);
    if (!take(line, at, "="))
        return std::nullopt;
    skipBlanks(line, at);
    if (!take(line, at, "\""))
        return std::nullopt;
    // With the home folder /home/me, "$HOME/Desk" gives /home/me/Desk and "/srv/desk" stays as it
    // is, while "Desk" is refused as relative.
    const bool underHome = take(line, at, "$HOME");
    if (!underHome && (at >= line.size() || line[at] != '/'))
        return std::nullopt;
    const QString rest = QFile::decodeName(unquoted(line, at));
    return underHome ? home + rest : rest;
}

} // namespace

std::optional<QString> UserDirs::named(const QByteArray& text, const QByteArray& name,
                                       const QString& home) {
    const QByteArray key = "XDG_" + name + "_DIR";
    std::optional<QString> found;
    // A later line in the wrong form gives none and leaves an earlier find in place.
    for (const QByteArray& line : text.split('\n'))
        if (const std::optional<QString> folder = folderOnLine(line, key, home))
            found = folder;
    return found;
}

QString UserDirs::desktop() {
    const QString home = QDir::homePath();
    QFile file(AppPaths::configHome() + QStringLiteral("/user-dirs.dirs"));
    // A file that cannot be opened counts as empty text, and at most 64 KiB is read.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
    const std::optional<QString> named = UserDirs::named(text, "DESKTOP", home);
    return QDir::cleanPath(named ? *named : home + QStringLiteral("/Desktop"));
}

} // namespace quillane
