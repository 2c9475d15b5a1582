#pragma once

// How well a short line was read against its exact text: its characters right (one less the
// edit distance over the text's length), and its number groups, each maximal run of digits of
// the text, read exactly in place, read as another number (a silent wrong guess), or missing.
#include <QString>
#include <algorithm>
#include <vector>

namespace quillane::test {

struct SmallLineTally {
    qsizetype lines = 0;
    qsizetype characters = 0;
    qsizetype errors = 0; // edits, at most the line's length each
    qsizetype groups = 0;
    qsizetype exact = 0;
    qsizetype wrong = 0;
    qsizetype missing = 0;

    double charactersRight() const { return characters ? 1.0 - double(errors) / double(characters) : 1.0; }
    double groupsExact() const { return groups ? double(exact) / double(groups) : 1.0; }
    double groupsWrong() const { return groups ? double(wrong) / double(groups) : 0.0; }
    double groupsMissing() const { return groups ? double(missing) / double(groups) : 0.0; }

    SmallLineTally& operator+=(const SmallLineTally& other) {
        lines += other.lines;
        characters += other.characters;
        errors += other.errors;
        groups += other.groups;
        exact += other.exact;
        wrong += other.wrong;
        missing += other.missing;
        return *this;
    }
};

namespace small_line_detail {

inline bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// For each character of `text`, the character of `read` it is aligned with (the same or one
// put in its place), or −1 where it was dropped; an alignment of the least edits.
inline std::vector<qsizetype> alignment(const QString& text, const QString& read, qsizetype& edits) {
    const qsizetype n = text.size(), m = read.size();
    std::vector<std::vector<int>> cost(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        cost[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        cost[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j)
            cost[size_t(i)][size_t(j)] =
                std::min({cost[size_t(i - 1)][size_t(j)] + 1, cost[size_t(i)][size_t(j - 1)] + 1,
                          cost[size_t(i - 1)][size_t(j - 1)] + (text[i - 1] == read[j - 1] ? 0 : 1)});
    edits = cost[size_t(n)][size_t(m)];
    std::vector<qsizetype> at(size_t(n), -1);
    qsizetype i = n, j = m;
    while (i > 0 && j > 0) {
        const int here = cost[size_t(i)][size_t(j)];
        if (here == cost[size_t(i - 1)][size_t(j - 1)] + (text[i - 1] == read[j - 1] ? 0 : 1)) {
            at[size_t(i - 1)] = j - 1;
            --i;
            --j;
        } else if (here == cost[size_t(i - 1)][size_t(j)] + 1) {
            --i;
        } else {
            --j;
        }
    }
    return at;
}

} // namespace small_line_detail

// Both texts with their blanks folded to single spaces.
inline SmallLineTally tallyOf(const QString& textGiven, const QString& readGiven) {
    using namespace small_line_detail;
    const QString text = textGiven.simplified(), read = readGiven.simplified();
    SmallLineTally tally;
    tally.lines = 1;
    tally.characters = text.size();
    qsizetype edits = 0;
    const std::vector<qsizetype> at = alignment(text, read, edits);
    tally.errors = std::min(edits, text.size());
    for (qsizetype start = 0; start < text.size();) {
        if (!isDigit(text[start])) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        ++tally.groups;
        // Where the group lies in the reading: from the first of its characters kept to the last.
        qsizetype first = -1, last = -1;
        bool same = true;
        for (qsizetype i = start; i < end; ++i) {
            const qsizetype j = at[size_t(i)];
            same = same && j >= 0 && read[j] == text[i];
            if (j >= 0) {
                first = first < 0 ? j : first;
                last = j;
            }
        }
        const bool apart = first >= 0 && (first == 0 || !isDigit(read[first - 1])) &&
                           (last + 1 == read.size() || !isDigit(read[last + 1]));
        if (same && apart && last - first == end - start - 1) {
            ++tally.exact;
        } else {
            bool digitsThere = false;
            // The reading's digits where the group was, and those it ran into on either side.
            qsizetype from = first, to = last;
            if (first < 0) {
                // Dropped whole: between what its neighbours were read as.
                from = start > 0 && at[size_t(start - 1)] >= 0 ? at[size_t(start - 1)] + 1 : 0;
                to = end < text.size() && at[size_t(end)] >= 0 ? at[size_t(end)] - 1 : -1;
            }
            for (qsizetype j = std::max<qsizetype>(from, 0); j <= to && j < read.size(); ++j)
                digitsThere = digitsThere || isDigit(read[j]);
            ++(digitsThere ? tally.wrong : tally.missing);
        }
        start = end;
    }
    return tally;
}

} // namespace quillane::test
