/*
 * Turns stored settings into the deck to bring down and the time the pointer must rest. Small
 * tables tie each enum value to its stored name and serve both directions, so reading and writing
 * cannot drift apart. choice() collects the settings that pick() needs; pick() itself reads no
 * settings, and its answer depends on its arguments alone.
 */
#include "core/DropDeck.h"

#include "platform/Defaults.h"

#include <QGuiApplication>
#include <array>
#include <utility>

namespace quillane {

namespace {

// The names are what the settings hold: renaming one makes values already stored read as the
// fallback.
constexpr std::array styles{std::pair{DropDeck::Style::halves, "halves"},
                            std::pair{DropDeck::Style::modifier, "modifier"}};
constexpr std::array rests{std::pair{DropDeck::Rest::sensitive, "sensitive"},
                           std::pair{DropDeck::Rest::standard, "standard"},
                           std::pair{DropDeck::Rest::relaxed, "relaxed"}};
constexpr std::array flips{std::pair{DropDeck::Flip::none, "none"},
                           std::pair{DropDeck::Flip::option, "option"},
                           std::pair{DropDeck::Flip::control, "control"},
                           std::pair{DropDeck::Flip::command, "command"},
                           std::pair{DropDeck::Flip::shift, "shift"}};

// A value missing from its table gives an empty string, so a new enum case needs a row.
template <typename Table, typename Case>
QString nameOf(const Table& table, Case value) {
    for (const auto& [known, name] : table)
        if (known == value)
            return QString::fromLatin1(name);
    return {};
}

// The match is exact and case-sensitive: "Halves" is not "halves" and gives the fallback.
template <typename Table, typename Case>
Case caseNamed(const Table& table, const QString& raw, Case fallback) {
    for (const auto& [known, name] : table)
        if (raw == QLatin1String(name))
            return known;
    return fallback;
}

QString stored(const QString& key) { return Defaults::shared().stringValue(key); }

Line::Deck other(Line::Deck deck) {
    return deck == Line::Deck::notes ? Line::Deck::clipboard : Line::Deck::notes;
}

} // namespace

QString DropDeck::rawValue(Style style) { return nameOf(styles, style); }
QString DropDeck::rawValue(Rest rest) { return nameOf(rests, rest); }
QString DropDeck::rawValue(Flip flip) { return nameOf(flips, flip); }

DropDeck::Style DropDeck::styleFromRawValue(const QString& raw) {
    return caseNamed(styles, raw, Style::modifier);
}
DropDeck::Rest DropDeck::restFromRawValue(const QString& raw) {
    return caseNamed(rests, raw, Rest::standard);
}
DropDeck::Flip DropDeck::flipFromRawValue(const QString& raw) {
    return caseNamed(flips, raw, Flip::option);
}

DropDeck::Style DropDeck::style() { return styleFromRawValue(stored(styleKey)); }
DropDeck::Rest DropDeck::rest() { return restFromRawValue(stored(restKey)); }
DropDeck::Flip DropDeck::flip() { return flipFromRawValue(stored(flipKey)); }
void DropDeck::setRest(Rest rest) { Defaults::shared().set(restKey, rawValue(rest)); }
void DropDeck::setFlip(Flip flip) { Defaults::shared().set(flipKey, rawValue(flip)); }

// Only the exact word "notes" moves this side off the clipboard; right() is the mirror image, so
// unknown values on both sides still leave one deck on each.
Line::Deck DropDeck::left() {
    return stored(leftKey) == QLatin1String("notes") ? Line::Deck::notes : Line::Deck::clipboard;
}

Line::Deck DropDeck::right() {
    return stored(rightKey) == QLatin1String("clipboard") ? Line::Deck::clipboard
                                                          : Line::Deck::notes;
}

Line::Deck DropDeck::defaultDeck() {
    return stored(defaultDeckKey) == QLatin1String("notes") ? Line::Deck::notes
                                                            : Line::Deck::clipboard;
}

DropDeck::Choice DropDeck::choice() { return {style(), flip(), left(), right(), defaultDeck()}; }

// Milliseconds. The standard case leaves the switch and shares the final return, so a value
// outside the enum also waits 250.
int DropDeck::restMs(Rest rest) {
    switch (rest) {
    case Rest::sensitive:
        return 150;
    case Rest::relaxed:
        return 400;
    case Rest::standard:
        break;
    }
    return 250;
}

// Qt reports the Super key as MetaModifier on Linux.
Qt::KeyboardModifier DropDeck::modifierOf(Flip flip) {
    switch (flip) {
    case Flip::option:
        return Qt::AltModifier;
    case Flip::control:
        return Qt::ControlModifier;
    case Flip::command:
        return Qt::MetaModifier;
    case Flip::shift:
        return Qt::ShiftModifier;
    case Flip::none:
        break;
    }
    return Qt::NoModifier;
}

Line::Deck DropDeck::pick(const QPoint& point, const std::optional<QRect>& notch,
                          const Choice& choice, Qt::KeyboardModifiers held) {
    if (choice.style == Style::halves) {
        // Without a notch the whole top edge is the left half, as the settings page says.
        if (!notch)
            return choice.left;
        // Dividing by 2.0 keeps the half pixel of an odd width: a notch at x 100, 5 wide, has its
        // middle at 102.5, so 102 is left and 103 is right. With an even width the middle pixel
        // itself goes right.
        const double middle = notch->x() + notch->width() / 2.0;
        return point.x() < middle ? choice.left : choice.right;
    }
    const Qt::KeyboardModifier key = modifierOf(choice.flip);
    // The first test is needed because testFlag(NoModifier) is true when no key is held: without
    // it, Flip::none would flip the deck on a plain rest. Other keys held along with the chosen
    // one do not matter.
    if (key != Qt::NoModifier && held.testFlag(key))
        return other(choice.defaultDeck);
    return choice.defaultDeck;
}

} // namespace quillane
