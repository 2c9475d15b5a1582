#include "lineui/SearchWindow.h"

#include "core/Localization.h"
#include "uikit/LinePalette.h"
#include "lineui/SearchModel.h"
#include "platform/Appearance.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>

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
    : QWidget(nullptr, searchFlags), model_(model), field_(new QLineEdit), hint_(new QLabel) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Quillane"));
    const bool dark = Appearance::isDark();

    QFont face = font();
    face.setPixelSize(11);
    face.setWeight(QFont::Medium);
    field_->setFont(face);
    field_->setFrame(false);
    field_->setFixedSize(fieldWidth, rowHeight);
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
    // At its natural width; cut short only when a translation is too long for the panel.
    hint_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    hint_->setMinimumSize(1, 0);
    QPalette hintPalette = hint_->palette();
    hintPalette.setColor(QPalette::WindowText, tertiary(dark));
    hint_->setPalette(hintPalette);

    // The panel takes the size of the pager's area, the field and the hint centred in it.
    auto* row = new QHBoxLayout(this);
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(hintGap);
    row->addStretch();
    row->addWidget(field_);
    row->addWidget(hint_);
    row->addStretch();

    field_->setText(model_.text());
    hint_->setVisible(model_.text().isEmpty());
    connect(field_, &QLineEdit::textEdited, &model_, &SearchModel::setText);
    connect(&model_, &SearchModel::textChanged, this, &SearchWindow::followText);
    connect(field_, &QLineEdit::returnPressed, this, &SearchWindow::submitted);
}

void SearchWindow::followText(const QString& text) {
    if (field_->text() != text)
        field_->setText(text);
    hint_->setVisible(text.isEmpty());
    fitRow();
}

void SearchWindow::fitRow() {
    // The field gives up a few points of its width before the hint is cut.
    const int hint = hint_->isVisibleTo(this) ? hintGap + hint_->sizeHint().width() : 0;
    field_->setFixedWidth(std::clamp(width() - hint, narrowestField, int(fieldWidth)));
}

void SearchWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitRow();
}

void SearchWindow::focusField() {
    field_->setFocus(Qt::OtherFocusReason);
    clearSelection(*field_);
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
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(rect(), backdrop_);
}

} // namespace quillane
