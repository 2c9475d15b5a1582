#pragma once

#include "core/Line.h"
#include "lineui/CardServices.h"

#include <QPointF>
#include <functional>

class QWidget;

namespace quillane {

class GrabView;

// Hands a card's pointer layer the card's data and the closures that carry its actions to
// the line and to the services beside it.
class GrabArea {
public:
    GrabArea(Line& line, const CardServices& services);

    // `noteScroll` is the card's current scroll offset, `setNoteScroll` stores a new one.
    void configure(GrabView& view, const Tolped& item, double noteScroll,
                   std::function<void(double)> setNoteScroll) const;

    // Where the card's zoom preview opens, in screen coordinates: under the middle of the
    // card's bottom edge; (0, 0) when the line holds no frame for the card.
    static QPointF zoomAnchor(const Line& line, const QUuid& id);

    // The widget a card's drag out of the line starts from.
    void setDragSource(QWidget* source) { dragSource_ = source; }

private:
    void wireNote(GrabView& view, const Tolped& item) const;
    void wireRecording(GrabView& view, const Tolped& item) const;

    Line& line_;
    const CardServices& services_;
    QWidget* dragSource_ = nullptr;
};

} // namespace quillane
