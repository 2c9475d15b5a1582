/*
 * The mark at the start of a line is recognised as a tick box, a bullet or a number, and the marks
 * that follow from it are derived. Matching goes by user-perceived characters, so a mark counts
 * only where a new character starts right after it. Turning a tick box over runs the matcher on
 * the line first; continuing a list works on an already parsed item and never matches again.
 */
#include "core/NoteMark.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <limits>

namespace quillane {

namespace {

// Han numerals have a numeric value in Unicode's Han database, yet their general category
// is "letter", which is all QChar looks at. Sorted for binary search.
constexpr std::array<char32_t, 44> hanNumerals{
    0x4E00, 0x4E03, 0x4E07, 0x4E09, 0x4E24, 0x4E5D, 0x4E8C, 0x4E94, 0x4EAC, 0x4EBF, 0x4EDF,
    0x4F0D, 0x4F70, 0x5104, 0x5146, 0x5169, 0x516B, 0x516D, 0x5341, 0x5343, 0x5344, 0x5345,
    0x534C, 0x53C1, 0x53C3, 0x56DB, 0x5793, 0x58F9, 0x5EFF, 0x5F0C, 0x5F0D, 0x5F0E, 0x5F10,
    0x62FE, 0x634C, 0x67D2, 0x7396, 0x767E, 0x8086, 0x842C, 0x8CB3, 0x8D30, 0x9646, 0x96F6,
};

bool isNumberScalar(char32_t scalar) {
    return QChar::isNumber(scalar)
           || std::binary_search(hanNumerals.begin(), hanNumerals.end(), scalar);
}

// Joins a surrogate pair into one scalar; an unpaired surrogate comes back as its own code unit.
// `position` must lie inside the text.
char32_t scalarAt(const QString& text, qsizetype position) {
    const QChar high = text.at(position);
    if (high.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(high, text.at(position + 1));
    return high.unicode();
}

// Whether `position` falls between two user-perceived characters. After the ASCII marks a
// character below U+0300 always starts a new character, which spares the full search.
bool isCharacterBoundary(const QString& text, qsizetype position) {
    // Both edges of the text count as boundaries, so a line that holds nothing but its mark still
    // matches.
    if (position <= 0 || position >= text.size())
        return true;
    // The carriage return is excepted because CR LF forms a single character, which the shortcut
    // would split.
    if (text.at(position).unicode() < 0x300 && text.at(position - 1) != u'\r')
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

// The boundary check turns down a "- " followed by a combining accent: the accent joins the blank,
// so the mark's trailing blank does not stand alone.
bool beginsWith(const QString& line, const QString& prefix) {
    return line.startsWith(prefix) && isCharacterBoundary(line, prefix.size());
}

// End (UTF-16 offset) of the run of number characters at the start of `text`, or -1 when
// the run holds more than `limit` characters.
qsizetype numberRunEnd(const QString& text, int limit) {
    if (text.isEmpty() || !isNumberScalar(scalarAt(text, 0)))
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    int count = 0;
    // Only the first scalar of each character is tested, while the step goes to the next character
    // boundary. A digit with a combining mark therefore counts once towards `limit`, though it
    // takes up several UTF-16 units.
    while (position < text.size() && isNumberScalar(scalarAt(text, position))) {
        if (++count > limit)
            return -1;
        position = finder.toNextBoundary();
    }
    return position;
}

bool isAsciiDigits(QStringView text) {
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

const QStringList NoteMark::tickBoxes{
    QStringLiteral("- [x] "), QStringLiteral("- [X] "), QStringLiteral("- [ ] "),
    QStringLiteral("[x] "),   QStringLiteral("[X] "),   QStringLiteral("[ ] "),
    QStringLiteral("[] "),
};

const QStringList NoteMark::bullets{QStringLiteral("- "), QStringLiteral("* "), QStringLiteral("+ ")};

std::optional<NoteMark::Match> NoteMark::match(const QString& line) {
    if (line.isEmpty())
        return std::nullopt;
    // Tick boxes have to be tried before bullets: "- [ ] milk" also begins with "- " and would
    // otherwise become a bullet with the text "[ ] milk".
    if (auto tickBox = matchTickBox(line))
        return tickBox;
    if (auto bullet = matchBullet(line))
        return bullet;
    return matchNumber(line);
}

std::optional<NoteMark::Match> NoteMark::matchTickBox(const QString& line) {
    for (const QString& box : tickBoxes) {
        if (beginsWith(line, box)) {
            const bool done = box.contains(u'x') || box.contains(u'X');
            return Match{NoteItem::Kind::todo, done, box};
        }
    }
    return std::nullopt;
}

std::optional<NoteMark::Match> NoteMark::matchBullet(const QString& line) {
    for (const QString& bullet : bullets) {
        if (beginsWith(line, bullet))
            return Match{NoteItem::Kind::bullet, false, bullet};
    }
    return std::nullopt;
}

// Takes one or two number characters, then a dot or a closing bracket, then a blank. "12. milk"
// has its run end at 2 and gives the mark "12. "; "123. milk" exceeds the limit, gets -1 and stays
// plain text. A bare "1." fails as well, because the separator then is one unit short.
std::optional<NoteMark::Match> NoteMark::matchNumber(const QString& line) {
    const qsizetype runEnd = numberRunEnd(line, 2);
    if (runEnd <= 0)
        return std::nullopt;
    const QStringView separator = QStringView(line).mid(runEnd, 2);
    if (separator != u". " && separator != u") ")
        return std::nullopt;
    if (!isCharacterBoundary(line, runEnd + 2))
        return std::nullopt;
    return Match{NoteItem::Kind::numbered, false, line.left(runEnd + 2)};
}

std::optional<QString> NoteMark::flipped(const QString& line) {
    const std::optional<Match> found = match(line);
    if (!found || found->kind != NoteItem::Kind::todo)
        return std::nullopt;
    // The replacements run on the mark alone, so a "[x]" further along in the line's text stays
    // untouched. "[] " is ticked to "[x] " and unticked to "[ ] ", so a full turn does not restore
    // the short form.
    QString mark = found->mark;
    if (found->done) {
        mark.replace(QLatin1String("[x]"), QLatin1String("[ ]"));
        mark.replace(QLatin1String("[X]"), QLatin1String("[ ]"));
    } else {
        mark.replace(QLatin1String("[ ]"), QLatin1String("[x]"));
        mark.replace(QLatin1String("[]"), QLatin1String("[x]"));
    }
    return mark + line.mid(found->mark.size());
}

QString NoteMark::continued(const NoteItem& item) {
    switch (item.kind) {
    case NoteItem::Kind::text:
        return QString();
    case NoteItem::Kind::bullet:
        return item.mark;
    case NoteItem::Kind::numbered:
        return nextNumberMark(item.mark);
    // The next line starts with an open box whatever the state of this one, and in the spaced
    // form: both "[x] " and "[] " lead to "[ ] ".
    case NoteItem::Kind::todo: {
        QString mark = item.mark;
        mark.replace(QLatin1String("[x]"), QLatin1String("[ ]"));
        mark.replace(QLatin1String("[X]"), QLatin1String("[ ]"));
        mark.replace(QLatin1String("[]"), QLatin1String("[ ]"));
        return mark;
    }
    }
    return QString();
}

// Counts up and keeps whatever follows the number: "9) " gives "10) ", and "01. " gives "2. "
// because leading zeros are lost in the conversion. The limit is the mark's own length, which a
// count of characters cannot exceed, so the run end is never -1 here.
QString NoteMark::nextNumberMark(const QString& mark) {
    const qsizetype runEnd = numberRunEnd(mark, int(mark.size()));
    const QStringView run = QStringView(mark).left(runEnd);
    bool ok = false;
    qlonglong number = isAsciiDigits(run) ? run.toLongLong(&ok) : 0;
    // Numbers that are not plain ASCII digits, or do not fit, are treated as 1 and continue with
    // 2. The maximum is caught too, since adding 1 to it would overflow.
    if (!ok || number == std::numeric_limits<qlonglong>::max())
        number = 1;
    return QString::number(number + 1) + mark.mid(runEnd);
}

} // namespace quillane
