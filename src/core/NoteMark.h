#pragma once

#include "core/NoteItem.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// The marks that open a note's lines: recognising them, turning a tick box over and the
// mark that continues a list on the next line.
class NoteMark {
public:
    struct Match {
        NoteItem::Kind kind = NoteItem::Kind::text;
        bool done = false;
        QString mark;
        bool operator==(const Match&) const = default;
    };

    // Tried in this order; the ticked forms come first so that "- [x] " wins over "- ".
    static const QStringList tickBoxes;
    static const QStringList bullets;

    static std::optional<Match> match(const QString& line);
    // The line with its tick box turned over; nothing for a line without a tick box.
    static std::optional<QString> flipped(const QString& line);
    // The mark that the line after `item` starts with when the user presses Return.
    static QString continued(const NoteItem& item);

private:
    static std::optional<Match> matchTickBox(const QString& line);
    static std::optional<Match> matchBullet(const QString& line);
    static std::optional<Match> matchNumber(const QString& line);
    static QString nextNumberMark(const QString& mark);
};

} // namespace quillane
