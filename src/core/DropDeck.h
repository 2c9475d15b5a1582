#pragma once

#include "core/Line.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QScreen;

namespace quillane {

// How a rest of the pointer at the top of a screen picks the deck that comes down, and how
// long the rest must last. Every choice is read from the settings on every use.
class DropDeck {
public:
    enum class Style { halves, modifier };
    enum class Rest { sensitive, standard, relaxed };
    enum class Flip { none, option, control, command, shift };

    static inline const QString styleKey = QStringLiteral("invokeStyle");
    static inline const QString restKey = QStringLiteral("restDelay");
    static inline const QString flipKey = QStringLiteral("deckFlipModifier");
    static inline const QString leftKey = QStringLiteral("dropDeckLeft");
    static inline const QString rightKey = QStringLiteral("dropDeckRight");
    static inline const QString defaultDeckKey = QStringLiteral("dropDeckDefault");

    // Everything the pick depends on, as stored.
    struct Choice {
        Style style = Style::modifier;
        Flip flip = Flip::option;
        Line::Deck left = Line::Deck::clipboard;
        Line::Deck right = Line::Deck::notes;
        Line::Deck defaultDeck = Line::Deck::clipboard;
    };

    static Style style();
    static Rest rest();
    static void setRest(Rest rest);
    static Flip flip();
    static void setFlip(Flip flip);
    static Line::Deck left();
    static Line::Deck right();
    static Line::Deck defaultDeck();
    static Choice choice();

    static int restMs(Rest rest);
    // The key that flips the deck: Alt for option, Ctrl for control, Super for command.
    static Qt::KeyboardModifier modifierOf(Flip flip);

    static QString rawValue(Style style);
    static QString rawValue(Rest rest);
    static QString rawValue(Flip flip);
    // Another string reads as the documented default.
    static Style styleFromRawValue(const QString& raw);
    static Rest restFromRawValue(const QString& raw);
    static Flip flipFromRawValue(const QString& raw);

    // The deck a rest at the point brings down on a screen with this notch band (none
    // without a notch), with these keys held.
    static Line::Deck pick(const QPoint& point, const std::optional<QRect>& notch,
                           const Choice& choice, Qt::KeyboardModifiers held);
};

} // namespace quillane
