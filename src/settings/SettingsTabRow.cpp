/*
 * Lays out, paints and hit-tests a centred row of tabs with a moving capsule behind the chosen
 * one. Each resize fits the font size and padding to the width and stores one rectangle per tab;
 * painting, clicks and the slide then work from those rectangles. A click inside a capsule goes
 * through the same entry as a choice made by code: it fixes where the slide starts, switches the
 * index, restarts the animation and only then tells listeners. While the animation runs, each of
 * its ticks asks for a repaint, which works out the capsule's place from the elapsed time.
 */
#include "settings/SettingsTabRow.h"

#include "core/VuxTokens.h"
#include "platform/Appearance.h"
#include "settings/SettingsSymbol.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace quillane {

namespace {

constexpr double symbolWidth = 16;
constexpr double symbolGap = 6;
constexpr double widestPadding = 12;
constexpr double narrowestPadding = 5;
constexpr double verticalPadding = 5;
constexpr double tabGap = 2;
constexpr double rowInset = 3;

// Mixes position and size together, so the capsule also grows or shrinks on its way: widths 60 and
// 100 at t = 0.5 give 80.
QRectF blend(const QRectF& from, const QRectF& to, double t) {
    return {from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t,
            from.width() + (to.width() - from.width()) * t, from.height() + (to.height() - from.height()) * t};
}

} // namespace

SettingsTabRow::SettingsTabRow(QList<Tab> tabs, int chosen, QWidget* parent)
    : QWidget(parent), tabs_(std::move(tabs)), chosen_(chosen) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const Vux::Spring& spring = Vux::slideAnimation();
    // The animation serves as a clock and repaint trigger. Its own 0 to 1 value is ignored, and
    // the spring turns the elapsed seconds into progress, hence the linear curve and the factor
    // 1000 from seconds to milliseconds.
    slide_.setDuration(int(spring.settlingDuration() * 1000));
    slide_.setStartValue(0.0);
    slide_.setEndValue(1.0);
    slide_.setEasingCurve(QEasingCurve::Linear);
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant&) { update(); });
    layoutTabs();
}

QFont SettingsTabRow::fontFor(int index) const {
    QFont font = this->font();
    font.setPixelSize(fontPixels_);
    font.setWeight(index == chosen_ ? QFont::DemiBold : QFont::Normal);
    return font;
}

double SettingsTabRow::labelWidth(int index) const {
    // Wide enough for the semibold label, so choosing a tab never moves the others.
    QFont bold = fontFor(index);
    bold.setWeight(QFont::DemiBold);
    return symbolWidth + symbolGap + QFontMetricsF(bold).horizontalAdvance(tabs_[index].label);
}

double SettingsTabRow::tabWidth(int index) const {
    return padding_ * 2 + labelWidth(index);
}

// Sets fontPixels_ and padding_ together, and must run before any rectangle is made, since
// tabWidth() reads both. With a width of 672, eight tabs and labels of 560 in total, 112 pixels
// are left for 16 sides, so the padding is 7. Labels of 600 leave 72, less than the 80 that the
// narrowest padding needs, so the font drops to 11 and the labels are measured again.
void SettingsTabRow::fitPadding() {
    // Long labels take some of the pills' padding, then a pixel of the font at a time, so
    // that every tab fits the row.
    const auto labels = [this] {
        double total = 0;
        for (int i = 0; i < tabs_.size(); ++i)
            total += labelWidth(i) + tabGap;
        return total;
    };
    // Starts from the full size each time, so that a row made wider gets its larger font back.
    fontPixels_ = 12;
    if (width() <= 0) {
        padding_ = widestPadding;
        return;
    }
    while (fontPixels_ > 9 && width() - labels() < narrowestPadding * 2 * tabs_.size())
        --fontPixels_;
    padding_ = std::clamp((width() - labels()) / (2.0 * tabs_.size()), narrowestPadding, widestPadding);
}

