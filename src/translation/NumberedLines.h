#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace quillane {

// The numbered-line form of a batch request: each line sent as its number, a tab and the line,
// and the model's reply paired back into one slot per line.
class NumberedLines {
public:
    struct Pairing {
        // One per input line; empty where the reply had nothing for it.
        QStringList answers;
        // The slot the reply's last words went into, if any.
        std::optional<qsizetype> last;
    };

    static QString userMessage(const QStringList& lines);
    static QString systemPrompt(const QString& targetName);

    // One reply line read as its number (0 … 999) and text; none when it does not start
    // with a number, has nothing after it, or the number runs on into a decimal or a time
    // ("1.5 kg", "10:30").
    static std::optional<std::pair<int, QString>> numbered(const QString& line);
    static Pairing paired(const QString& reply, qsizetype count);

    // Spaces (Unicode space separators) and tabs off both ends; line breaks stay.
    static QString trimBlanks(const QString& text);
};

} // namespace quillane
