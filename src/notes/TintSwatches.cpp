/*
 * Paints a row of round colour swatches and reports clicks through a callback, keeping no
 * selection of its own. An index into choices() ties the parts together: circleOf() turns it into
 * a place, nameOf() into a tooltip, and swatchAt() leads from a point back to it. Painting, sizing
 * and hit testing all use circleOf(), so they stay aligned.
 */
#include "notes/TintSwatches.h"

#include "core/Localization.h"
#include "core/VuxTokens.h"
#include "platform/Appearance.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace quillane {

namespace {
constexpr double side = 20;
constexpr double spacing = 8;
constexpr double afterSystem = 8;
constexpr double padX = 12, padY = 10;
} // namespace

// Both callbacks must be set, since painting and clicking call them without a check.
TintSwatches::TintSwatches(std::function<std::optional<NoteTint>()> selection,
                           std::function<void(std::optional<NoteTint>)> choose, QWidget* parent)
    : QWidget(parent), selection_(std::move(selection)), choose_(std::move(choose)) {
    setFixedSize(sizeHint());
}

QList<std::optional<NoteTint>> TintSwatches::choices() {
    QList<std::optional<NoteTint>> all{std::nullopt};
    for (NoteTint tint : allNoteTints)
        all.append(tint);
    return all;
}

QRectF TintSwatches::circleOf(qsizetype index) const {
    // The first swatch stands apart: index 0 starts at x = 12, index 1 at 48, and from there each
    // step is 28.
    const double x = padX + index * (side + spacing) + (index > 0 ? afterSystem : 0);
    return QRectF(x, padY, side, side);
}

QString TintSwatches::nameOf(qsizetype index) const {
    // An index outside the list yields an empty tint and so the system colour's name.
    const std::optional<NoteTint> tint = choices().value(index);
    return tint ? label(*tint) : Localization::string(QStringLiteral("System colour"));
}

QSize TintSwatches::sizeHint() const {
    // With eight choices the last circle ends at 236, which gives a size of 248 by 40.
    return QSize(int(circleOf(choices().size() - 1).right() + padX), int(side + 2 * padY));
}

void TintSwatches::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Appearance::isDark();
    const QList<std::optional<NoteTint>> all = choices();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QRectF circle = circleOf(i);
        if (all[i]) {
            painter.setBrush(background(all[i], dark));
        } else {
            // The two stops almost coincide, so the gradient shows a hard diagonal edge between a
            // light and a dark half.
            QLinearGradient split(circle.topLeft(), circle.bottomRight());
            split.setColorAt(0.499, QColor::fromRgbF(0.97f, 0.97f, 0.97f));
            split.setColorAt(0.501, QColor::fromRgbF(0.14f, 0.14f, 0.14f));
            painter.setBrush(split);
        }
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(circle);
        const bool chosen = selection_() == all[i];
        QColor rim = palette().color(QPalette::WindowText);
        rim.setAlphaF(0.25);
        const double width = chosen ? 2 : 0.75;
        painter.setPen(QPen(chosen ? Vux::clay() : rim, width));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so insetting by half its width keeps the rim inside the
        // circle.
        painter.drawEllipse(circle.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
}

std::optional<qsizetype> TintSwatches::swatchAt(QPointF point) const {
    for (qsizetype i = 0; i < choices().size(); ++i) {
        const QRectF circle = circleOf(i);
        // Measuring from the centre leaves the corners of the square and the gaps between circles
        // unclickable.
        if (QLineF(circle.center(), point).length() <= side / 2)
            return i;
    }
    return std::nullopt;
}

void TintSwatches::mousePressEvent(QMouseEvent* event) {
    if (const std::optional<qsizetype> index = swatchAt(event->position())) {
        choose_(choices()[*index]);
        // The repaint asks selection_ again, so the rim moves only if the owner took over the
        // choice.
        update();
    }
}

bool TintSwatches::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<qsizetype> index = swatchAt(help->pos()))
            QToolTip::showText(help->globalPos(), nameOf(*index), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace quillane
