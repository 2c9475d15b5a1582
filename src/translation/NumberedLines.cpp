/*
 * Writes a batch as numbered rows and reads the model's reply back into slots, tolerating replies
 * that stray from the requested form. Each reply row is tried as a numbered line first; a row that
 * does not qualify continues the slot before it. Only when no row carries a usable number is the
 * reply paired by order instead. Numbers in the text count from 1, slots from 0.
 */
#include "translation/NumberedLines.h"

namespace quillane {

namespace {

// A tab is a control character, not a space separator, so it needs its own test. No-break and
// ideographic spaces are covered by the category.
bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

const QString separators = QStringLiteral(".):：、-");

// A number followed straight by a decimal point or a time's colon and a digit is part of the
// text, not a line number.
bool runsOn(const QString& line, qsizetype at) {
    if (at + 1 >= line.size() || !isDigit(line[at + 1]))
        return false;
    const QChar c = line[at];
    return c == u'.' || c == u':' || c == u'：' || c == u',';
}

} // namespace

QString NumberedLines::trimBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// A line must not contain a line break itself: its remainder would become a row without a number.
QString NumberedLines::userMessage(const QStringList& lines) {
    QStringList numbered;
    for (qsizetype i = 0; i < lines.size(); ++i)
        numbered.append(QString::number(i + 1) + u'\t' + lines[i]);
    return numbered.join(u'\n');
}

QString NumberedLines::systemPrompt(const QString& targetName) {
    return QStringLiteral("You are a translation engine. Translate each numbered line into ") +
           targetName + QStringLiteral(".\n\n") +
           QStringList{
               QStringLiteral("Rules:"),
               QStringLiteral("1. Reply with one line per input line, in the same order. Start "
                              "each with its number and a tab."),
               QStringLiteral("2. Keep the numbering and the tab. Do not merge, split or reorder "
                              "lines."),
               QStringLiteral("3. Reply with the translations only. No preface, no explanation, "
                              "no quotation marks."),
               QStringLiteral("4. Leave code, URLs, file names, product names and version "
                              "numbers exactly as they are."),
               QStringLiteral("5. Translate everything. Do not summarise, shorten, or add "
                              "anything that is not in the text."),
           }
               .join(u'\n');
}

std::optional<std::pair<int, QString>> NumberedLines::numbered(const QString& line) {
    qsizetype at = 0;
    while (at < line.size() && at < 3 && isDigit(line[at]))
        ++at;
    if (at == 0 || runsOn(line, at))
        return std::nullopt;
    const int number = line.left(at).toInt();
    while (at < line.size() && (line[at] == u' ' || line[at] == u'\t'))
        ++at;
    // A reply may spell the tab as a backslash and a "t"; both characters are dropped. Otherwise
    // at most one separator goes, so further punctuation stays in the text.
    if (line.mid(at, 2) == QStringLiteral("\\t"))
        at += 2;
    else if (at < line.size() && separators.contains(line[at]))
        ++at;
    const QString text = trimBlanks(line.mid(at));
    if (text.isEmpty())
        return std::nullopt;
    return std::pair{number, text};
}

// For three lines, "1. Hallo", "Welt", "3. Ende" gives "Hallo Welt", an empty slot and "Ende",
// with `last` at 2.
NumberedLines::Pairing NumberedLines::paired(const QString& reply, qsizetype count) {
    Pairing pairing{QStringList(count, QString()), std::nullopt};
    bool anyText = false;
    for (const QString& piece : reply.split(u'\n')) {
        const QString trimmed = trimBlanks(piece);
        if (trimmed.isEmpty())
            continue;
        const auto found = numbered(trimmed);
        // A number outside the batch is taken as text: in a batch of five, a row starting with 12
        // is appended whole to the current slot.
        if (found && found->first >= 1 && found->first <= count) {
            pairing.last = found->first - 1;
            // If a number comes twice, the later row replaces the earlier text.
            pairing.answers[*pairing.last] = found->second;
            anyText = true;
        } else if (pairing.last) {
            // Rows before the first numbered one, such as a preface, have no slot to join and are
            // dropped.
            pairing.answers[*pairing.last] += u' ' + trimmed;
        }
    }
    if (anyText)
        return pairing;
    // No numbered line at all: a model that dropped the numbers but kept the order.
    const QStringList pieces = reply.split(u'\n', Qt::SkipEmptyParts);
    pairing.last.reset();
    // Pieces beyond `count` are dropped, and with too few pieces the slots at the end stay empty.
    // A piece of blanks alone still uses up its slot.
    for (qsizetype i = 0; i < pieces.size() && i < count; ++i) {
        pairing.answers[i] = trimBlanks(pieces[i]);
        pairing.last = i;
    }
    return pairing;
}

} // namespace quillane
