#pragma once

#include <QString>
#include <QStringList>

namespace quillane {

// User-perceived characters (extended grapheme clusters). Character limits, prefixes and
// suffixes in the program count these, never bytes or UTF-16 units.
class Graphemes {
public:
    static qsizetype count(const QString& text);
    // The text split into its characters, in order.
    static QStringList split(const QString& text);
    // The first / last n characters (the whole text when it has fewer).
    static QString left(const QString& text, qsizetype n);
    static QString right(const QString& text, qsizetype n);
};

} // namespace quillane
