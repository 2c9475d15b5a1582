#pragma once

#include "capture/CaptureState.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <optional>

namespace quillane {

class OverlayModel;

// The capture overlay's toolbar: a capsule near the bottom of the screen, computed afresh
// from the overlay's state whenever drawing, presses, tool tips or hover need it, never
// stored. Rectangles are view points, y-up; an empty rectangle is one that does not apply.
class CaptureBar {
public:
    struct Bar {
        QRectF capsule, line;
        QString lineText;
        QRectF divider, button;
        QString buttonText;
        QRectF language, languageMenu;
        QList<QPair<QString, QRectF>> languageRows;
        QRectF long_, read, colour, presentation, presentationMenu;
        QList<QPair<CaptureState::Presentation, QRectF>> presentationRows;
        QRectF second, middle;
        QString middleText;
        QRectF done, close, translate, edit, again, confirm, panel;
        QList<QPair<CropAspect, QRectF>> options;
    };

    // The second button of a result: the translated picture, or the words with their
    // translation.
    struct SecondExit {
        std::optional<QImage> picture;
        QString words, translation;
        bool isPicture() const { return picture.has_value(); }
    };

    static constexpr double capsuleHeight = 34;

    static Bar layout(const OverlayModel& surface);
    static QString lineText(const OverlayModel& surface);
    static QStringList measuredLines(const OverlayModel& surface);
    static bool collapsed(const OverlayModel& surface);
    static QString middleLabel(const OverlayModel& surface);
    static std::optional<SecondExit> secondExit(const OverlayModel& surface);
    static bool pillLive(const OverlayModel& surface);
    // "Translating into %@…" / "The words, in %@" for the current target.
    static QString lineTranslating();
    static QString lineTranslated();

    static double textWidth(const QString& text, const QFont& font);
};

} // namespace quillane
