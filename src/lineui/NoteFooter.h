#pragma once

#include "core/Note.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace quillane {

// The row under every note card: the note's date caption on the left and, on the right,
// the "Got it" answer while the reminder rings, else the bell with the coming turn.
class NoteFooter {
public:
    static constexpr double height = 18;

    // What stands on the right of the footer.
    enum class Trailing { none, answer, bell };

    NoteFooter(const Note& note, QString dateCaption, bool ringing, std::optional<QString> reminderCaption,
               const QColor& ink);

    Trailing trailing() const;
    // The words beside the bell; empty when there are none.
    QString bellText() const;

    void paint(QPainter& painter, const QRectF& footer, bool dark) const;

private:
    // Returns the left edge of what it drew.
    double paintAnswer(QPainter& painter, const QRectF& row, bool dark) const;
    double paintBell(QPainter& painter, const QRectF& row, double leftLimit) const;

    Note note_;
    QString dateCaption_;
    bool ringing_;
    std::optional<QString> reminderCaption_;
    QColor ink_;
};

} // namespace quillane
