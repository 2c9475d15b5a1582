#pragma once

// How close a reading of a screen comes to the screen's own text: the likeness of the whole
// text, and the share of its lines that come back whole and in their order. Both texts are
// compared line by line with their blanks folded (a column's run of blanks reads as one).
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace quillane::test {

struct ReadingScore {
    double similarity = 0;   // 1 − edit distance / the longer text's length
    double linesInPlace = 0; // the longest run in order of the expected lines found whole
};

inline QStringList foldedLines(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.replace(blanks, QStringLiteral(" ")).trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

namespace reading_detail {

inline int editDistance(const QString& a, const QString& b) {
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

inline int commonRun(const QStringList& a, const QStringList& b) {
    std::vector<std::vector<int>> table(size_t(a.size()) + 1, std::vector<int>(size_t(b.size()) + 1));
    for (qsizetype i = 1; i <= a.size(); ++i)
        for (qsizetype j = 1; j <= b.size(); ++j)
            table[size_t(i)][size_t(j)] = a[i - 1] == b[j - 1]
                                              ? table[size_t(i - 1)][size_t(j - 1)] + 1
                                              : std::max(table[size_t(i - 1)][size_t(j)], table[size_t(i)][size_t(j - 1)]);
    return table.back().back();
}

} // namespace reading_detail

inline ReadingScore score(const QString& expected, const QString& read) {
    const QStringList want = foldedLines(expected), got = foldedLines(read);
    const QString wantText = want.join(QLatin1Char('\n')), gotText = got.join(QLatin1Char('\n'));
    const double longer = std::max<qsizetype>({wantText.size(), gotText.size(), 1});
    ReadingScore result;
    result.similarity = 1.0 - reading_detail::editDistance(wantText, gotText) / longer;
    result.linesInPlace = want.isEmpty() ? 1.0 : double(reading_detail::commonRun(want, got)) / want.size();
    return result;
}

} // namespace quillane::test
