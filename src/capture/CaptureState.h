/*
 * Holds the overlay's state as plain data, with the press and the reading as variants that carry
 * only the current phase's values. Nothing here checks the fields against each other or asks for a
 * repaint, so code that changes them has to keep them consistent and redraw.
 */
#pragma once

#include "capture/PickableWindow.h"
#include "capture/SelectionGeometry.h"
#include "editor/CropAspect.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace quillane {

// Everything one capture overlay knows. Rectangles and points named global are y-up global
// points; those named view are y-up points from the screen's bottom-left corner.
struct CaptureState {
    enum class Mode { shot, long_ };
    enum class ReadingPurpose { hang, translate, inPlace };
    enum class Refusal { unsure, unsupported, failed };
    enum class Presentation { card, inPlace };
    enum class Panel { none, ratio, language, presentation };

    struct Idle {};
    struct Drawing {
        QPointF from;
    };
    struct Moving {
        QPointF from;
        QRectF rect;
    };
    struct Resizing {
        SelectionGeometry::Handle handle;
        QPointF from;
        QRectF rect;
    };
    using Press = std::variant<Idle, Drawing, Moving, Resizing>;

    struct Going {};
    // The surface stores trimmed words here; blank text becomes Nothing instead.
    struct Found {
        QString words;
    };
    struct Nothing {};
    using Reading = std::variant<Going, Found, Nothing>;

    struct ColourResult {
        QPointF point; // view
        QColor colour;
    };

    QList<PickableWindow> windows;
    bool againShown = false;
    std::optional<PickableWindow> hovered;
    std::optional<PickableWindow> chosenWindow;
    // Changed through CaptureSurface::setSelection, which also takes the Again mark away.
    std::optional<QRectF> selection; // global
    Press press = Idle{};
    bool dragged = false;
    bool barPress = false;
    CropAspect aspect = CropAspect::free;

    Mode mode = Mode::shot;
    bool longArmed = false;
    bool busy = false;
    std::optional<QString> longNote;
    bool doneHover = false;
    bool closeHover = false;
    bool againShowing = false;

    // Empty means no reading was asked for, which is not the same as Nothing, a reading that ended
    // without words.
    std::optional<Reading> reading;
    bool readArmed = false;
    bool translateArmed = false;
    ReadingPurpose readingPurpose = ReadingPurpose::hang;
    std::optional<QString> translation;
    bool translating = false;
    std::optional<Refusal> refusal;
    // Set when an in-place translation found nothing in another language; an accepted answer or a
    // refusal clears it.
    bool translateNoop = false;
    std::optional<QString> translateNote;
    // A passing message, cleared by the surface's timer; translateNote stays until the next
    // in-place outcome.
    std::optional<QString> saidNote;

    std::optional<QImage> inPlaceImage;
    std::optional<QImage> inPlaceBase;
    // Sorted with the highest upper edge first.
    QList<QRectF> inPlaceBoxes;
    // Goes up with each in-place answer, so that two answers never share a reveal key.
    int answerSerial = 0;
    Presentation presentation = Presentation::card;

    bool colourAiming = false;
    std::optional<ColourResult> colourResult;
    std::optional<QPointF> colourHover; // view
    std::optional<QRectF> colourCard;   // view
    std::optional<QRectF> colourSwatch; // view

    QRectF resultCard; // view
    // Seconds on the clock of CaptureSurface::now(). While empty, rows are drawn at full strength.
    std::optional<double> resultRevealStart;
    // The last reveal started; the same key does not start it again.
    std::optional<QString> resultRevealKey;
    int resultRevealRows = 0;

    std::optional<QPointF> lastPointer; // global
    Panel panel = Panel::none;
    QString translationLanguage;
    QStringList languageShortlist;
    QString toolTipSignature;

    bool isGoing() const { return reading && std::holds_alternative<Going>(*reading); }
    bool isNothing() const { return reading && std::holds_alternative<Nothing>(*reading); }
    bool isDrawing() const { return std::holds_alternative<Drawing>(press); }
    bool isIdle() const { return std::holds_alternative<Idle>(press); }
    // A shot with nothing read yet: the area is still being chosen.
    bool isChoosing() const { return mode == Mode::shot && !reading; }

    // A selection with no chosen window: handles and moving work.
    bool frameIsResizable() const { return selection.has_value() && !chosenWindow.has_value(); }
};

} // namespace quillane
