/*
 * Makes a numbered set of short text lines and draws them as small pictures. The index settles a
 * line: it seeds a Draws whose numbers pick words, phone numbers, dates, paths and the like, its
 * place in the style list settles font and colours, and a second generator settles which half it
 * falls in. The token functions share one Draws by reference, so an added, dropped or moved draw
 * changes what follows in that line but leaves other lines' sequences alone. Pictures are painted
 * by Qt, or by CoreFontPrinter for the X server's core fonts.
 */
#include "support/SmallLineSet.h"

#include "support/CoreFontPrinter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <cstdint>

namespace quillane::test {

namespace {

// SplitMix64: the same numbers from the same seed on every machine and library.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state(seed) {}
    // The state only walks on by an odd step, wrapping at 64 bits, so it passes through every
    // value before it repeats; the shifts and multiplications scramble a copy of it.
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // From 0 to count - 1; the count must be above zero, as it is the divisor.
    int below(int count) { return int(next() % std::uint64_t(count)); }
    bool chance(int percent) { return below(100) < percent; }
    // Built digit by digit rather than from one number, so leading zeros stay and the length is
    // exact.
    QString digits(int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + below(10));
        return text;
    }
    // Both ends are included: number(1, 254) is 1 + below(254), which gives 1 to 254.
    QString number(int least, int most) { return QString::number(least + below(most - least + 1)); }
    QString twoDigits(int below_) { return QStringLiteral("%1").arg(below(below_), 2, 10, QChar(u'0')); }
    // The list must not be empty. The reference points into it, so when the list is a temporary
    // the element has to be copied or used within the same expression.
    template <typename T> const T& pick(const QList<T>& from) { return from[below(int(from.size()))]; }

private:
    std::uint64_t state;
};

// A pick is a remainder by the list's size, so adding, removing or moving entries here or in the
// lists below changes the texts of existing indices. These lists are built at program start, so
// another file's static initialiser must not count on them.
const QStringList words{
    "the", "and", "for", "with", "meeting", "invoice", "due", "call", "back", "room", "floor",
    "ticket", "order", "paid", "total", "balance", "account", "transfer", "deploy", "build",
    "failed", "passed", "error", "warning", "server", "client", "backup", "restore", "release",
    "branch", "commit", "merge", "review", "draft", "final", "notes", "agenda", "minutes",
    "lunch", "dinner", "flight", "gate", "seat", "platform", "train", "parcel", "delivery",
    "address", "street", "road", "lane", "office", "desk", "phone", "mobile", "email", "reply",
    "forward", "urgent", "today", "tomorrow", "Monday", "Tuesday", "Friday", "March", "June",
    "October", "Mara", "Kim", "Jonas", "Priya", "Olivia", "Tomasz", "Lena", "Ahmed", "Sofia",
    "will", "should", "could", "not", "before", "after", "until", "from", "into", "over",
    "quick", "brown", "fox", "jumps", "lazy", "dog", "illicit", "million", "little", "still",
    "mill", "fill", "Illinois", "lily", "rummage", "modern", "burn", "corn", "clip", "rn",
    "version", "config", "install", "update", "upgrade", "status", "running", "stopped",
    "queue", "jobs", "size", "free", "used", "disk", "memory", "cpu", "load", "uptime",
    "weight", "height", "width", "price", "cost", "rate", "fee", "tax", "refund", "quote",
    "Wi-Fi", "e-mail", "log-in", "set-up", "re-run", "OK", "PDF", "USB", "HTTP", "API", "ID"};

const QStringList domains{"example.org", "example.com", "mail.example.net", "corp.example",
                          "lists.example.org"};
const QStringList hosts{"build-02", "web1", "db-main", "pi", "laptop", "nas", "ci-runner-7"};
const QStringList users{"deploy", "kim", "root", "mara", "admin", "j.smith", "ops"};
const QStringList folders{"usr", "local", "bin", "etc", "var", "log", "home", "notes", "src",
                          "build", "docs", "tmp", "data", "backup", "2024", "v1.2", "old"};
const QStringList extensions{"txt", "log", "conf", "md", "cpp", "py", "json", "tar.gz", "png"};
const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                         "Nov", "Dec"};

// Works on a copy, so the capital does not reach the shared list. Words that already start with
// one stay as they are.
QString word(Draws& draws) {
    QString text = draws.pick(words);
    if (draws.chance(15))
        text[0] = text[0].toUpper();
    return text;
}

QString phone(Draws& draws) {
    switch (draws.below(4)) {
    case 0: return "+44 20 " + draws.digits(4) + " " + draws.digits(4);
    case 1: return "(" + draws.digits(3) + ") " + draws.digits(3) + "-" + draws.digits(4);
    case 2: return "0" + draws.digits(3) + " " + draws.digits(3) + " " + draws.digits(3);
    default: return "+1-" + draws.digits(3) + "-" + draws.digits(3) + "-" + draws.digits(4);
    }
}

