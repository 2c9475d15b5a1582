/*
 * Switches the whole application between a light palette, a dark one and the desktop's own, and
 * remembers the choice as text in the defaults. Storing a choice also applies it, while applying
 * alone leaves the stored value untouched. The first application saves the palette found at that
 * moment, which is what the system choice later puts back. Whether the program looks dark is read
 * from the palette in force, not from the stored choice.
 */
#include "platform/Appearance.h"

#include "platform/Defaults.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>

namespace quillane {

namespace {

// The desktop's own palette, as it was before the program first put one of its own.
std::optional<QPalette>& launchPalette() {
    // Empty until apply() first runs; being local to the function, it is built on first use rather
    // than during static initialisation.
    static std::optional<QPalette> palette;
    return palette;
}

QPalette lightPalette() {
    // The constructor derives a full palette from this button colour; roles not set below keep the
    // derived values.
    QPalette p(QColor(239, 239, 239));
    p.setColor(QPalette::Window, QColor(239, 239, 239));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    p.setColor(QPalette::Text, QColor(0, 0, 0));
    p.setColor(QPalette::Button, QColor(239, 239, 239));
    p.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    p.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return p;
}

QPalette darkPalette() {
    QPalette p(QColor(53, 53, 53));
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, QColor(235, 235, 235));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    p.setColor(QPalette::Text, QColor(235, 235, 235));
    p.setColor(QPalette::Button, QColor(58, 58, 58));
    p.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    p.setColor(QPalette::BrightText, QColor(255, 80, 80));
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    p.setColor(QPalette::PlaceholderText, QColor(235, 235, 235, 128));
    p.setColor(QPalette::ToolTipBase, QColor(58, 58, 58));
    p.setColor(QPalette::ToolTipText, QColor(235, 235, 235));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::Link, QColor(90, 160, 240));
    // The calls above set a role for every colour group, so the grey for disabled text has to come
    // after them or it would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return p;
}

} // namespace

bool Appearance::isDark() {
    // Works for a desktop palette as well as for the two here: the light window grey 239 gives
    // about 0.94, the dark 45 about 0.18.
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

QList<Appearance::Choice> Appearance::allCases() {
    return {Choice::system, Choice::light, Choice::dark};
}

QString Appearance::rawValue(Choice choice) {
    switch (choice) {
    case Choice::system: return QStringLiteral("system");
    case Choice::light: return QStringLiteral("light");
    case Choice::dark: return QStringLiteral("dark");
    }
    return {};
}

Appearance::Choice Appearance::fromRawValue(const QString& raw) {
    for (const Choice choice : allCases()) {
        // Compares with the text that setCurrent() stores, so both directions share one table. The
        // match is case-sensitive: "Dark" falls through to system.
        if (rawValue(choice) == raw)
            return choice;
    }
    return Choice::system;
}

Appearance::Choice Appearance::current() {
    return fromRawValue(Defaults::shared().stringValue(key));
}

void Appearance::setCurrent(Choice choice) {
    Defaults::shared().set(key, rawValue(choice));
    apply(choice);
}

void Appearance::apply(Choice choice) {
    // Only the first call may save the palette; on a later one the application could already carry
    // a palette from here, and the desktop's would be lost.
    if (!launchPalette())
        launchPalette() = QGuiApplication::palette();
    switch (choice) {
    case Choice::system:
        QGuiApplication::setPalette(*launchPalette());
        break;
    case Choice::light:
        QGuiApplication::setPalette(lightPalette());
        break;
    case Choice::dark:
        QGuiApplication::setPalette(darkPalette());
        break;
    }
}

} // namespace quillane
