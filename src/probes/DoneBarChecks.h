#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// The capture self-test's check of the long capture's Done pill: where the growing bar puts
// Done and ✕, that neither readout nor note moves them, that the reading card's three buttons
// match in size and in the height of their marks, that the floating Done bar answers presses
// on the pill and the ✕ only, and how Done ends a long capture.
class DoneBarChecks {
public:
    // The toolbar's capsule, Done pill and ✕, in y-up global points.
    struct Triple {
        QRectF capsule, done, close;
    };

    static QString doneLine();

    // "row 30×26/30×26/30×26, gaps 4/4 ok": the reading card's buttons, left to right.
    static QString rowItem(const QRectF& second, const QRectF& close, const QRectF& done);
    // "marks both 11.0 ✕ 11.0 ✓ 11.0 ok": the three labels' ink heights, none when unmeasured.
    static QString marksItem(const QList<std::optional<double>>& heights);
    // The height in points of the marks that stand out from the paper inside `rect` (y-up
    // points of a picture of `pointSize`), the 6-point corner squares left out; none when
    // nothing stands out or the rectangle is too small to sample.
    static std::optional<double> inkHeight(const QRectF& rect, const QImage& picture,
                                           const QSizeF& pointSize);
    // The floating Done bar made from `triple`, shown for a moment and pressed on the pill,
    // beside it and on the ✕: the "click", "beside" and "cross" items.
    static QStringList panelItems(const Triple& triple);
};

} // namespace quillane
