/*
 * A text field and a fading hint share one centred row, all steered by hintShown_ between 0 and 1.
 * Typing goes to the model, whose textChanged comes back to followText(); that starts the fade,
 * each step of it calls setHintShown(), and this lays the row out again through placeRow().
 * Keyboard changes arrive in event(), which focuses the field when the window is activated and
 * reports when it is deactivated.
 */
#include "lineui/SearchWindow.h"

#include "core/Localization.h"
#include "uikit/LinePalette.h"
#include "lineui/SearchModel.h"
#include "platform/Appearance.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

constexpr Qt::WindowFlags searchFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                        Qt::X11BypassWindowManagerHint;

QColor tertiary(bool dark) {
    QColor colour = LinePalette::primary(dark);
    colour.setAlphaF(0.3);
    return colour;
}

} // namespace

SearchWindow::SearchWindow(SearchModel& model)
    : QWidget(nullptr, searchFlags), model_(model), field_(new QLineEdit(this)), hint_(new QLabel(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Quillane"));
    const bool dark = Appearance::isDark();

    QFont face = font();
    face.setPixelSize(11);
    face.setWeight(QFont::Medium);
    field_->setFont(face);
    field_->setFrame(false);
    field_->setFixedHeight(rowHeight);
    field_->setPlaceholderText(Localization::string(QStringLiteral("Type to search")));
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, LinePalette::primary(dark));
    palette.setColor(QPalette::PlaceholderText, tertiary(dark));
    field_->setPalette(palette);
    field_->setAttribute(Qt::WA_TranslucentBackground);

    QFont hintFace = font();
    hintFace.setPixelSize(10);
    hintFace.setWeight(QFont::Medium);
    hint_->setFont(hintFace);
    hint_->setTextFormat(Qt::PlainText);
    hint_->setText(Localization::string(QStringLiteral("esc to leave")));
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hintColour_ = tertiary(dark);

    hintFade_.setDuration(int(hintFade.count()));
    hintFade_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&hintFade_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setHintShown(value.toDouble()); });

    // Set before the connections, so taking over the model's text is not sent back as a change.
    field_->setText(model_.text());
    setHintShown(model_.text().isEmpty() ? 1 : 0);
    // textEdited is emitted for the user's edits and not for setText(), so followText() can write
    // to the field without a loop.
    connect(field_, &QLineEdit::textEdited, &model_, &SearchModel::setText);
    connect(&model_, &SearchModel::textChanged, this, &SearchWindow::followText);
    connect(field_, &QLineEdit::returnPressed, this, &SearchWindow::submitted);
}

void SearchWindow::followText(const QString& text) {
    // Setting an equal text would throw the caret to the end while the user types in the middle.
    if (field_->text() != text)
        field_->setText(text);
    const double target = text.isEmpty() ? 1 : 0;
    const bool fading = hintFade_.state() == QAbstractAnimation::Running;
    // During a fade the goal counts, not the present value: a second letter typed while the hint
    // is going to 0 lets that fade run on.
    if ((fading ? hintFade_.endValue().toDouble() : hintShown_) == target)
        return;
    hintFade_.stop();
    // A hidden panel goes straight to the end state, so it does not open in mid-fade.
    if (!isVisible()) {
        setHintShown(target);
        return;
    }
    // Starting from the present value lets a fade turn round halfway without a jump.
    hintFade_.setStartValue(hintShown_);
    hintFade_.setEndValue(target);
    hintFade_.start();
}

void SearchWindow::setHintShown(double shown) {
    hintShown_ = shown;
    // At 0 the label is hidden altogether, not just painted with no alpha.
    hint_->setVisible(shown > 0);
    QPalette palette = hint_->palette();
    QColor colour = hintColour_;
    colour.setAlphaF(hintColour_.alphaF() * shown);
    palette.setColor(QPalette::WindowText, colour);
    hint_->setPalette(palette);
    placeRow();
}

void SearchWindow::placeRow() {
    // The panel takes the size of the pager's area, the field and the hint centred in it. The
    // hint keeps its natural width; the field gives up a few points of its own before the hint
    // is cut, which only a long translation needs.
    const int hintWidth = hint_->sizeHint().width();
    const int besideWhole = std::clamp(width() - hintGap - hintWidth, narrowestField, int(fieldWidth));
    // In a panel 186 wide with a hint of 50, the field keeps 120 and the row is 178, starting at
    // 4; at hintShown_ 0 the row is the field alone, starting at 33. A hint of 80 narrows the
    // field to 98, and one of 130 brings it to its least, 80, and is itself cut to 98.
    const int field = int(std::lround(fieldWidth + (besideWhole - fieldWidth) * hintShown_));
    const int hint = std::clamp(width() - field - hintGap, 0, hintWidth);
    const int row = field + int(std::lround((hintGap + hint) * hintShown_));
    const int left = (width() - row) / 2;
    field_->setGeometry(left, (height() - rowHeight) / 2, field, rowHeight);
    hint_->setGeometry(left + field + hintGap, 0, hint, height());
}

void SearchWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeRow();
}

void SearchWindow::focusField() {
    field_->setFocus(Qt::OtherFocusReason);
    clearSelection(*field_);
    // Repeated a turn later, since focus can arrive after this call and change the caret or
    // selection. The QPointer covers a field deleted by then.
    QTimer::singleShot(0, field_, [field = QPointer<QLineEdit>(field_)] {
        if (field)
            clearSelection(*field);
    });
}

void SearchWindow::clearSelection(QLineEdit& field) {
    if (field.hasSelectedText() || field.cursorPosition() != field.text().size()) {
        field.deselect();
        field.setCursorPosition(int(field.text().size()));
    }
}

bool SearchWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Waits for the activation to be finished, and skips the focus if the window has lost it
        // again.
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow())
                focusField();
        });
    } else if (event->type() == QEvent::WindowDeactivate) {
        emit resignedKey();
    }
    return QWidget::event(event);
}

void SearchWindow::orderIn() {
    if (!isVisible())
        show();
    // Done for a visible panel too. The window is set to show without activating, so
    // activateWindow() is what asks for the keyboard.
    raise();
    activateWindow();
}

void SearchWindow::setBackdrop(const QPixmap& beneath) {
    backdrop_ = beneath;
    update();
}

void SearchWindow::paintEvent(QPaintEvent*) {
    if (backdrop_.isNull())
        return;
    QPainter painter(this);
    // Source replaces the window's pixels, alpha included, instead of blending over what they
    // held. The field and the hint are child widgets and are painted on top afterwards.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(rect(), backdrop_);
}

} // namespace quillane