// The cents are drawn before the form is chosen, so the percentage form uses up that draw too
// without showing it.
QString amount(Draws& draws) {
    const QString cents = draws.twoDigits(100);
    switch (draws.below(4)) {
    case 0: return "$" + draws.number(1, 999) + "." + cents;
    case 1: return draws.number(1, 99) + "," + draws.digits(3) + "." + cents;
    case 2: return draws.number(0, 100) + "%";
    default: return "EUR " + draws.number(1, 9999) + "." + cents;
    }
}

QString account(Draws& draws) {
    switch (draws.below(3)) {
    case 0: return "00" + draws.digits(2) + " " + draws.digits(4) + " " + draws.digits(4);
    // One to three zeros, then three to five digits: below(3) = 2 in both places gives a text such
    // as "#00012345".
    case 1: return "#" + QString(draws.below(3) + 1, u'0') + draws.digits(3 + draws.below(3));
    default: return "ref " + draws.digits(2) + "-" + draws.digits(5);
    }
}

// Days stop at 28, so that each one exists in whichever month is drawn beside it. The last form
// draws a day afresh, without the leading zero, and leaves the first one unused.
QString date(Draws& draws) {
    const QString day = QStringLiteral("%1").arg(1 + draws.below(28), 2, 10, QChar(u'0'));
    const QString month = QStringLiteral("%1").arg(1 + draws.below(12), 2, 10, QChar(u'0'));
    const QString year = draws.number(1998, 2031);
    switch (draws.below(3)) {
    case 0: return year + "-" + month + "-" + day;
    case 1: return day + "/" + month + "/" + year;
    default: return QString::number(1 + draws.below(28)) + " " + draws.pick(months) + " " + year;
    }
}

QString time(Draws& draws) {
    QString text = draws.twoDigits(24) + ":" + draws.twoDigits(60);
    if (draws.chance(30))
        text += ":" + draws.twoDigits(60);
    return text;
}

// The last part runs from 1 to 254, leaving out 0 and 255; a quarter of the addresses carry a
// port.
QString ip(Draws& draws) {
    QString text = QString::number(draws.pick(QList<int>{10, 172, 192, 127, 8})) + "." +
                   draws.number(0, 255) + "." + draws.number(0, 255) + "." + draws.number(1, 254);
    if (draws.chance(25))
        text += ":" + draws.number(22, 9090);
    return text;
}

QString email(Draws& draws) {
    QString local = draws.pick(words).toLower();
    if (draws.chance(50))
        local += draws.pick(QStringList{".", "_", ""}) + draws.pick(words).toLower();
    if (draws.chance(30))
        local += draws.number(1, 99);
    return local + "@" + draws.pick(domains);
}

QString userAtHost(Draws& draws) {
    QString text = draws.pick(users) + "@" + (draws.chance(40) ? ip(draws) : draws.pick(hosts));
    if (draws.chance(40))
        text += ":~";
    return text;
}

// One to three folders, each closed by a slash, so a path that gets no file name (30 in 100) ends
// in a slash.
QString path(Draws& draws) {
    QString text = draws.pick(QStringList{"/", "~/", "./", "../"});
    const int depth = 1 + draws.below(3);
    for (int i = 0; i < depth; ++i)
        text += draws.pick(folders) + "/";
    if (draws.chance(70))
        text += draws.pick(words).toLower() + "." + draws.pick(extensions);
    return text;
}

QString url(Draws& draws) {
    QString text = draws.pick(QStringList{"https://", "http://", "www."}) + draws.pick(domains) +
                   "/" + draws.pick(words).toLower();
    if (draws.chance(50))
        text += "?id=" + draws.number(1, 99999);
    return text;
}

// A word with the punctuation prose and shells put about it.
QString punctuated(Draws& draws) {
    // Drawn ahead of the switch, so it is spent even in the default case, where a sign stands
    // alone without the word.
    const QString inner = word(draws);
    switch (draws.below(12)) {
    case 0: return inner + ",";
    case 1: return inner + ".";
    case 2: return inner + ";";
    case 3: return inner + ":";
    case 4: return inner + "!";
    case 5: return inner + "?";
    case 6: return "(" + inner + ")";
    case 7: return "\"" + inner + "\"";
    case 8: return "'" + inner + "'";
    case 9: return "[" + inner + "]";
    case 10: return inner + " -";
    default: return draws.pick(QStringList{"&", "=", "+", "*", "#", "|", "->", "<", ">"});
    }
}

// The case labels are the weights, out of 20: phone numbers, amounts, accounts and punctuated
// words have two each, the other special kinds one, and plain words the five left over (15 to 19).
QString token(Draws& draws) {
    switch (draws.below(20)) {
    case 0: case 1: return phone(draws);
    case 2: case 3: return amount(draws);
    case 4: case 5: return account(draws);
    case 6: return date(draws);
    case 7: return time(draws);
    case 8: return ip(draws);
    case 9: return email(draws);
    case 10: return userAtHost(draws);
    case 11: return path(draws);
    case 12: return url(draws);
    case 13: case 14: return punctuated(draws);
    default: return word(draws);
    }
}

