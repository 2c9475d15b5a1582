/*
 * Supplies the scrolling form and the ready-made controls that settings pages are put together
 * from. A page calls addSection() for each group, fills the returned column, and calls finish()
 * after the last one. The static helpers return widgets without a parent, which get one when the
 * page adds them to a section's layout.
 */
#include "settings/SettingsForm.h"

#include "core/Localization.h"
#include "platform/Appearance.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quillane {

namespace {

// One rounded section of the form, a shade off the ground.
class SectionFrame : public QWidget {
public:
    explicit SectionFrame(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Appearance::isDark();
        painter.setPen(QPen(dark ? QColor(255, 255, 255, 22) : QColor(0, 0, 0, 18), 1));
        painter.setBrush(dark ? QColor(255, 255, 255, 14) : QColor(255, 255, 255, 200));
        // Moved in by half a pixel, so that the one-pixel outline falls within the widget and is
        // not cut at its edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, which lets notes wrap; with the horizontal bar off,
    // anything wider could not be scrolled to.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(20, 16, 20, 16);
    column_->setSpacing(14);
    // The scroll area takes ownership of the content, whose layout has to be in place before this
    // call.
    setWidget(content_);
}

QVBoxLayout* SettingsForm::addSection() {
    auto* frame = new SectionFrame(content_);
    auto* rows = new QVBoxLayout(frame);
    rows->setContentsMargins(14, 10, 14, 10);
    rows->setSpacing(8);
    column_->addWidget(frame);
    return rows;
}

void SettingsForm::finish() {
    // The stretch takes the spare height, so sections keep their natural size. A section added
    // after it would land at the bottom.
    column_->addStretch(1);
}

QString SettingsForm::localized(const char* english) {
    return Localization::string(QString::fromUtf8(english));
}

QLabel* SettingsForm::headline(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    // QFontInfo gives a usable point size even when the font was set in pixels, where QFont itself
    // reports -1. A 10-point font becomes 11 here.
    font.setPointSizeF(QFontInfo(font).pointSizeF() * 1.1);
    label->setFont(font);
    return label;
}

QLabel* SettingsForm::note(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    // Smaller than the body text: 10 points become 8.5.
    font.setPointSizeF(QFontInfo(font).pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QCheckBox* SettingsForm::toggle(const QString& text, bool on) {
    auto* box = new QCheckBox(text);
    box->setChecked(on);
    return box;
}

// Wraps the single control in a layout and leaves the rest to the other overload.
QWidget* SettingsForm::row(const QString& label, QWidget* control) {
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(control);
    return row(label, controls);
}

QWidget* SettingsForm::row(const QString& label, QLayout* controls) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, line);
    caption->setTextFormat(Qt::PlainText);
    layout->addWidget(caption);
    // The stretch takes the free width and pushes the controls to the trailing end.
    layout->addStretch(1);
    layout->addLayout(controls);
    return line;
}

QComboBox* SettingsForm::picker(const QList<std::pair<QString, QVariant>>& choices,
                                const QVariant& chosen) {
    auto* box = new QComboBox;
    for (const auto& [text, value] : choices)
        box->addItem(text, value);
    // findData() gives -1 for a value that is not among the choices, and the box then shows no
    // selection.
    box->setCurrentIndex(box->findData(chosen));
    return box;
}

} // namespace quillane
