#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace quillane {

// Bold runs inside a note's lines: text between two pairs of asterisks.
class NoteInline {
public:
    // A UTF-16 range into the searched string.
    struct Range {
        qsizetype location = 0;
        qsizetype length = 0;
        qsizetype end() const { return location + length; }
        bool operator==(const Range&) const = default;
    };

    struct Span {
        Range inner;         // the bold text
        Range delimiters[2]; // the opening "**", then the closing one
        bool operator==(const Span& other) const;
    };

    static const QRegularExpression& boldExpression();
    static QList<Span> spans(const QString& text);
    // The text without the asterisks of its bold runs.
    static QString rendered(const QString& text);
};

} // namespace quillane