// Neighbouring indices get neighbouring seeds, and the scrambling in Draws::next() pulls their
// numbers apart. Another constant here would change both the texts and the split into halves.
std::uint64_t seedOf(int index) {
    return 0x51a11e5ULL * 1000003ULL + std::uint64_t(index);
}

} // namespace

QString SmallLineStyle::name() const {
    if (coreFont)
        return QStringLiteral("misc-fixed %1").arg(family);
    return QStringLiteral("%1 %2 %3").arg(family).arg(pixelSize).arg(smoothed ? "smooth" : "1-bit");
}

// Six families in six sizes, each 1-bit and smoothed, make 72 styles; the ten core fonts bring
// them to 82. The order and the number matter, because line() finds a style by remainder: a change
// here gives existing indices other fonts and colours.
const QList<SmallLineStyle>& SmallLineSet::styles() {
    static const QList<SmallLineStyle> all = [] {
        QList<SmallLineStyle> list;
        for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Sans",
                                   "Liberation Mono", "Noto Sans", "Noto Sans Mono"})
            for (int size = 8; size <= 13; ++size)
                for (const bool smoothed : {false, true})
                    list.append({QString::fromLatin1(family), size, smoothed, false});
        for (const auto& [font, height] : QList<std::pair<const char*, int>>{
                 {"5x8", 8}, {"6x9", 9}, {"6x10", 10}, {"6x12", 12}, {"6x13", 13}, {"6x13bold", 13},
                 {"7x13", 13}, {"7x13bold", 13}, {"8x13", 13}, {"8x13bold", 13}})
            list.append({QString::fromLatin1(font), height, false, true});
        return list;
    }();
    return all;
}

QString SmallLineSet::textOf(int index) {
    Draws draws(seedOf(index));
    QStringList tokens;
    // Two to five tokens; a token may itself hold spaces, so the line can have more words than
    // that.
    const int count = 2 + draws.below(4);
    for (int i = 0; i < count; ++i)
        tokens.append(token(draws));
    return tokens.join(u' ');
}

// The index must not be negative, since it picks from the list by remainder. Index 100 has style
// 100 % 82 = 18, DejaVu Sans Mono at 11 pixels in 1-bit, and 100 / 82 = 1 is odd, so it is light
// on dark. Any 164 indices in a row show each style in both colourings.
SmallLine SmallLineSet::line(int index) {
    const QList<SmallLineStyle>& all = styles();
    SmallLine line;
    line.index = index;
    line.text = textOf(index);
    line.style = all[index % all.size()];
    line.lightOnDark = (index / all.size()) % 2 == 1;
    // A generator of its own, seeded with the inverted bits, so the split takes no draw from the
    // text's sequence.
    line.heldOut = (Draws(~seedOf(index)).next() & 1) == 1;
    return line;
}

// The count is how many indices are looked at, not how many lines come back. The two halves of one
// count share no line and together hold them all, and a larger count only appends.
QList<SmallLine> SmallLineSet::half(int count, bool heldOut) {
    QList<SmallLine> lines;
    for (int index = 0; index < count; ++index)
        if (SmallLine candidate = line(index); candidate.heldOut == heldOut)
            lines.append(std::move(candidate));
    return lines;
}

QImage SmallLineSet::picture(const SmallLine& line) {
    const QColor ink = line.lightOnDark ? QColor(0xd8, 0xd8, 0xd8) : QColor(0x10, 0x10, 0x10);
    const QColor background = line.lightOnDark ? QColor(0x1c, 0x1c, 0x1c) : QColor(Qt::white);
    constexpr int margin = 5;
    // A null picture from the printer is passed on as it is, so callers have to expect one for
    // these styles.
    if (line.style.coreFont)
        return CoreFontPrinter::printed(line.text, line.style.family, ink, background, margin);
    // Qt puts another font in place of a family the machine lacks, so the picture can then differ
    // from what the style's name says.
    QFont font(line.style.family);
    font.setPixelSize(line.style.pixelSize);
    font.setStyleStrategy(line.style.smoothed ? QFont::PreferAntialias : QFont::NoAntialias);
    const QFontMetrics metrics(font);
    QImage picture(metrics.horizontalAdvance(line.text) + 2 * margin, metrics.height() + 2 * margin,
                   QImage::Format_RGB32);
    picture.fill(background);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(ink);
    // The y given to drawText is the baseline, so the ascent is added to keep the tops of the
    // letters below the margin.
    painter.drawText(margin, margin + metrics.ascent(), line.text);
    return picture;
}

} // namespace quillane::test
