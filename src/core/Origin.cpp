/*
 * Captions for a card's origin are built from an app name, a local time and a character count, and
 * the origin is stored as JSON. Captions are fitted by an estimate, not by font metrics: text is
 * counted in narrow units and multiplied by a fixed width. When space is short, the character
 * count goes first, then the middle of the app name; the time always stays.
 */
#include "core/Origin.h"

#include "core/DecodeError.h"
#include "core/Payload.h"
#include "platform/AppleDate.h"
#include "platform/Graphemes.h"
#include "platform/OutsideText.h"

#include <QJsonObject>
#include <QLocale>

namespace quillane {

namespace {

constexpr double narrowWidth = 4.6;
// Widths are compared after summing whole units, so a little slack absorbs the rounding of 4.6.
constexpr double slack = 1e-9;

bool fitsIn(double width, double available) {
    return width <= available + slack;
}

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

// Width in units of a narrow character: ASCII characters and CR LF pairs are one unit, every
// other character two.
qsizetype widthUnits(const QString& text) {
    // In plain ASCII only CR LF joins two units into one character, so subtracting the pairs is
    // enough and no splitting is needed: "ab\r\n" has size 4 and is 3 units wide.
    if (isAscii(text))
        return text.size() - text.count(QStringLiteral("\r\n"));
    qsizetype units = 0;
    for (const QString& character : Graphemes::split(text)) {
        const bool narrow = (character.size() == 1 && character[0].unicode() <= 0x7f)
                            || character == QStringLiteral("\r\n");
        units += narrow ? 1 : 2;
    }
    return units;
}

// The localised month abbreviation and day ("Dec 16", "16 Dec", "12月16日").
QString monthAndDay(const QDate& date) {
    const QLocale locale;
    switch (locale.language()) {
    case QLocale::Chinese:
    case QLocale::Japanese:
        return locale.toString(date, QStringLiteral("M月d日"));
    case QLocale::Korean:
        return locale.toString(date, QStringLiteral("M월 d일"));
    default:
        break;
    }
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    // The order is taken from the locale's short date format: "M/d/yy" leads to "Dec 16",
    // "dd.MM.yy" to "16 Dec".
    const bool dayFirst = shortFormat.indexOf(QLatin1Char('d')) < shortFormat.indexOf(QLatin1Char('M'));
    return locale.toString(date, dayFirst ? QStringLiteral("d MMM") : QStringLiteral("MMM d"));
}

} // namespace

Origin::Origin(std::optional<QString> app, QDateTime at) : app(std::move(app)), at(std::move(at)) {}

QString Origin::time(const QDateTime& date) {
    // The C locale keeps the digits and the 24-hour form the same in every user locale.
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("HH:mm"));
}

double Origin::width(const QString& text) {
    return double(widthUnits(text)) * narrowWidth;
}

// Keeps equally many characters at both ends and puts an ellipsis between them. Names under five
// characters come back whole, and the last resort is the first three characters with an ellipsis,
// so the result can still be wider than `width`.
QString Origin::shortened(const QString& name, double width) {
    if (fitsIn(Origin::width(name), width))
        return name;
    const QStringList characters = Graphemes::split(name);
    const qsizetype n = characters.size();
    if (n < 5)
        return name;

    const QString ellipsis = QStringLiteral("\u2026");
    auto joined = [&](qsizetype k) {
        return QStringList(characters.mid(0, k)).join(QString()) + ellipsis
               + QStringList(characters.mid(n - k)).join(QString());
    };
    qsizetype best = 0;
    qsizetype lo = 1;
    // This bound leaves out at least one character in the middle: five characters allow two at
    // each end, and so do six.
    qsizetype hi = (n - 1) / 2;
    // Binary search for the largest k that fits, possible because the text only gets wider as k
    // grows. Ten ASCII characters in a width of 25: k = 2 makes 6 units, 27.6, too wide; k = 1
    // makes 4 units, 18.4, and fits, so "abcdefghij" becomes "a…j".
    while (lo <= hi) {
        const qsizetype k = (lo + hi) / 2;
        if (fitsIn(Origin::width(joined(k)), width)) {
            best = k;
            lo = k + 1;
        } else {
            hi = k - 1;
        }
    }
    if (best > 0)
        return joined(best);
    return QStringList(characters.mid(0, 3)).join(QString()) + ellipsis;
}

// Only text payloads get this caption. Without an app name it is the time with the character
// count, or the time alone if both do not fit.
std::optional<QString> Origin::caption(const Payload& payload, double fits) const {
    const Payload::Text* text = payload.asText();
    if (!text)
        return std::nullopt;
    const QString clock = time(at);
    const QString count = QString::number(Graphemes::count(text->text));

    if (app) {
        // Widths are estimated on the name as drawn, before it is isolated.
        const QString name = OutsideText::shown(*app, OutsideText::Breaks::mark);
        const QString named = name + separator + clock;
        // The name gets what the separator and time leave over. That may be negative, in which
        // case `shortened` falls back to its shortest form.
        if (!fitsIn(width(named), fits))
            return OutsideText::isolated(shortened(name, fits - width(separator + clock))) + separator + clock;
        const QString isolatedNamed = OutsideText::isolated(name) + separator + clock;
        return fitsIn(width(named + separator + count), fits) ? isolatedNamed + separator + count
                                                             : isolatedNamed;
    }
    const QString full = clock + separator + count;
    return fitsIn(width(full), fits) ? full : clock;
}

QString Origin::noteCaption() const {
    const QDateTime local = at.toLocalTime();
    const QString clock = time(at);
    // Today is judged by the local date, so a note from yesterday evening shows its day even if it
    // is only an hour old.
    if (local.date() == QDate::currentDate())
        return clock;
    return monthAndDay(local.date()) + separator + clock;
}

QJsonObject Origin::toJson() const {
    QJsonObject json;
    // An origin without an app leaves the key out. Reading accepts a missing key and a null alike
    // as no app.
    if (app)
        json.insert(QStringLiteral("app"), *app);
    json.insert(QStringLiteral("at"), AppleDate::toSeconds(at));
    return json;
}

Origin Origin::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw DecodeError("Expected an origin object.");
    const QJsonObject object = json.toObject();
    const QJsonValue at = object.value(QStringLiteral("at"));
    // The time is required, unlike the app.
    if (!at.isDouble())
        throw DecodeError("Missing or invalid \"at\" in an origin.");
    Origin origin(std::nullopt, AppleDate::fromSeconds(at.toDouble()));
    const QJsonValue app = object.value(QStringLiteral("app"));
    if (app.isString())
        origin.app = app.toString();
    else if (!app.isUndefined() && !app.isNull())
        throw DecodeError("Invalid \"app\" in an origin.");
    return origin;
}

} // namespace quillane
