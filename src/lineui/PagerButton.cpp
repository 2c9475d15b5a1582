/*
 * Measures and paints one flat button whose content is a text or a symbol name, depending on the
 * look. The setters store a value and then ask for a new layout, a repaint or both, depending on
 * what it affects. sizeHint() and paintEvent() rest on the same font, paddings and optional frame,
 * so a change to one has to be matched in the other.
 */
#include "lineui/PagerButton.h"

#include "core/VuxTokens.h"
#include "uikit/LinePalette.h"
#include "uikit/Symbol.h"
#include "platform/Appearance.h"

#include <QPainter>

namespace quillane {

namespace {
constexpr int barItemHeight = 18;
constexpr double symbolSide = 10;
} // namespace

PagerButton::PagerButton(Look look, const QString& content, QWidget* parent)
    : QAbstractButton(parent), look_(look), content_(content) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(content);
}

void PagerButton::setContent(const QString& content) {
    if (content_ == content)
        return;
    content_ = content;
    setAccessibleName(content);
    updateGeometry();
    update();
}

void PagerButton::setLit(bool lit) {
    if (lit_ == lit)
        return;
    lit_ = lit;
    update();
}

void PagerButton::setPadding(int left, int right) {
    padLeft_ = left;
    padRight_ = right;
    updateGeometry();
}

void PagerButton::setFrame(QSize size) {
    frame_ = size;
    updateGeometry();
}

QFont PagerButton::titleFont() const {
    QFont font = this->font();
    Vux::setPoints(font, 10);
    font.setWeight(QFont::Medium);
    return font;
}

QSize PagerButton::sizeHint() const {
    // A default QSize is invalid, so the content decides until setFrame() gives a valid size. A
    // symbol with the default paddings then comes to 4 + 10 + 4 = 18 wide.
    if (frame_.isValid())
        return frame_;
    const int content = look_ == Look::title ? QFontMetrics(titleFont()).horizontalAdvance(content_)
                                             : int(symbolSide);
    return {padLeft_ + content + padRight_, barItemHeight};
}

void PagerButton::paintEvent(QPaintEvent*) {
    const bool dark = Appearance::isDark();
    const QColor ink = lit_ ? Vux::clay() : LinePalette::secondary(dark);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Uneven paddings shift the content: 8 left and 4 right put its centre 2 to the right. A frame
    // ignores them and centres on the whole button.
    const QRectF inside = QRectF(rect()).adjusted(frame_.isValid() ? 0 : padLeft_, 0,
                                                  frame_.isValid() ? 0 : -padRight_, 0);
    if (look_ == Look::title) {
        painter.setFont(titleFont());
        painter.setPen(ink);
        painter.drawText(inside, Qt::AlignCenter, content_);
        return;
    }
    QRectF box(0, 0, symbolSide, symbolSide);
    box.moveCenter(inside.center());
    Symbol::paint(painter, content_, box, ink);
}

} // namespace quillane
