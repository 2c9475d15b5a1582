#pragma once

#include <QString>

namespace quillane {

// Text that came from outside the program (copied text, another program's name, a file's
// name) placed where the user or the log reads it. Direction controls and control characters
// in it could reorder or hide what is around it; the stored text is never changed, only how
// it is shown and logged.
class OutsideText {
public:
    enum class Kind {
        plain,
        tab,
        // "\n" and "\r".
        lineBreak,
        // U+2028 and U+2029: they break a line, though they are no controls.
        separator,
        // U+0000–U+001F but tab and line breaks, U+007F, U+0080–U+009F.
        control,
        // U+061C, U+200E, U+200F, U+202A–U+202E, U+2066–U+2069.
        direction,
    };

    enum class Breaks { keep, mark };

    // What every control and direction mark shows as: DejaVu draws it; the Control Pictures
    // block is in none of the installed fonts.
    static constexpr char16_t mark = u'\uFFFD';

    static Kind kind(char16_t c);

    // Each control and direction mark drawn as `mark`; tabs stay and so do line breaks unless
    // `breaks` asks for them marked too (a text shown on one line). The same string, not a
    // copy, when nothing needs it.
    static QString shown(const QString& text, Breaks breaks = Breaks::keep);

    // For a log line: tab, "\n" and "\r" as "\t", "\n", "\r"; every other control, direction
    // mark and line separator as "\u202E"; the rest as it is.
    static QString logged(const QString& text);

    // The text between a first-strong isolate and its end (U+2068 … U+2069), so that inside
    // a longer text of ours it cannot reorder what surrounds it.
    static QString isolated(const QString& text);

    // A name from outside placed in a sentence of ours (an alert, a menu item, a caption):
    // shown on one line with its marks, and isolated.
    static QString inserted(const QString& name);
};

} // namespace quillane
