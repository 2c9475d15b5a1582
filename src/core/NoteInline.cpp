/*
 * Bold markup is found with a single shared regular expression, and its asterisks can be taken out
 * again. Rendering builds on the search: it takes the spans' delimiter ranges, sorts them by
 * position and copies what lies between them. All offsets are UTF-16 positions in the text as
 * passed in.
 */
#include "core/NoteInline.h"

#include <algorithm>

namespace quillane {

bool NoteInline::Span::operator==(const Span& other) const {
    return inner == other.inner && delimiters[0] == other.delimiters[0]
           && delimiters[1] == other.delimiters[1];
}

const QRegularExpression& NoteInline::boldExpression() {
    static const QRegularExpression expression = [] {
        // The lazy `.+?` ends a run at the nearest closing pair and needs at least one character,
        // so "****" is no bold run. The dot does not match a line break.
        QRegularExpression built(QStringLiteral("\\*\\*(.+?)\\*\\*"));
        if (!built.isValid())
            qFatal("NoteInline: the bold expression does not compile");
        return built;
    }();
    return expression;
}

QList<NoteInline::Span> NoteInline::spans(const QString& text) {
    QList<Span> found;
    if (!text.contains(QLatin1String("**")))
        return found;
    auto matches = boldExpression().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype start = match.capturedStart(0);
        const qsizetype end = match.capturedEnd(0);
        Span span;
        span.inner = {match.capturedStart(1), match.capturedLength(1)};
        span.delimiters[0] = {start, 2};
        span.delimiters[1] = {end - 2, 2};
        found.append(span);
    }
    return found;
}

QString NoteInline::rendered(const QString& text) {
    const QList<Span> found = spans(text);
    if (found.isEmpty())
        return text;
    QList<Range> delimiters;
    for (const Span& span : found)
        delimiters << span.delimiters[0] << span.delimiters[1];
    std::stable_sort(delimiters.begin(), delimiters.end(),
                     [](const Range& a, const Range& b) { return a.location < b.location; });
    QString result;
    result.reserve(text.size());
    qsizetype cursor = 0;
    // For "a **b** c" the ranges are {2, 2} and {5, 2}: "a " is copied, the cursor jumps to 4, "b"
    // follows, the cursor jumps to 7 and the tail " c" completes "a b c".
    for (const Range& range : delimiters) {
        if (range.location < cursor)
            continue;
        result += QStringView(text).mid(cursor, range.location - cursor);
        cursor = range.end();
    }
    result += QStringView(text).mid(cursor);
    return result;
}

} // namespace quillane