// Has to run again whenever the width changes, because the rectangles are absolute positions
// inside the widget.
void SettingsTabRow::layoutTabs() {
    fitPadding();
    rects_.clear();
    const double height = QFontMetricsF(fontFor(0)).height() + verticalPadding * 2;
    // Starting one gap below zero cancels the gap added after the last tab: eight tabs count 14
    // pixels of gaps, not 16.
    double total = -tabGap;
    for (int i = 0; i < tabs_.size(); ++i)
        total += tabWidth(i) + tabGap;
    double x = (width() - total) / 2;
    for (int i = 0; i < tabs_.size(); ++i) {
        rects_.append(QRectF(x, rowInset, tabWidth(i), height));
        x += tabWidth(i) + tabGap;
    }
    // Start and target of the slide become the same rectangle, so a resize in the middle of a
    // slide puts the capsule straight on the chosen tab.
    if (chosen_ >= 0 && chosen_ < rects_.size())
        pill_ = rects_[chosen_];
}

QSize SettingsTabRow::sizeHint() const {
    double total = -tabGap + rowInset * 2;
    for (int i = 0; i < tabs_.size(); ++i)
        total += tabWidth(i) + tabGap;
    return {int(total), int(QFontMetricsF(fontFor(0)).height() + verticalPadding * 2 + rowInset * 2)};
}

// An index outside the row gives an empty rectangle.
QRectF SettingsTabRow::tabRect(int index) const {
    return rects_.value(index);
}

// The start has to be worked out while chosen_ still names the old tab. If a slide is under way,
// the new one begins where the capsule is now rather than jumping back to a tab.
void SettingsTabRow::choose(int index) {
    if (index == chosen_ || index < 0 || index >= tabs_.size())
        return;
    const QRectF from = slide_.state() == QAbstractAnimation::Running
                            ? blend(pill_, rects_[chosen_], Vux::slideAnimation().progress(slide_.currentTime() / 1000.0))
                            : rects_[chosen_];
    pill_ = from;
    chosen_ = index;
    slide_.stop();
    slide_.start();
    update();
    // Sent last, so that a listener reading chosen() gets the new index, and one that calls
    // choose() with it returns at once.
    emit chosenChanged(index);
}

void SettingsTabRow::resizeEvent(QResizeEvent*) {
    layoutTabs();
}

void SettingsTabRow::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < rects_.size(); ++i) {
        QPainterPath capsule;
        // Tests the rounded shape, so the corners outside a capsule's ends and the gaps between
        // tabs do nothing.
        capsule.addRoundedRect(rects_[i], rects_[i].height() / 2, rects_[i].height() / 2);
        if (capsule.contains(event->position())) {
            choose(i);
            return;
        }
    }
}

void SettingsTabRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Appearance::isDark();
    // The capsule is drawn before the labels so that it lies beneath them. The chosen label takes
    // its new colour and weight at once, while the capsule is still on its way.
    QRectF pill = rects_.value(chosen_);
    if (slide_.state() == QAbstractAnimation::Running)
        pill = blend(pill_, pill, Vux::slideAnimation().progress(slide_.currentTime() / 1000.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Vux::clay());
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);

    const QColor chosenInk = dark ? Vux::onClayDark() : QColor(Qt::white);
    const QColor ink = palette().color(QPalette::WindowText);
    for (int i = 0; i < tabs_.size(); ++i) {
        const QRectF box = rects_[i].adjusted(padding_, verticalPadding, -padding_, -verticalPadding);
        const QColor colour = i == chosen_ ? chosenInk : ink;
        const QImage symbol = SettingsSymbol::tinted(tabs_[i].symbol, 14, colour, devicePixelRatioF());
        if (!symbol.isNull())
            painter.drawImage(QPointF(box.left() + 1, box.center().y() - 7), symbol);
        painter.setFont(fontFor(i));
        painter.setPen(colour);
        painter.drawText(box.adjusted(symbolWidth + symbolGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         tabs_[i].label);
    }
}

} // namespace quillane
