/*
 * Reads and writes the shortcut of each door as three separate settings, whose keys are built from
 * the door's raw value. Nothing is cached, so each getter sees the latest stored value. Each
 * setting falls back to its own default, so a stored key can be paired with default modifiers. The
 * enum value doubles as the index into the default tables.
 */
#include "core/Door.h"

#include "platform/Defaults.h"
#include "platform/GlobalKeys.h"

#include <QStringList>
#include <QVariant>
#include <cmath>

namespace quillane {

namespace {

constexpr qint64 defaultModifiers = GlobalKeys::control | GlobalKeys::alt;

struct ModifierName {
    int modifier;
    const char* name;
};
// The order here is the order in which display() writes the modifiers.
constexpr ModifierName modifierNames[] = {
    {GlobalKeys::control, "Ctrl"},
    {GlobalKeys::alt, "Alt"},
    {GlobalKeys::shift, "Shift"},
    {GlobalKeys::super, "Super"},
};

} // namespace

// Defined outside the class because Door is still incomplete inside its own body.
const Door Door::clipboard{Door::Which::clipboard};
const Door Door::notes{Door::Which::notes};
const Door Door::capture{Door::Which::capture};
const Door Door::note{Door::Which::note};
const Door Door::prop{Door::Which::prop};

// These strings are part of the settings keys, as in "hotkey.notes.code": changing one cuts the
// door off from what is already stored.
QString Door::rawValue() const {
    switch (which_) {
    case Which::clipboard:
        return QStringLiteral("clipboard");
    case Which::notes:
        return QStringLiteral("notes");
    case Which::capture:
        return QStringLiteral("capture");
    case Which::note:
        return QStringLiteral("note");
    case Which::prop:
        return QStringLiteral("prop");
    }
    return {};
}

QString Door::codeKey() const {
    return QStringLiteral("hotkey.%1.code").arg(rawValue());
}
QString Door::modsKey() const {
    return QStringLiteral("hotkey.%1.mods").arg(rawValue());
}
QString Door::charKey() const {
    return QStringLiteral("hotkey.%1.char").arg(rawValue());
}

std::optional<qint64> Door::storedInteger(const QString& key) const {
    const QVariant value = Defaults::shared().value(key);
    // The type is checked before converting, so text that looks like a number, such as "99",
    // counts as missing, and so does a boolean.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        // The bound lies just under the largest qint64, about 9.22e18, so the cast below cannot
        // overflow. Fractions drop towards zero: 99.7 reads as 99, -1.5 as -1.
        const double number = value.toDouble();
        // Settings are kept as JSON, where every number is a double.
        if (!std::isfinite(number) || std::abs(number) > 9.0e18)
            return std::nullopt;
        return qint64(std::trunc(number));
    }
    default:
        return std::nullopt;
    }
}

qint64 Door::keyCode() const {
    // One entry per enum value, in the enum's order; a new door needs its place here and in
    // displayCharacter().
    static constexpr qint64 keysyms[] = {0x63, 0x6e, 0x73, 0x6e, 0x64}; // c, n, s, n, d
    return storedInteger(codeKey()).value_or(keysyms[int(which_)]);
}

qint64 Door::carbonModifiers() const {
    const bool grabbed = which_ == Which::clipboard || which_ == Which::notes || which_ == Which::capture;
    return storedInteger(modsKey()).value_or(grabbed ? defaultModifiers : 0);
}

QString Door::displayCharacter() const {
    static const QString characters[] = {QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("S"),
                                         QStringLiteral("N"), QStringLiteral("D")};
    return Defaults::shared().stringValue(charKey(), characters[int(which_)]);
}

QString Door::display() const {
    const qint64 modifiers = carbonModifiers();
    QStringList parts;
    for (const ModifierName& modifier : modifierNames)
        if (modifiers & modifier.modifier)
            parts.append(QString::fromLatin1(modifier.name));
    // An empty character adds no part, so the text does not end in a stray "+".
    if (const QString character = displayCharacter().toUpper(); !character.isEmpty())
        parts.append(character);
    return parts.join(QLatin1Char('+'));
}

// Ctrl and Alt held together give 0x1000 | 0x800 = 0x1800; other flags, such as the keypad one,
// are dropped.
qint64 Door::carbonModifiers(Qt::KeyboardModifiers flags) {
    qint64 modifiers = 0;
    if (flags & Qt::ControlModifier)
        modifiers |= GlobalKeys::control;
    if (flags & Qt::AltModifier)
        modifiers |= GlobalKeys::alt;
    if (flags & Qt::ShiftModifier)
        modifiers |= GlobalKeys::shift;
    if (flags & Qt::MetaModifier)
        modifiers |= GlobalKeys::super;
    return modifiers;
}

bool Door::set(qint64 code, qint64 modifiers, const QString& character) const {
    // A negative code passes without modifiers, which is how a door is cleared. The test precedes
    // the first write, so a refusal leaves all three settings as they were.
    if (code >= 0 && (modifiers & GlobalKeys::allModifiers) == 0)
        return false;
    Defaults& defaults = Defaults::shared();
    defaults.set(codeKey(), code);
    defaults.set(modsKey(), modifiers);
    defaults.set(charKey(), character);
    return true;
}

} // namespace quillane
