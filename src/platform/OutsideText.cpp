/*
 * Sorts UTF-16 units into kinds and rewrites text by them: shown() swaps units for a mark,
 * logged() spells them out as escapes, and isolated() wraps the text without looking inside.
 * inserted() chains shown() and isolated(). Surrogate halves count as plain, so characters outside
 * the basic plane pass through whole.
 */
#include "platform/OutsideText.h"

#include <algorithm>

namespace quillane {

namespace {

bool isDirection(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool isShownAsMark(char16_t c, OutsideText::Breaks breaks) {
    switch (OutsideText::kind(c)) {
    case OutsideText::Kind::control:
    case OutsideText::Kind::direction:
        return true;
    case OutsideText::Kind::lineBreak:
        return breaks == OutsideText::Breaks::mark;
    case OutsideText::Kind::plain:
    case OutsideText::Kind::tab:
    case OutsideText::Kind::separator:
        break;
    }
    return false;
}

// Keeps the low four bits, so callers may pass a shifted value without masking it.
char hexDigit(int value) {
    return "0123456789ABCDEF"[value & 0xF];
}

} // namespace

OutsideText::Kind OutsideText::kind(char16_t c) {
    // Most text is printable ASCII or far above the ranges below: two comparisons settle it.
    if (c >= 0x20 && c < 0x7F)
        return Kind::plain;
    if (c < 0x20) {
        if (c == u'\t')
            return Kind::tab;
        if (c == u'\n' || c == u'\r')
            return Kind::lineBreak;
        return Kind::control;
    }
    // Only 0x7F to 0x9F can match here, as everything lower has already returned.
    if (c <= 0x9F)
        return Kind::control;
    if (c == 0x2028 || c == 0x2029)
        return Kind::separator;
    return isDirection(c) ? Kind::direction : Kind::plain;
}

QString OutsideText::shown(const QString& text, Breaks breaks) {
    const auto needsMark = [breaks](QChar c) { return isShownAsMark(c.unicode(), breaks); };
    const auto first = std::find_if(text.cbegin(), text.cend(), needsMark);
    if (first == text.cend())
        return text;
    QString shown = text;
    // Starts at the first unit found above. One unit replaces one unit, so the length holds; with
    // Breaks::mark, a "\r\n" becomes two marks.
    for (qsizetype i = first - text.cbegin(); i < shown.size(); ++i) {
        if (needsMark(shown[i]))
            shown[i] = QChar(mark);
    }
    return shown;
}

QString OutsideText::logged(const QString& text) {
    const auto escaped = [](QChar c) { return kind(c.unicode()) != Kind::plain; };
    if (std::none_of(text.cbegin(), text.cend(), escaped))
        return text;
    QString logged;
    logged.reserve(text.size() + 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!escaped(c)) {
            logged.append(c);
        } else if (u == u'\n') {
            logged.append(QLatin1String("\\n"));
        } else if (u == u'\r') {
            logged.append(QLatin1String("\\r"));
        } else if (u == u'\t') {
            logged.append(QLatin1String("\\t"));
        } else {
            // Highest digit first: 0x202E gives 2, 0, 2, E. The array has no terminating null, so
            // its length is passed along.
            const char escape[] = {'\\', 'u', hexDigit(u >> 12), hexDigit(u >> 8), hexDigit(u >> 4), hexDigit(u)};
            logged.append(QLatin1String(escape, sizeof escape));
        }
    }
    return logged;
}

QString OutsideText::isolated(const QString& text) {
    return QChar(0x2068) + text + QChar(0x2069);
}

QString OutsideText::inserted(const QString& name) {
    // Marking has to come first: the isolates are direction controls themselves, and shown() would
    // replace them.
    return isolated(shown(name, Breaks::mark));
}

} // namespace quillane
