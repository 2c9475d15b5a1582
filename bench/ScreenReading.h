#pragma once

// How close a reading of a screen comes to the screen's own text: the likeness of the whole
// text, and the share of its lines that come back whole and in their order. Both texts are
// compared line by line with their blanks folded (a column's run of blanks reads as one).
#include <QString>
#include <QStringList>

namespace quillane::bench {

struct ReadingScore {
    double similarity = 0;     // 1 − edit distance / the longer text's length
    double linesInPlace = 0;   // the longest run in order of the expected lines found whole
};

QStringList foldedLines(const QString& text);
ReadingScore score(const QString& expected, const QString& read);

} // namespace quillane::bench
