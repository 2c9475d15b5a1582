/*
 * Counts and cuts text at the grapheme boundaries Qt finds. The cutting functions share a list of
 * boundary offsets that holds one entry more than there are characters, while counting walks the
 * boundaries without storing them.
 */
#include "platform/Graphemes.h"

#include <QTextBoundaryFinder>

namespace quillane {

namespace {

// Offsets (in UTF-16 units) of every character boundary, 0 and size() included.
QList<qsizetype> boundaries(const QString& text) {
    // The finder starts at 0 and moves before it reports, so 0 is put in by hand: "e" with a
    // combining accent, then "x", gives 0, 2, 3.
    QList<qsizetype> result{0};
    if (text.isEmpty())
        return result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        result.append(finder.position());
    return result;
}

} // namespace

qsizetype Graphemes::count(const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

QStringList Graphemes::split(const QString& text) {
    const QList<qsizetype> cuts = boundaries(text);
    QStringList result;
    // Empty text has the single offset 0, so nothing is reserved and the loop does not run.
    result.reserve(cuts.size() - 1);
    for (qsizetype i = 1; i < cuts.size(); ++i)
        result.append(text.mid(cuts[i - 1], cuts[i] - cuts[i - 1]));
    return result;
}

QString Graphemes::left(const QString& text, qsizetype n) {
    const QList<qsizetype> cuts = boundaries(text);
    if (n <= 0)
        return {};
    if (n >= cuts.size() - 1)
        return text;
    return text.left(cuts[n]);
}

QString Graphemes::right(const QString& text, qsizetype n) {
    const QList<qsizetype> cuts = boundaries(text);
    const qsizetype total = cuts.size() - 1;
    if (n <= 0)
        return {};
    if (n >= total)
        return text;
    // With offsets 0, 2, 3 and n = 1, total is 2 and the text is cut at cuts[1] = 2.
    return text.mid(cuts[total - n]);
}

} // namespace quillane
